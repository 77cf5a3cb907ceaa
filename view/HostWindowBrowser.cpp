#include "HostWindowBrowser.h"

#include "CefManager.h"
#include "HovCefViewHandler.h"

#include "include/cef_browser.h"
#include "include/cef_runnable.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"

#include <QWindow>

#include <cstdint>

namespace HostWindowBrowser {

namespace {

void moveBrowserWindow(HWND hostHwnd, HWND browserHwnd, int width, int height)
{
    CEF_REQUIRE_UI_THREAD();
    // Since the move was asked for, the host window may have gone (its
    // destruction ends the browser's window through this thread), or CEF may
    // have closed the browser and its window: move only a window still ours.
    if (GetParent(browserHwnd) == hostHwnd)
        MoveWindow(browserHwnd, 0, 0, width, height, TRUE);
}

} // namespace

HWND nativeHandle(QWindow& window)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window.winId()));
}

void createChildBrowser(HWND parent, const QString& url)
{
    CefRefPtr<HovCefViewHandler> handler = CefManager::GetInstance()->GetHandler();
    if (!handler)
        return;

    CefWindowInfo windowInfo;
    windowInfo.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
    windowInfo.x = 0;
    windowInfo.y = 0;
    windowInfo.width = 0;
    windowInfo.height = 0;
    windowInfo.parent_window = parent;

    CefBrowserSettings settings;
    settings.plugins = STATE_ENABLED;

    const CefString startUrl(url.toStdString());
    CefBrowserHost::CreateBrowser(windowInfo, handler, startUrl, settings, nullptr);
}

void fitBrowserWindow(QWindow& host, HWND hostHwnd, HWND& browserHwnd)
{
    if (!browserHwnd)
        browserHwnd = FindWindowExW(hostHwnd, nullptr, L"CefBrowserWindow", nullptr);
    // The browser's window belongs to CEF's UI thread: moved from here, the
    // call would wait until that thread is between tasks, that is until a hook
    // running there returns. So the move runs there; moves keep their order.
    if (browserHwnd)
        CefPostTask(TID_UI, NewCefRunnableFunction(&moveBrowserWindow, hostHwnd, browserHwnd,
                                                   host.geometry().width(), host.geometry().height()));
}

} // namespace HostWindowBrowser
