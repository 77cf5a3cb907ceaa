/*
 * Hosts a main browser in a native window. Construction secures the shared client, a runtime user
 * and a registry entry; the browser follows only when the view calls requestBrowser(). Expose and
 * resize events then fit the browser to the window.
 */
#include "CefWindow.h"

#include "BrowserWindowRegistry.h"
#include "CefManager.h"
#include "HovCefView.h"
#include "HostWindowBrowser.h"
#include "HovCefViewHandler.h"

#include <QExposeEvent>
#include <QResizeEvent>

CefWindow::CefWindow(const QString& url, HovCefView* ownerView, QWindow* parent)
    : QWindow(parent)
    , view(ownerView)
    , browserHwnd(nullptr)
    , startUrl(url)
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
    nativeHwnd = HostWindowBrowser::nativeHandle(*this);
    const HWND hwnd = nativeHwnd;
    BrowserWindowRegistry::instance().insert(hwnd, ownerView);

    // Until this is set, the view's isMainBrowser() answers false for every window.
    ownerView->setMainParentHwnd(hwnd);
}

CefWindow::~CefWindow()
{
    view.clear();
    unregisterBrowserWindow(nativeHwnd);
    // The browser's window goes with ours; CEF then closes the browser.
    destroy();
    browserHwnd = nullptr;
    // Released last, so the runtime still counts this window while its native window is torn down.
    CefManager::GetInstance()->ReleaseBrowserRefCount();
}

CefRefPtr<HovCefViewHandler> CefWindow::getHandler()
{
    return CefManager::GetInstance()->GetHandler();
}

void CefWindow::registerPopupWindow(HWND hwnd)
{
    // Replaces any entry the handle already has; insert() needs the view alive.
    BrowserWindowRegistry::instance().insert(hwnd, qobject_cast<HovCefView*>(view.data()));
}

void CefWindow::requestBrowser()
{
    HostWindowBrowser::createChildBrowser(nativeHwnd, startUrl);
}

// browserHwnd goes by reference and keeps the handle once found; while it is null, each expose or
// resize searches again.
void CefWindow::fitBrowserWindow()
{
    HostWindowBrowser::fitBrowserWindow(*this, nativeHwnd, browserHwnd);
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
