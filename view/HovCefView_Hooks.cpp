// HovCefView: default bodies of the hooks and slots, and the "Default_Popup"
// hand-over.
#include "HovCefView.h"

#include "CefWindow.h"
#include "HovCefViewHandler.h"

#include "include/cef_browser.h"

void HovCefView::onLaunchUrl(const std::wstring&) {}

void HovCefView::processHovUrlRequest(const QString&) {}

// Without an override the query stays pending until the page or the browser
// cancels it.
void HovCefView::processHovQueryRequest(HovQueryRequest) {}

void HovCefView::onLaunchInternalUrl(const std::wstring&) {}

void HovCefView::onAddressChange(const std::wstring&, bool, bool) {}

void HovCefView::onTitleChange(const std::wstring&, bool) {}

void HovCefView::onStartVoiceChat() {}

void HovCefView::onRecordStatsActionCount(const std::wstring&, const std::wstring&, uint32_t) {}

void HovCefView::onRecordStatsActionIntString(const std::wstring&, const std::wstring&, uint32_t, int,
                                              const std::wstring&)
{
}

void HovCefView::onExternalPageLoadEnd(bool) {}

void HovCefView::onMainPageLoadEnd(bool, bool, std::string&) {}

void HovCefView::onCloseCurrentWindow() {}

void HovCefView::onReconnect() {}

void HovCefView::onLoadStateChange(bool, bool, bool, bool, std::string&) {}

void HovCefView::onLoadStart() {}

void HovCefView::onLoadEnd(bool mainFrame, int, bool popup, std::string& popupName)
{
    if (mainFrame)
        onMainPageLoadEnd(true, popup, popupName);
}

void HovCefView::onLoadError(int, const QString&, const QString&, bool popup, std::string& popupName)
{
    // Any frame that fails ends the page's load as a failure.
    onMainPageLoadEnd(false, popup, popupName);
}

void HovCefView::openPopupWindow(const HWND) {}

void HovCefView::onPopupNewWindow()
{
    if (!cefWindow)
        return;
    CefRefPtr<HovCefViewHandler> handler = cefWindow->getHandler();
    if (!handler)
        return;
    CefRefPtr<CefBrowser> browser = handler->GetPopupBrowser("Default_Popup");
    if (!browser)
        return;
    CefRefPtr<CefBrowserHost> host = browser->GetHost();
    if (!host)
        return;
    openPopupWindow(host->GetWindowHandle());
}
