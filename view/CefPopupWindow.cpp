#include "CefPopupWindow.h"

#include "BrowserWindowRegistry.h"
#include "CefManager.h"
#include "CefWindow.h"
#include "HostWindowBrowser.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"

#include "Logger.h"
#include "StringHelper.h"

#include <QExposeEvent>
#include <QResizeEvent>

CefPopupWindow::CefPopupWindow(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                               bool linksOpenExternally, const QString& url, HovCefView* mainView,
                               QWindow* parent)
    : QWindow(parent)
    , browserHwnd(nullptr)
    , popupName(name)
    , startUrl(url)
    , nativeHwnd(nullptr)
{
    // Counted whatever follows: the destructor releases it unconditionally.
    CefManager::GetInstance()->AddBrowserRefCount();
    create();
    nativeHwnd = HostWindowBrowser::nativeHandle(*this);
    const HWND hwnd = nativeHwnd;
    const std::wstring wideName = StringHelper::UTF8toW(popupName);

    // A popup lives inside a main view's browser client; without a main view
    // (and its host window) or a client the window stays empty.
    CefWindow* mainWindow = mainView ? mainView->getCefWindow() : nullptr;
    if (!mainWindow) {
        Logger::LogW(3, L"HovCefViewHandler", L"popup_without_main_view|ptr=%p, name=%s", hwnd,
                     wideName.c_str());
        return;
    }

    mainView->setPopupParentHwnd(hwnd);

    CefRefPtr<HovCefViewHandler> handler = CefManager::GetInstance()->GetHandler();
    if (!handler) {
        Logger::LogW(3, L"HovCefViewHandler", L"popup_without_handler|ptr=%p, name=%s", hwnd,
                     wideName.c_str());
        return;
    }

    Logger::LogW(1, L"HovCefViewHandler", L"assign_popup_name|ptr=%p, name=%s", hwnd, wideName.c_str());
    // Announced before the browser is asked for, so the client knows it on arrival.
    if (!handler->RegisterPendingPopup(hwnd, popupName, receivesBroadcast, popupsOpenExternally,
                                       linksOpenExternally))
        Logger::LogW(3, L"HovCefViewHandler", L"popup_exists");

    mainWindow->registerPopupWindow(hwnd);

    // Asked for once the GUI thread is back in its event loop, after the main
    // views built before this window have opened for their browsers' events:
    // the client tells this browser from a main one through the bound view.
    QMetaObject::invokeMethod(this, [this] { requestBrowser(); }, Qt::QueuedConnection);
}

CefPopupWindow::~CefPopupWindow()
{
    unregisterBrowserWindow(nativeHwnd);
    // The popup browser's window goes with ours; CEF then closes the browser.
    destroy();
    browserHwnd = nullptr;
    CefManager::GetInstance()->ReleaseBrowserRefCount();
}

std::string CefPopupWindow::name()
{
    return popupName;
}

void CefPopupWindow::requestBrowser()
{
    HostWindowBrowser::createChildBrowser(nativeHwnd, startUrl);
}

void CefPopupWindow::fitBrowserWindow()
{
    HostWindowBrowser::fitBrowserWindow(*this, nativeHwnd, browserHwnd);
}

void CefPopupWindow::exposeEvent(QExposeEvent* event)
{
    fitBrowserWindow();
    QWindow::exposeEvent(event);
}

void CefPopupWindow::resizeEvent(QResizeEvent* event)
{
    fitBrowserWindow();
    QWindow::resizeEvent(event);
}
