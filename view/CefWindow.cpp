#include "CefWindow.h"

#include "BrowserWindowRegistry.h"
#include "CefManager.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"

#include "include/cef_browser.h"

#include <QExposeEvent>
#include <QResizeEvent>

namespace {

HWND toHwnd(WId id)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}

} // namespace

CefWindow::CefWindow(const QString& url, HovCefView* ownerView, QWindow* parent)
    : QWindow(parent)
    , view(ownerView)
    , browserHwnd(nullptr)
    , nativeHwnd(nullptr)
{
    // The first host window that finds no shared client makes it, bound to its view.
    CefManager* manager = CefManager::GetInstance();
    CefRefPtr<HovCefViewHandler> handler = manager->GetHandler();
    if (!handler) {
        handler = new HovCefViewHandler(ownerView);
        manager->SetHandler(handler);
    }
    // The first user of the process starts CEF here.
    manager->AddBrowserRefCount();

    setFlags(Qt::FramelessWindowHint);
    create();
    nativeHwnd = toHwnd(winId());
    const HWND hwnd = nativeHwnd;
    BrowserWindowRegistry::instance().insert(hwnd, ownerView);

    // What CEF's SetAsChild gives for this parent and an empty rectangle.
    CefWindowInfo windowInfo;
    windowInfo.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
    windowInfo.x = 0;
    windowInfo.y = 0;
    windowInfo.width = 0;
    windowInfo.height = 0;
    windowInfo.parent_window = hwnd;

    ownerView->setMainParentHwnd(hwnd);

    CefBrowserSettings settings;
    settings.plugins = STATE_ENABLED;

    const CefString startUrl(url.toStdString());
    // Asynchronous: CEF reports the browser to the client on its UI thread.
    CefBrowserHost::CreateBrowser(windowInfo, handler, startUrl, settings, nullptr);
}

CefWindow::~CefWindow()
{
    view.clear();
    unregisterBrowserWindow(nativeHwnd);
    // The browser's window goes with ours; CEF then closes the browser.
    destroy();
    browserHwnd = nullptr;
    CefManager::GetInstance()->ReleaseBrowserRefCount();
}

CefRefPtr<HovCefViewHandler> CefWindow::getHandler()
{
    return CefManager::GetInstance()->GetHandler();
}

void CefWindow::registerPopupWindow(HWND hwnd)
{
    BrowserWindowRegistry::instance().insert(hwnd, qobject_cast<HovCefView*>(view.data()));
}

void CefWindow::fitBrowserWindow()
{
    if (!browserHwnd)
        browserHwnd = FindWindowExW(nativeHwnd, nullptr, L"CefBrowserWindow", nullptr);
    if (browserHwnd)
        MoveWindow(browserHwnd, 0, 0, geometry().width(), geometry().height(), TRUE);
}

void CefWindow::exposeEvent(QExposeEvent* event)
{
    fitBrowserWindow();
    QWindow::exposeEvent(event);
}

void CefWindow::resizeEvent(QResizeEvent* event)
{
    fitBrowserWindow();
    QWindow::resizeEvent(event);
}
