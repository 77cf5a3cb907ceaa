// HovCefView: browser-control and popup-control operations. Each call reaches
// the shared client through the host window, asks it for the browser it needs
// and lets every reference go before it returns; without a host window, client,
// browser, host or frame it returns its default.
#include "HovCefView.h"

#include "CefWindow.h"
#include "HovCefViewHandler.h"

#include "include/cef_browser.h"
#include "include/cef_frame.h"

namespace {

// CEF strings are built from UTF-8 text on the way in.
CefString toCef(const QString& text)
{
    return CefString(text.toStdString());
}

} // namespace

// ---- Shapes shared by the operations ---------------------------------------

namespace {

CefRefPtr<HovCefViewHandler> handlerOf(CefWindow* window)
{
    return window ? window->getHandler() : nullptr;
}

CefRefPtr<CefBrowser> mainBrowserOf(CefWindow* window)
{
    CefRefPtr<HovCefViewHandler> handler = handlerOf(window);
    return handler ? handler->GetMainBrowser() : nullptr;
}

CefRefPtr<CefBrowser> popupBrowserOf(CefWindow* window, const std::string& name)
{
    CefRefPtr<HovCefViewHandler> handler = handlerOf(window);
    return handler ? handler->GetPopupBrowser(name) : nullptr;
}

CefRefPtr<CefBrowserHost> hostOf(const CefRefPtr<CefBrowser>& browser)
{
    return browser ? browser->GetHost() : nullptr;
}

CefRefPtr<CefFrame> mainFrameOf(const CefRefPtr<CefBrowser>& browser)
{
    return browser ? browser->GetMainFrame() : nullptr;
}

} // namespace

// ---- Main browser ----------------------------------------------------------

void HovCefView::NotifyMoveOrResizeStarted()
{
    if (CefRefPtr<CefBrowserHost> host = hostOf(mainBrowserOf(cefWindow)))
        host->NotifyMoveOrResizeStarted();
}

bool HovCefView::browserCanGoBack()
{
    CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow);
    return browser ? browser->CanGoBack() : false;
}

bool HovCefView::browserCanGoForward()
{
    CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow);
    return browser ? browser->CanGoForward() : false;
}

void HovCefView::browserGoBack()
{
    if (CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow))
        browser->GoBack();
}

void HovCefView::browserGoForward()
{
    if (CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow))
        browser->GoForward();
}

bool HovCefView::browserIsLoading()
{
    CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow);
    return browser ? browser->IsLoading() : false;
}

void HovCefView::browserReload()
{
    if (CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow))
        browser->Reload();
}

void HovCefView::browserStopLoad()
{
    if (CefRefPtr<CefBrowser> browser = mainBrowserOf(cefWindow))
        browser->StopLoad();
}

void HovCefView::closeAllBrowsers()
{
    // The client re-posts the closing to CEF's UI thread and returns at once.
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->CloseAllBrowsers(true);
}

QString HovCefView::getCurrentUrl()
{
    CefRefPtr<CefFrame> frame = mainFrameOf(mainBrowserOf(cefWindow));
    if (!frame)
        return QString();
    const std::string url = frame->GetURL().ToString();
    return QString::fromUtf8(url.data(), static_cast<int>(url.size()));
}

void HovCefView::navigateToString(const QString& html, const QString& url)
{
    if (CefRefPtr<CefFrame> frame = mainFrameOf(mainBrowserOf(cefWindow)))
        frame->LoadString(toCef(html), toCef(url));
}

void HovCefView::navigateToUrl(const QString& url)
{
    if (CefRefPtr<CefFrame> frame = mainFrameOf(mainBrowserOf(cefWindow)))
        frame->LoadURL(toCef(url));
}

void HovCefView::requestActivate()
{
    if (CefRefPtr<CefBrowserHost> host = hostOf(mainBrowserOf(cefWindow)))
        host->SetFocus(true);
}

// ---- Named popups ----------------------------------------------------------

void HovCefView::NotifyPopupMoveOrResizeStarted(const std::string& name)
{
    if (CefRefPtr<CefBrowserHost> host = hostOf(popupBrowserOf(cefWindow, name)))
        host->NotifyMoveOrResizeStarted();
}

void HovCefView::closePopupWindowBrowser(const std::string& name)
{
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->ClosePopupBrowser(name, true);
}

bool HovCefView::getPopupWindowCurrentUrl(const std::string& name, std::string& url)
{
    CefRefPtr<CefFrame> frame = mainFrameOf(popupBrowserOf(cefWindow, name));
    if (!frame)
        return false;
    url = frame->GetURL().ToString();
    return true;
}

bool HovCefView::popupBrowserIsLoading(const std::string& name)
{
    CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name);
    return browser ? browser->IsLoading() : false;
}

void HovCefView::popupBrowserReload(const std::string& name)
{
    if (CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name))
        browser->Reload();
}

void HovCefView::popupBrowserStopLoad(const std::string& name)
{
    if (CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name))
        browser->StopLoad();
}

bool HovCefView::popupWindowCanGoBack(const std::string& name)
{
    CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name);
    return browser ? browser->CanGoBack() : false;
}

bool HovCefView::popupWindowCanGoForward(const std::string& name)
{
    CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name);
    return browser ? browser->CanGoForward() : false;
}

bool HovCefView::popupWindowGoBack(const std::string& name)
{
    CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow);
    if (!handler || !handler->PopupCanGoBack(name))
        return false;
    // The popup may have closed since the test; the move is then skipped.
    if (CefRefPtr<CefBrowser> browser = handler->GetPopupBrowser(name))
        browser->GoBack();
    return true;
}

bool HovCefView::popupWindowGoForward(const std::string& name)
{
    CefRefPtr<CefBrowser> browser = popupBrowserOf(cefWindow, name);
    if (!browser || !browser->CanGoForward())
        return false;
    browser->GoForward();
    return true;
}

void HovCefView::popupWindowNavigateToUrl(const std::string& name, const QString& url)
{
    if (CefRefPtr<CefFrame> frame = mainFrameOf(popupBrowserOf(cefWindow, name)))
        frame->LoadURL(toCef(url));
}

void HovCefView::popupWindowReturnHomeUrl(const std::string& name, const QString& url)
{
    CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow);
    if (!handler)
        return;
    handler->ClearPopupAwayFromHome(name);
    if (CefRefPtr<CefFrame> frame = mainFrameOf(handler->GetPopupBrowser(name)))
        frame->LoadURL(toCef(url));
}

void HovCefView::setPopupHomeUrl(const std::string& name, const QString& url)
{
    // The home URL goes through wide text, unlike every other URL.
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->SetPopupHomeUrl(name, CefString(url.toStdWString()));
}
