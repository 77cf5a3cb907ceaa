#include "CefManager.h"

#include "HovCefViewApp.h"
#include "HovCefViewHandler.h"
#include "HovVerify.h"
#include "MakerServices.h"
#include "NamedSignalFiring.h"

#include "Logger.h"
#include "PathHelper.h"

#include "include/cef_app.h"

#include <boost/filesystem.hpp>
#include <boost/system/error_code.hpp>

#include <windows.h>
#include <QGuiApplication>

namespace {

// Set once CefManager::releaseCef has run; never cleared.
bool cefReleased = false;

// A relative path written the Windows way ("Kestro\hov\cache\"), with the
// platform's own separator in place of each backslash (unchanged on Windows).
boost::filesystem::path windowsRelativePath(const std::wstring& literal)
{
    std::wstring native = literal;
    for (wchar_t& c : native) {
        if (c == L'\\')
            c = static_cast<wchar_t>(boost::filesystem::path::preferred_separator);
    }
    return boost::filesystem::path(native);
}

CefString toCefString(const boost::filesystem::path& path)
{
    return CefString(path.native());
}

} // namespace

CefManager* CefManager::GetInstance()
{
    static CefManager instance;
    return &instance;
}

CefManager::CefManager()
    : QObject(nullptr)
    , browserRefCount(0)
    , shutdownPending(false)
    , cefInitialized(false)
{
}

// The settings' strings go first, then the client, then the application. CEF
// is not shut down here.
CefManager::~CefManager() = default;

void CefManager::AddBrowserRefCount()
{
    const int32_t count = ++browserRefCount;
    if (count != 1 || cefInitialized)
        return;
    // Marked before anything else, so that a failed start is never retried.
    cefInitialized = true;
    startCef();
}

void CefManager::startCef()
{
    Logger::LogW(1, L"HovCefManager", L"init_cef");

    const boost::filesystem::path base =
        fshelper::PathHelper::getAppPath(L"hov.dll").parent_path();
    CefString(&settings.browser_subprocess_path) = toCefString(base / "hovcef.exe");
    boost::filesystem::path resources = base / "cef" / "resources";
    CefString(&settings.resources_dir_path) = toCefString(resources);
    resources /= "locales";
    CefString(&settings.locales_dir_path) = toCefString(resources);

    // Held until the start-up is over, so the second lookup below is served by
    // the same object.
    std::shared_ptr<HovUtils::IAppVersion> appVersion = GetAppVersion();
    if (appVersion)
        CefString(&settings.user_agent) = appVersion->getUserAgent();

    settings.multi_threaded_message_loop = 1;

    // Without the version service, the production-safe outcome: CEF's log off
    // and no debugging port.
    int32_t buildType = 0;
    {
        std::shared_ptr<HovUtils::IAppVersion> version = GetAppVersion();
        HOV_VERIFY(version, "CefManager::AddBrowserRefCount", L"failed to get app version");
        if (version)
            buildType = version->getBuildType();
    }
    if (buildType == 1) {
        settings.log_severity = LOGSEVERITY_DEFAULT;
        settings.remote_debugging_port = 8080;
    } else {
        settings.log_severity = LOGSEVERITY_DISABLE;
    }

    settings.background_color = 0xFF21242D;

    const boost::filesystem::path programData = fshelper::PathHelper::getProgramDataFolder();
    const boost::filesystem::path cache =
        programData / windowsRelativePath(L"Kestro\\hov\\cache\\") / "cef";
    boost::system::error_code ignored;
    boost::filesystem::create_directories(programData / windowsRelativePath(L"Kestro\\hov\\"), ignored);
    boost::filesystem::create_directories(programData / windowsRelativePath(L"Kestro\\hov\\cache\\"), ignored);
    boost::filesystem::create_directories(cache, ignored);

    const CefString cachePath = toCefString(cache);
    CefString(&settings.cache_path) = cachePath;
    Logger::LogW(1, L"HovCefManager", L"cef_cache|path=%s", cachePath.ToWString().c_str());

    app = new HovCefViewApp();
    CefMainArgs mainArgs(GetModuleHandleW(nullptr));
    if (!CefInitialize(mainArgs, settings, app.get(), nullptr))
        Logger::LogW(3, L"HovCefManager", L"init_cef_failed");
}

void CefManager::ReleaseBrowserRefCount()
{
    if (--browserRefCount != 0)
        return;
    if (shutdownPending)
        releaseCef();
    if (handler) {
        handler->SetView(nullptr);
        handler = nullptr;
    }
    fireNamedSignal("CefHandlerReset");
}

CefRefPtr<HovCefViewHandler> CefManager::GetHandler()
{
    return handler;
}

void CefManager::SetHandler(CefRefPtr<HovCefViewHandler> client)
{
    handler = client;
}

void CefManager::RequestShutdown()
{
    if (browserRefCount.load() == 0)
        releaseCef();
    else
        shutdownPending = true;
}

void CefManager::releaseCef()
{
    if (cefReleased)
        return;
    cefReleased = true;
    Logger::LogW(1, L"HovCefManager", L"release_cef");
    // The browsers close on CEF's own UI thread once their host windows are
    // gone. The window system may still hold this thread's last requests (the
    // host windows destroyed just before) in its output buffer, as Qt does on
    // X11; a round trip to it delivers them, else the browsers would never
    // learn that their windows went and the wait would never end. The wait is
    // bounded, so the application always exits: a browser that outlives its
    // host window (its window wrapped elsewhere by the host) is logged, and
    // CefShutdown ends it as it ends every browser still alive.
    if (handler) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::queryKeyboardModifiers();
        handler->WaitForAllBrowsersClosed();
    }
    CefShutdown();
    handler = nullptr;
    app = nullptr;
}
