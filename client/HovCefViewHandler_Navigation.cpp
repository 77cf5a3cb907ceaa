// Navigation and window-request policy of the browser client: no window is
// ever opened by CEF itself, and links in popups announced with
// linksOpenExternally that the URL helper service refuses leave the browser.
#include "HovCefViewHandler.h"

#include "HovCefText.h"
#include "HovCefViewGuard.h"
#include "HovCefViewSlotCall.h"
#include "MakerServices.h"

#include "include/wrapper/cef_helpers.h"

#include <string>
#include <utility>

namespace {

// Without the URL helper service a navigation is not kept from cancelling the
// page's queries (an answer must never reach the page that replaced the asking
// one) ...
bool keepsPendingQueries(HovUtils::IUrlHelper* helper, const std::string& url)
{
    return helper ? helper->keepsPendingQueries(url) : false;
}

// ... and a link counts as internal: it stays in the popup rather than being
// handed outside the application on nobody's say.
bool isInternalUrl(const std::string& url)
{
    const std::shared_ptr<HovUtils::IUrlHelper> helper = GetUrlHelper();
    return helper ? helper->isInternalUrl(url) : true;
}

// The UTF-8 text of the request URL is kept between the calls on CEF's UI
// thread, so that a URL of ordinary length costs no allocation. A call takes it
// out for its length (a nested call finds it empty and makes its own) and keeps
// it again only while it has not grown past an ordinary URL's size.
const std::string::size_type kKeptUrlCapacity = 2048;
thread_local std::string keptUrlText;

}  // namespace

bool HovCefViewHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefRequest> request,
                                       bool is_redirect)
{
    CEF_REQUIRE_UI_THREAD();
    lastNavigationWasRedirect = is_redirect;

    const CefString requestUrl = request->GetURL();
    std::string url = std::move(keptUrlText);
    HovCefText::toUtf8Url(requestUrl, url);
    const bool cancel = decideNavigation(browser, frame, request, is_redirect, requestUrl, url);
    if (url.capacity() <= kKeptUrlCapacity)
        keptUrlText = std::move(url);
    return cancel;
}

bool HovCefViewHandler::decideNavigation(CefRefPtr<CefBrowser>& browser, CefRefPtr<CefFrame>& frame,
                                         CefRefPtr<CefRequest>& request, bool is_redirect,
                                         const CefString& requestUrl, const std::string& url)
{
    const std::shared_ptr<HovUtils::IUrlHelper> helper = GetUrlHelper();
    // The router hears only of navigations that proceed: a cancelled one
    // leaves the page, and its pending queries, where they are.
    const auto proceed = [&]() {
        if (!keepsPendingQueries(helper.get(), url) && messageRouter)
            messageRouter->OnBeforeBrowse(browser, frame);
        return false;
    };

    // Read without the mutex: only this thread changes the popup maps.
    auto popup = popupsById.find(browser->GetIdentifier());
    if (!frame->IsMain() || popup == popupsById.end())
        return proceed();

    // After a redirect in a popup's main frame, the next link navigation that
    // is not itself a redirect passes without the URL check.
    const bool skipAfterRedirect = !is_redirect && popupRedirectPending;
    if (popup->second.linksOpenExternally && request->GetTransitionType() == TT_LINK && !skipAfterRedirect &&
        !isInternalUrl(url)) {
        const std::shared_ptr<HovCefViewGuard> guard = boundView();
        if (guard && guard->alive()) {
            const std::wstring wideUrl = requestUrl.ToWString();
            queueViewSlot(guard.get(), "onLaunchUrl", Q_ARG(const std::wstring&, wideUrl));
            popupRedirectPending = false;
            return true;
        }
    }
    popupRedirectPending = is_redirect;
    return proceed();
}

bool HovCefViewHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> /*frame*/,
                                      const CefString& target_url,
                                      const CefString& target_frame_name,
                                      cef_window_open_disposition_t /*target_disposition*/,
                                      bool /*user_gesture*/,
                                      const CefPopupFeatures& /*popupFeatures*/,
                                      CefWindowInfo& /*windowInfo*/,
                                      CefRefPtr<CefClient>& /*client*/,
                                      CefBrowserSettings& /*settings*/,
                                      bool* /*no_javascript_access*/)
{
    CEF_REQUIRE_IO_THREAD();
    // CEF never opens a window of its own: the URL goes to the view.
    const std::wstring url = target_url.ToWString();
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (!guard)
        return true;
    if (target_frame_name.ToString() == "_system") {
        queueViewSlot(guard.get(), "onLaunchUrl", Q_ARG(const std::wstring&, url));
        return true;
    }

    const char* slot = "onLaunchInternalUrl";
    {
        std::lock_guard<std::mutex> lock(mutex);
        const int id = browser->GetIdentifier();
        if (id != mainBrowserId) {
            auto popup = popupsById.find(id);
            if (popup == popupsById.end() || popup->second.popupsOpenExternally)
                slot = "onLaunchUrl";
        }
    }
    // Queued after the mutex is released: the view's guard is never taken while
    // the client's mutex is held.
    queueViewSlot(guard.get(), slot, Q_ARG(const std::wstring&, url));
    return true;
}

bool HovCefViewHandler::PopupCanGoBack(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = popupsByName.find(name);
    return it != popupsByName.end() && it->second->browser && it->second->browser->CanGoBack();
}

void HovCefViewHandler::SetPopupHomeUrl(const std::string& /*name*/, const CefString& /*url*/)
{
    // Popups keep no home address of their own; the view reloads it itself.
    std::lock_guard<std::mutex> lock(mutex);
}

void HovCefViewHandler::ClearPopupAwayFromHome(const std::string& /*name*/)
{
    std::lock_guard<std::mutex> lock(mutex);
}
