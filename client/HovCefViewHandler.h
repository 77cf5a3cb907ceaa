#pragma once

#include "include/cef_client.h"
#include "include/wrapper/cef_message_router.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class HovCefView;
class HovCefViewGuard;
class HovCefViewJsMsgHandler;

// The client's record of one popup browser.
struct PopupBrowserInfo {
    // Parent of the browser's own window: the popup host window, or for a
    // nameless popup whatever host window the browser lives in.
    HWND hostWindow = nullptr;
    CefRefPtr<CefBrowser> browser;
    // UTF-8; empty for a nameless popup.
    std::string name;
    // The popup also receives page-event broadcasts.
    bool receivesBroadcast = false;
    // Windows its page opens go to the view's onLaunchUrl.
    bool popupsOpenExternally = false;
    // Its link navigations are tested against the URL policy.
    bool linksOpenExternally = false;
};

// The announcement of a popup window whose browser does not exist yet.
struct PendingPopupInfo {
    std::string name;
    bool receivesBroadcast = false;
    bool popupsOpenExternally = false;
    bool linksOpenExternally = false;
};

// The one CEF client of every browser the library creates: the main browser of
// every view and each popup browser. It keeps the main-browser and popup
// bookkeeping, applies the navigation and window-request policy, forwards
// display and load events to the bound view, answers menus, drags and
// certificate errors, routes process messages (the query router first, then
// the renderer's commands), broadcasts page events and closes browsers on
// CEF's UI thread.
//
// Threads: CEF calls it on its UI thread (OnBeforePopup, GetResourceHandler and
// OnQuotaRequest on its IO thread); the GUI thread calls the look-ups, the
// popup announcement, the closing requests, SetView, WaitForAllBrowsersClosed,
// the popup helpers and BroadcastProcessMessage.
//
// Locks: `mutex` guards mainBrowser, mainBrowserId and the three popup maps.
// Only CEF's UI thread changes them, under the mutex; the UI thread reads them
// without it, every other thread under it. No call into the view, the router
// or the query handler is made while the mutex is held.
//
// Sources: HovCefViewHandler.cpp (core bookkeeping), _Navigation.cpp (policy),
// _Events.cpp (display, load and fixed answers), _Messages.cpp (process
// messages, broadcast, renderer end).
class HOV_INTERNAL HovCefViewHandler : public CefClient,
                                       public CefContextMenuHandler,
                                       public CefDisplayHandler,
                                       public CefDragHandler,
                                       public CefJSDialogHandler,
                                       public CefKeyboardHandler,
                                       public CefLifeSpanHandler,
                                       public CefLoadHandler,
                                       public CefRequestHandler {
public:
    // The identifier that stands for "no main browser yet"; CEF never gives it.
    static constexpr int kNoBrowserId = -1;

    // Bound to `view` (may be null). GUI thread, always through new.
    explicit HovCefViewHandler(HovCefView* view);
    ~HovCefViewHandler() override;

    // CefClient
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override;
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override;
    CefRefPtr<CefDragHandler> GetDragHandler() override;
    CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override;
    CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override;
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override;
    CefRefPtr<CefLoadHandler> GetLoadHandler() override;
    CefRefPtr<CefRequestHandler> GetRequestHandler() override;
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                  CefProcessId source_process,
                                  CefRefPtr<CefProcessMessage> message) override;

    // CefContextMenuHandler
    void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             CefRefPtr<CefContextMenuParams> params,
                             CefRefPtr<CefMenuModel> model) override;
    bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefContextMenuParams> params,
                              int command_id,
                              cef_event_flags_t event_flags) override;

    // CefDisplayHandler
    void OnAddressChange(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         const CefString& url) override;
    void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
    bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                          const CefString& message,
                          const CefString& source,
                          int line) override;

    // CefDragHandler
    bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefDragData> dragData,
                     cef_drag_operations_mask_t mask) override;

    // CefJSDialogHandler
    bool OnJSDialog(CefRefPtr<CefBrowser> browser,
                    const CefString& origin_url,
                    const CefString& accept_lang,
                    cef_jsdialog_type_t dialog_type,
                    const CefString& message_text,
                    const CefString& default_prompt_text,
                    CefRefPtr<CefJSDialogCallback> callback,
                    bool& suppress_message) override;
    bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                              const CefString& message_text,
                              bool is_reload,
                              CefRefPtr<CefJSDialogCallback> callback) override;
    void OnResetDialogState(CefRefPtr<CefBrowser> browser) override;

    // CefKeyboardHandler
    bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                       const CefKeyEvent& event,
                       CefEventHandle os_event,
                       bool* is_keyboard_shortcut) override;

    // CefLifeSpanHandler
    bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame,
                       const CefString& target_url,
                       const CefString& target_frame_name,
                       cef_window_open_disposition_t target_disposition,
                       bool user_gesture,
                       const CefPopupFeatures& popupFeatures,
                       CefWindowInfo& windowInfo,
                       CefRefPtr<CefClient>& client,
                       CefBrowserSettings& settings,
                       bool* no_javascript_access) override;
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
    bool DoClose(CefRefPtr<CefBrowser> browser) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

    // CefLoadHandler
    void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                              bool isLoading,
                              bool canGoBack,
                              bool canGoForward) override;
    void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
    void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   int httpStatusCode) override;
    void OnLoadError(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     cef_errorcode_t errorCode,
                     const CefString& errorText,
                     const CefString& failedUrl) override;

    // CefRequestHandler
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefRequest> request,
                        bool is_redirect) override;
    bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                          CefRefPtr<CefFrame> frame,
                          const CefString& target_url,
                          cef_window_open_disposition_t target_disposition,
                          bool user_gesture) override;
    CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                     CefRefPtr<CefFrame> frame,
                                                     CefRefPtr<CefRequest> request) override;
    bool OnQuotaRequest(CefRefPtr<CefBrowser> browser,
                        const CefString& origin_url,
                        int64 new_size,
                        CefRefPtr<CefRequestCallback> callback) override;
    void OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                             const CefString& url,
                             bool& allow_os_execution) override;
    bool OnCertificateError(CefRefPtr<CefBrowser> browser,
                            cef_errorcode_t cert_error,
                            const CefString& request_url,
                            CefRefPtr<CefSSLInfo> ssl_info,
                            CefRefPtr<CefRequestCallback> callback) override;
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                   cef_termination_status_t status) override;

    // Look-ups, any thread: a counted reference or null.
    CefRefPtr<CefBrowser> GetMainBrowser();
    CefRefPtr<CefBrowser> GetPopupBrowser(const std::string& name);

    // Announces the popup host window `hostWindow` before its browser exists.
    // False (and the first announcement stays) when that window is already
    // announced. GUI thread.
    bool RegisterPendingPopup(HWND hostWindow,
                              const std::string& name,
                              bool receivesBroadcast,
                              bool popupsOpenExternally,
                              bool linksOpenExternally);

    // Closing, on CEF's UI thread; from any other thread they post themselves
    // there and return at once.
    void CloseAllBrowsers(bool forceClose);
    void CloseAllPopupBrowsers(bool forceClose);
    void ClosePopupBrowser(const std::string& name, bool forceClose);

    // Binds the client to `view`; null detaches it. GUI thread.
    void SetView(HovCefView* view);
    // How long the shutdown waits for the browsers to close. Their windows
    // are gone by then, so they close within moments; one the host keeps in a
    // window of its own (a popup's window it wrapped) would never close.
    static constexpr std::chrono::milliseconds kCloseWaitLimit{5000};
    // Returns true once no browser of this client is alive; after `limit`
    // logs each browser still alive at level 3 and returns false (CEF's
    // shutdown then ends them). GUI thread.
    bool WaitForAllBrowsersClosed(std::chrono::milliseconds limit = kCloseWaitLimit);

    // Popup helpers for the view's popup operations. GUI thread.
    bool PopupCanGoBack(const std::string& name);
    void SetPopupHomeUrl(const std::string& name, const CefString& url);
    void ClearPopupAwayFromHome(const std::string& name);

    // The renderer's command message; called by OnProcessMessageReceived.
    bool HandleNotifyRequestMessage(CefRefPtr<CefBrowser> browser,
                                    CefProcessId source_process,
                                    CefRefPtr<CefProcessMessage> message);
    // Sends `message` to the main browser's renderer, then to the popups that
    // receive broadcasts; true when the main browser got it. GUI thread.
    bool BroadcastProcessMessage(CefRefPtr<CefProcessMessage> message);

    // Inspection for the library's own tests.
    int GetMainBrowserId();                             // any thread, under the mutex
    bool GetPopupInfo(int browserId, PopupBrowserInfo* info);  // any thread, a copy
    bool HasPendingPopup(HWND hostWindow);              // any thread
    HovCefViewJsMsgHandler* GetJsMsgHandler() const;    // CEF's UI thread only
    bool HasMessageRouter() const;                      // CEF's UI thread only
    CefRefPtr<CefMessageRouterBrowserSide> GetMessageRouter() const;  // CEF's UI thread only

private:
    // The bound view's guard (atomically loaded and stored); null when detached.
    std::shared_ptr<HovCefViewGuard> boundView() const;
    // OnBeforeBrowse after the URL is taken: the policy, with the request URL
    // as CEF gave it and in UTF-8. UI thread.
    bool decideNavigation(CefRefPtr<CefBrowser>& browser, CefRefPtr<CefFrame>& frame,
                          CefRefPtr<CefRequest>& request, bool is_redirect,
                          const CefString& requestUrl, const std::string& url);
    // Whether `browser` is filed in popupsById, with its name. UI thread.
    bool lookupPopup(CefRefPtr<CefBrowser> browser, std::string* name) const;
    // The scroll-bar style script run in every frame at its load end.
    static const char* styleScript();

    std::atomic<int> browserCount;
    bool lastNavigationWasRedirect;
    std::mutex mutex;
    CefRefPtr<CefBrowser> mainBrowser;
    int mainBrowserId;
    std::map<int, PopupBrowserInfo> popupsById;
    std::map<HWND, PendingPopupInfo> pendingPopupsByWindow;
    std::map<std::string, PopupBrowserInfo*> popupsByName;
    std::shared_ptr<HovCefViewGuard> view;
    CefRefPtr<CefMessageRouterBrowserSide> messageRouter;
    HovCefViewJsMsgHandler* jsMsgHandler;
    bool popupRedirectPending;
    // Frames whose load failed and was reported (an error other than -3) and
    // has not ended yet: CEF still ends that load, with Chromium's error page
    // (status 0) or with the error code, and that end is no successful load
    // for the view. Cleared at every loading stop. UI thread only.
    std::set<int64> failedFrameLoads;

    // Wake-up of WaitForAllBrowsersClosed; held only to signal or test the count.
    std::mutex closedMutex;
    std::condition_variable allClosed;

    IMPLEMENT_REFCOUNTING(HovCefViewHandler);
};
