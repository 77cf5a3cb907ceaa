/*
 * Creates a browser as a child of a host window, then stretches it over that host; creation is
 * asynchronous, so fitting is repeated on expose and resize events until the browser's window
 * turns up.
 */
#include "HostWindowBrowser.h"

#include "HovCefViewHandler.h"

#include "include/cef_browser.h"

#include <QWindow>

#include <cstdint>

namespace HostWindowBrowser {

HWND nativeHandle(QWindow& window)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window.winId()));
}

void createChildBrowser(HWND parent, CefRefPtr<HovCefViewHandler> handler, const QString& url)
{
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
    // The null last argument selects CEF's global request context, so these browsers share cookies
    // and cache.
    CefBrowserHost::CreateBrowser(windowInfo, handler, startUrl, settings, nullptr);
}

void fitBrowserWindow(QWindow& host, HWND hostHwnd, HWND& browserHwnd)
{
    if (!browserHwnd)
        browserHwnd = FindWindowExW(hostHwnd, nullptr, L"CefBrowserWindow", nullptr);
    // A child window is placed relative to its parent, hence 0, 0 and only the host's size.
    if (browserHwnd)
        MoveWindow(browserHwnd, 0, 0, host.geometry().width(), host.geometry().height(), TRUE);
}

} // namespace HostWindowBrowser
