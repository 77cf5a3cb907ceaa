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

// The references one operation holds for the length of its CEF call: the
// shared client and the browser it gave. Members go in reverse order, so the
// browser is released before the client; a host or frame taken afterwards in
// the operation's own scope goes before both.
struct Target {
    CefRefPtr<HovCefViewHandler> client;
    CefRefPtr<CefBrowser> browser;
};

CefRefPtr<HovCefViewHandler> handlerOf(CefWindow* window)
{
    return window ? window->getHandler() : nullptr;
}

Target mainBrowserOf(CefWindow* window)
{
    Target target;
    target.client = handlerOf(window);
    if (target.client)
        target.browser = target.client->GetMainBrowser();
    return target;
}

Target popupBrowserOf(CefWindow* window, const std::string& name)
{
    Target target;
    target.client = handlerOf(window);
    if (target.client)
        target.browser = target.client->GetPopupBrowser(name);
    return target;
}

CefRefPtr<CefBrowserHost> hostOf(const Target& target)
{
    return target.browser ? target.browser->GetHost() : nullptr;
}

CefRefPtr<CefFrame> mainFrameOf(const Target& target)
{
    return target.browser ? target.browser->GetMainFrame() : nullptr;
}

// Runs a browser operation that takes and gives nothing; nothing without a browser.
void run(const Target& target, void (CefBrowser::*operation)())
{
    if (target.browser)
        (target.browser.get()->*operation)();
}

// Asks the browser a yes-or-no question; false without a browser.
bool ask(const Target& target, bool (CefBrowser::*question)())
{
    return target.browser ? (target.browser.get()->*question)() : false;
}

} // namespace

// ---- Main browser ----------------------------------------------------------

void HovCefView::NotifyMoveOrResizeStarted()
{
    const Target target = mainBrowserOf(cefWindow);
    if (CefRefPtr<CefBrowserHost> host = hostOf(target))
        host->NotifyMoveOrResizeStarted();
}

bool HovCefView::browserCanGoBack()
{
    return ask(mainBrowserOf(cefWindow), &CefBrowser::CanGoBack);
}

bool HovCefView::browserCanGoForward()
{
    return ask(mainBrowserOf(cefWindow), &CefBrowser::CanGoForward);
}

void HovCefView::browserGoBack()
{
    // No history test: CEF is asked whether or not there is somewhere to go.
    run(mainBrowserOf(cefWindow), &CefBrowser::GoBack);
}

void HovCefView::browserGoForward()
{
    run(mainBrowserOf(cefWindow), &CefBrowser::GoForward);
}

bool HovCefView::browserIsLoading()
{
    return ask(mainBrowserOf(cefWindow), &CefBrowser::IsLoading);
}

void HovCefView::browserReload()
{
    run(mainBrowserOf(cefWindow), &CefBrowser::Reload);
}

void HovCefView::browserStopLoad()
{
    run(mainBrowserOf(cefWindow), &CefBrowser::StopLoad);
}

void HovCefView::closeAllBrowsers()
{
    // The client re-posts the closing to CEF's UI thread and returns at once.
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->CloseAllBrowsers(true);
}

QString HovCefView::getCurrentUrl()
{
    const Target target = mainBrowserOf(cefWindow);
    CefRefPtr<CefFrame> frame = mainFrameOf(target);
    if (!frame)
        return QString();
    const std::string url = frame->GetURL().ToString();
    return QString::fromUtf8(url.data(), static_cast<int>(url.size()));
}

void HovCefView::navigateToString(const QString& html, const QString& url)
{
    const Target target = mainBrowserOf(cefWindow);
    if (CefRefPtr<CefFrame> frame = mainFrameOf(target))
        frame->LoadString(toCef(html), toCef(url));
}

void HovCefView::navigateToUrl(const QString& url)
{
    const Target target = mainBrowserOf(cefWindow);
    if (CefRefPtr<CefFrame> frame = mainFrameOf(target))
        frame->LoadURL(toCef(url));
}

void HovCefView::requestActivate()
{
    const Target target = mainBrowserOf(cefWindow);
    if (CefRefPtr<CefBrowserHost> host = hostOf(target))
        host->SetFocus(true);
}

// ---- Named popups ----------------------------------------------------------

void HovCefView::NotifyPopupMoveOrResizeStarted(const std::string& name)
{
    const Target target = popupBrowserOf(cefWindow, name);
    if (CefRefPtr<CefBrowserHost> host = hostOf(target))
        host->NotifyMoveOrResizeStarted();
}

void HovCefView::closePopupWindowBrowser(const std::string& name)
{
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->ClosePopupBrowser(name, true);
}

bool HovCefView::getPopupWindowCurrentUrl(const std::string& name, std::string& url)
{
    const Target target = popupBrowserOf(cefWindow, name);
    CefRefPtr<CefFrame> frame = mainFrameOf(target);
    if (!frame)
        return false;
    url = frame->GetURL().ToString();
    return true;
}

bool HovCefView::popupBrowserIsLoading(const std::string& name)
{
    return ask(popupBrowserOf(cefWindow, name), &CefBrowser::IsLoading);
}

void HovCefView::popupBrowserReload(const std::string& name)
{
    run(popupBrowserOf(cefWindow, name), &CefBrowser::Reload);
}

void HovCefView::popupBrowserStopLoad(const std::string& name)
{
    run(popupBrowserOf(cefWindow, name), &CefBrowser::StopLoad);
}

bool HovCefView::popupWindowCanGoBack(const std::string& name)
{
    return ask(popupBrowserOf(cefWindow, name), &CefBrowser::CanGoBack);
}

bool HovCefView::popupWindowCanGoForward(const std::string& name)
{
    return ask(popupBrowserOf(cefWindow, name), &CefBrowser::CanGoForward);
}

bool HovCefView::popupWindowGoBack(const std::string& name)
{
    CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow);
    if (!handler || !handler->PopupCanGoBack(name))
        return false;
    // The popup may have closed since the test; the move is then skipped, and
    // the answer stays true.
    if (CefRefPtr<CefBrowser> browser = handler->GetPopupBrowser(name))
        browser->GoBack();
    return true;
}

bool HovCefView::popupWindowGoForward(const std::string& name)
{
    const Target target = popupBrowserOf(cefWindow, name);
    if (!target.browser || !target.browser->CanGoForward())
        return false;
    target.browser->GoForward();
    return true;
}

void HovCefView::popupWindowNavigateToUrl(const std::string& name, const QString& url)
{
    const Target target = popupBrowserOf(cefWindow, name);
    if (CefRefPtr<CefFrame> frame = mainFrameOf(target))
        frame->LoadURL(toCef(url));
}

void HovCefView::popupWindowReturnHomeUrl(const std::string& name, const QString& url)
{
    Target target;
    target.client = handlerOf(cefWindow);
    if (!target.client)
        return;
    // Told first, also when no popup of that name is registered.
    target.client->ClearPopupAwayFromHome(name);
    target.browser = target.client->GetPopupBrowser(name);
    if (CefRefPtr<CefFrame> frame = mainFrameOf(target))
        frame->LoadURL(toCef(url));
}

void HovCefView::setPopupHomeUrl(const std::string& name, const QString& url)
{
    // The home URL goes through wide text, unlike every other URL.
    if (CefRefPtr<HovCefViewHandler> handler = handlerOf(cefWindow))
        handler->SetPopupHomeUrl(name, CefString(url.toStdWString()));
}
