// Display, load and console events of the browser client, and its fixed
// answers to CEF's menu, drag, dialog, keyboard and request callbacks.
#include "HovCefViewHandler.h"

#include "HovCefView.h"
#include "HovCefViewGuard.h"
#include "HovCefViewSlotCall.h"

#include "Logger.h"

#include "include/wrapper/cef_helpers.h"

#include <QString>

#include <string>

namespace {
const wchar_t kModule[] = L"HovCefViewHandler";
const int kErrAborted = -3;
}  // namespace

const char* HovCefViewHandler::styleScript()
{
    // Restyles the page's scroll bars: 14 pixels, track and corner #1d1d1d,
    // thumb #565656 in a 2-pixel #1d1d1d frame.
    return "function addScrollbarStyle(){\tvar css='"
           "\t\t::-webkit-scrollbar{width: 14px;height: 14px;} "
           "\t\t::-webkit-scrollbar-track{background-color: #1d1d1d;} "
           "\t\t::-webkit-scrollbar-thumb{border: 2px solid #1d1d1d;background-color: #565656;} "
           "\t\t::-webkit-scrollbar-corner{background-color: #1d1d1d;} "
           "\t';\tvar head = document.head || document.getElementsByTagName('head')[0];"
           "\tvar style = document.createElement('style');\tstyle.type='text/css';"
           "\tif (style.styleSheet){\t\tstyle.styleSheet.cssText=css;\t}else{"
           "\t\tstyle.appendChild(document.createTextNode(css));\t}"
           "\thead.appendChild(style);\t}\taddScrollbarStyle();";
}

void HovCefViewHandler::OnAddressChange(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> /*frame*/,
                                        const CefString& url)
{
    CEF_REQUIRE_UI_THREAD();
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (!guard)
        return;
    const bool isPopup = lookupPopup(browser, nullptr);
    const std::wstring address = url.ToWString();
    const bool redirect = lastNavigationWasRedirect;
    queueViewSlot(guard.get(), "onAddressChange", Q_ARG(const std::wstring&, address), Q_ARG(bool, isPopup),
                  Q_ARG(bool, redirect));
}

void HovCefViewHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title)
{
    CEF_REQUIRE_UI_THREAD();
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (!guard)
        return;
    const bool isPopup = lookupPopup(browser, nullptr);
    const std::wstring text = title.ToWString();
    queueViewSlot(guard.get(), "onTitleChange", Q_ARG(const std::wstring&, text), Q_ARG(bool, isPopup));
}

bool HovCefViewHandler::OnConsoleMessage(CefRefPtr<CefBrowser> /*browser*/,
                                         const CefString& message,
                                         const CefString& source,
                                         int /*line*/)
{
    CEF_REQUIRE_UI_THREAD();
    if (!message.empty() && !source.empty())
        Logger::LogW(1, kModule, L"console_msg|msg=%s", message.ToWString().c_str());
    // CEF also handles the message its default way.
    return false;
}

void HovCefViewHandler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                             bool isLoading,
                                             bool canGoBack,
                                             bool canGoForward)
{
    CEF_REQUIRE_UI_THREAD();
    // Only popups report their loading state to the view.
    std::string name;
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (guard && lookupPopup(browser, &name)) {
        guard->with([&](HovCefView* v) {
            std::string popupName = name;
            v->onLoadStateChange(isLoading, canGoBack, canGoForward, true, popupName);
        });
    }
    if (!isLoading) {
        popupRedirectPending = false;
        failedFrameLoads.clear();
    }
}

void HovCefViewHandler::OnLoadStart(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/)
{
    CEF_REQUIRE_UI_THREAD();
    if (const std::shared_ptr<HovCefViewGuard> guard = boundView())
        guard->with([](HovCefView* v) { v->onLoadStart(); });
}

void HovCefViewHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode)
{
    CEF_REQUIRE_UI_THREAD();
    // The end of a load the view already heard fail through onLoadError: its
    // default would otherwise report that failed page as loaded after all.
    const bool failedLoad = failedFrameLoads.erase(frame->GetIdentifier()) > 0;
    if (const std::shared_ptr<HovCefViewGuard> guard = boundView()) {
        std::string name;
        const bool isPopup = lookupPopup(browser, &name);
        guard->with([&](HovCefView* v) {
            // The style reaches the frame before the host hears of its load end.
            frame->ExecuteJavaScript(styleScript(), CefString(), 0);
            if (failedLoad)
                return;
            std::string popupName = name;
            v->onLoadEnd(frame->IsMain(), httpStatusCode, isPopup, popupName);
        });
    }
    popupRedirectPending = false;
}

void HovCefViewHandler::OnLoadError(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    cef_errorcode_t errorCode,
                                    const CefString& errorText,
                                    const CefString& failedUrl)
{
    CEF_REQUIRE_UI_THREAD();
    // A cancelled navigation is no error for the view.
    if (errorCode == kErrAborted)
        return;
    failedFrameLoads.insert(frame->GetIdentifier());
    const QString text = QString::fromStdString(errorText.ToString());
    const QString url = QString::fromStdString(failedUrl.ToString());
    if (const std::shared_ptr<HovCefViewGuard> guard = boundView()) {
        std::string name;
        const bool isPopup = lookupPopup(browser, &name);
        guard->with([&](HovCefView* v) {
            std::string popupName = name;
            v->onLoadError(errorCode, text, url, isPopup, popupName);
        });
    }
    popupRedirectPending = false;
}

void HovCefViewHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser> /*browser*/,
                                            CefRefPtr<CefFrame> /*frame*/,
                                            CefRefPtr<CefContextMenuParams> /*params*/,
                                            CefRefPtr<CefMenuModel> model)
{
    CEF_REQUIRE_UI_THREAD();
    // An empty model: no context menu is ever shown.
    if (model)
        model->Clear();
}

bool HovCefViewHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> /*browser*/,
                                             CefRefPtr<CefFrame> /*frame*/,
                                             CefRefPtr<CefContextMenuParams> /*params*/,
                                             int /*command_id*/,
                                             cef_event_flags_t /*event_flags*/)
{
    CEF_REQUIRE_UI_THREAD();
    return false;
}

bool HovCefViewHandler::OnDragEnter(CefRefPtr<CefBrowser> /*browser*/,
                                    CefRefPtr<CefDragData> /*dragData*/,
                                    cef_drag_operations_mask_t /*mask*/)
{
    CEF_REQUIRE_UI_THREAD();
    // Nothing may be dropped into a browser.
    return true;
}

bool HovCefViewHandler::OnJSDialog(CefRefPtr<CefBrowser> /*browser*/,
                                   const CefString& /*origin_url*/,
                                   const CefString& /*accept_lang*/,
                                   cef_jsdialog_type_t /*dialog_type*/,
                                   const CefString& /*message_text*/,
                                   const CefString& /*default_prompt_text*/,
                                   CefRefPtr<CefJSDialogCallback> /*callback*/,
                                   bool& /*suppress_message*/)
{
    CEF_REQUIRE_UI_THREAD();
    // CEF's own alert, confirm and prompt dialogs.
    return false;
}

bool HovCefViewHandler::OnBeforeUnloadDialog(CefRefPtr<CefBrowser> /*browser*/,
                                             const CefString& /*message_text*/,
                                             bool /*is_reload*/,
                                             CefRefPtr<CefJSDialogCallback> /*callback*/)
{
    CEF_REQUIRE_UI_THREAD();
    return false;
}

void HovCefViewHandler::OnResetDialogState(CefRefPtr<CefBrowser> /*browser*/)
{
    CEF_REQUIRE_UI_THREAD();
}

bool HovCefViewHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> /*browser*/,
                                      const CefKeyEvent& /*event*/,
                                      CefEventHandle /*os_event*/,
                                      bool* /*is_keyboard_shortcut*/)
{
    CEF_REQUIRE_UI_THREAD();
    // Keys go on to the page.
    return false;
}

bool HovCefViewHandler::OnOpenURLFromTab(CefRefPtr<CefBrowser> /*browser*/,
                                         CefRefPtr<CefFrame> /*frame*/,
                                         const CefString& /*target_url*/,
                                         cef_window_open_disposition_t /*target_disposition*/,
                                         bool /*user_gesture*/)
{
    CEF_REQUIRE_UI_THREAD();
    // The navigation proceeds in the source browser.
    return false;
}

CefRefPtr<CefResourceHandler> HovCefViewHandler::GetResourceHandler(CefRefPtr<CefBrowser> /*browser*/,
                                                                    CefRefPtr<CefFrame> /*frame*/,
                                                                    CefRefPtr<CefRequest> /*request*/)
{
    CEF_REQUIRE_IO_THREAD();
    return nullptr;
}

bool HovCefViewHandler::OnQuotaRequest(CefRefPtr<CefBrowser> /*browser*/,
                                       const CefString& /*origin_url*/,
                                       int64 /*new_size*/,
                                       CefRefPtr<CefRequestCallback> /*callback*/)
{
    CEF_REQUIRE_IO_THREAD();
    // Taken, but neither granted nor denied: the callback is released unused.
    return true;
}

void HovCefViewHandler::OnProtocolExecution(CefRefPtr<CefBrowser> /*browser*/,
                                            const CefString& /*url*/,
                                            bool& /*allow_os_execution*/)
{
    CEF_REQUIRE_UI_THREAD();
    // Unknown protocols are never handed to the operating system.
}

bool HovCefViewHandler::OnCertificateError(CefRefPtr<CefBrowser> /*browser*/,
                                           cef_errorcode_t /*cert_error*/,
                                           const CefString& /*request_url*/,
                                           CefRefPtr<CefSSLInfo> /*ssl_info*/,
                                           CefRefPtr<CefRequestCallback> /*callback*/)
{
    CEF_REQUIRE_UI_THREAD();
    // The request is cancelled at once.
    return false;
}
