/*
 * Fixes Chromium's switches before CEF starts and reacts to the browser process's events
 * afterwards. Once CEF's context exists, OnContextInitialized fills the delegate set, sets the
 * cookie schemes and registers the scheme handler factory, and only then tells the delegates. The
 * later child-process and render-process events walk the same set, under delegatesMutex because
 * they can arrive on different threads.
 */
#include "HovCefViewApp.h"

#include "HovCefViewDefaultBrowserDelegate.h"
#include "HovCefViewDefaultSchemeHandler.h"
#include "MakerServices.h"

#include "Logger.h"

#include "include/cef_cookie.h"
#include "include/wrapper/cef_helpers.h"

#include <vector>

namespace {

// Configuration item: run CEF without a proxy server.
const int kDisableCefProxySetting = 5016;

} // namespace

HovCefViewApp::HovCefViewApp() = default;

// Every process type gets the same switches.
void HovCefViewApp::OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                                  CefRefPtr<CefCommandLine> command_line)
{
    command_line->AppendSwitch("disable-spell-checking");
    command_line->AppendSwitch("disable-extensions");
    command_line->AppendSwitch("disable-pdf-extension");
    command_line->AppendSwitch("enable-direct-write");
    command_line->AppendSwitch("enable-system-flash");
    command_line->AppendSwitchWithValue("ppapi-flash-path", "cef\\PepperFlash\\pepflashplayer.dll");
    command_line->AppendSwitchWithValue("ppapi-flash-version", "21.0.0.213");

    std::shared_ptr<Config::IHovConfig> config = GetHovConfig();
    // Only the boolean decides: the item's own result is ignored, and an item
    // that is not set leaves it false.
    bool disableProxy = false;
    // Without the configuration service the flag stays false, and no proxy switch is added.
    if (config)
        config->getBool(kDisableCefProxySetting, &disableProxy);
    if (disableProxy) {
        Logger::LogW(1, L"HovCef", L"disable_cef_proxy");
        command_line->AppendSwitchWithValue("no-proxy-server", "1");
    } else {
        Logger::LogW(1, L"HovCef", L"not_disable_cef_proxy");
    }
}

void HovCefViewApp::OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar)
{
    RegisterCustomSchemes(registrar);
}

CefRefPtr<CefBrowserProcessHandler> HovCefViewApp::GetBrowserProcessHandler()
{
    // One object serves both interfaces; the returned pointer adds a reference to it.
    return this;
}

void HovCefViewApp::OnContextInitialized()
{
    CEF_REQUIRE_UI_THREAD();
    {
        // This lock ends with the block, so it is not held during the cookie and scheme calls that
        // follow.
        std::lock_guard<std::mutex> lock(delegatesMutex);
        CreateBrowserDelegates(browserDelegates);
    }

    // The null callbacks here and below mean that nothing waits for the cookie store to be ready.
    CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager(nullptr);
    if (manager) {
        std::vector<CefString> schemes;
        schemes.push_back("http");
        schemes.push_back("https");
        manager->SetSupportedSchemes(schemes, nullptr);
    }

    RegisterSchemeHandlers();

    // The lock is held through the calls, so a delegate must not come back into a method that
    // takes delegatesMutex: std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(delegatesMutex);
    for (const CefRefPtr<BrowserDelegate>& delegate : browserDelegates)
        delegate->OnContextInitialized(this);
}

// UI thread for a render process, IO thread for the others.
void HovCefViewApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line)
{
    // A launch that comes before the set is filled finds it empty and reaches no delegate.
    std::lock_guard<std::mutex> lock(delegatesMutex);
    for (const CefRefPtr<BrowserDelegate>& delegate : browserDelegates)
        delegate->OnBeforeChildProcessLaunch(this, command_line);
}

void HovCefViewApp::OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extra_info)
{
    CEF_REQUIRE_IO_THREAD();
    std::lock_guard<std::mutex> lock(delegatesMutex);
    for (const CefRefPtr<BrowserDelegate>& delegate : browserDelegates)
        delegate->OnRenderProcessThreadCreated(this, extra_info);
}

void HovCefViewApp::CreateBrowserDelegates(BrowserDelegateSet& delegates)
{
    // Takes no lock itself; OnContextInitialized already holds delegatesMutex when it passes its
    // set.
    HovCefViewDefaultBrowserDelegate::CreateBrowserDelegates(delegates);
}

void HovCefViewApp::RegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar)
{
    HovCefViewDefaultSchemeHandler::RegisterCustomScheme(registrar);
}

bool HovCefViewApp::RegisterSchemeHandlers()
{
    return HovCefViewDefaultSchemeHandler::RegisterSchemeHandlerFactory();
}
