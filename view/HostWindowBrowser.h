#pragma once

#include "include/cef_base.h"

#include <QString>

#include <windows.h>

class QWindow;

// What the two host windows (CefWindow, CefPopupWindow) do alike: read their own
// native handle, ask CEF for a browser as a child of it, and keep that browser's
// window sized to themselves.
namespace HostWindowBrowser {

// The native handle of a host window that has been created.
HOV_INTERNAL HWND nativeHandle(QWindow& window);

// Asks CEF, asynchronously, for a browser with the runtime host's shared client
// and the start URL, as a child of the parent at an empty rectangle (what CEF's
// SetAsChild gives) with plugins enabled; nothing when there is no client. CEF
// reports the browser to the client on its UI thread.
HOV_INTERNAL void createChildBrowser(HWND parent, const QString& url);

// Has CEF's UI thread move the browser's window to fill the host window (the
// call returns at once). When browserHwnd is null it first looks for the host's
// first child of class "CefBrowserWindow" and caches it there; while there is
// none yet nothing moves and the next call looks again. Nothing moves once the
// browser's window is no longer the host window's child (either has gone).
HOV_INTERNAL void fitBrowserWindow(QWindow& host, HWND hostHwnd, HWND& browserHwnd);

} // namespace HostWindowBrowser
