// A small CEF client of cefsim's own tests: it records every callback it gets
// (name, thread, browser, frame, arguments) in arrival order, answers as CEF's
// defaults do unless a test sets an answer, and waits for what it expects.
#ifndef CEFSIM_TESTS_SUPPORT_RECORDINGCLIENT_H_
#define CEFSIM_TESTS_SUPPORT_RECORDINGCLIENT_H_

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_client.h"

namespace cefsim_test {

// In milliseconds, so ten seconds. A wait ends as soon as its condition holds, so only a failing
// one takes this long.
const int kWaitMs = 10000;

// While a test waits, |pump| runs between checks (e.g. Qt's event loop).
void SetWaitPump(std::function<void()> pump);
// Waits until |done| holds, pumping; false on time-out.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = kWaitMs);

// CEF's thread a callback ran on.
enum class Thread { kUI, kIO, kRenderer, kOther };
const char* ThreadName(Thread thread);
// Answers for the calling thread, so a callback's thread has to be read inside the callback
// itself.
Thread CurrentThread();

// One recorded callback, reduced to plain values so that keeping it holds no reference to a
// browser or frame. The meaning of the shared fields depends on name: code is the HTTP status for
// OnLoadEnd but the Windows key code for OnKeyEvent. Fields that a handler does not fill keep the
// defaults below.
struct Event {
  std::string name;     // the CEF method, e.g. "OnLoadStart"
  Thread thread = Thread::kOther;
  // 0 when the callback came without a browser; BrowserFixture::CreateBrowser also returns 0 for
  // failure.
  int browser_id = 0;
  int64 frame_id = 0;
  bool frame_main = false;
  std::string frame_url;  // frame->GetURL() during the call
  std::string frame_name;
  size_t frame_count = 0;  // browser->GetFrameCount() during the call
  std::string url;        // request URL / failedUrl / address / target URL
  // For OnResourceRedirect this is the new URL, with the old one in url.
  std::string text;       // title, error text, message, frame name, ...
  int code = 0;           // status, error code, disposition, ...
  // Filled only by OnBeforeBrowse and OnBeforeResourceLoad. 0 is also the value of TT_LINK, so
  // look at name before reading it.
  int transition = 0;
  // -1 means not recorded, as 0 is a real type, RT_MAIN_FRAME. OnResourceRedirect has a request
  // but leaves this at -1.
  int resource_type = -1;
  // OnProcessMessageReceived stores here whether the message was read-only.
  bool flag = false;      // is_redirect, isLoading, user_gesture, ...
  // OnBeforeBrowse stores here whether the request was read-only.
  bool flag2 = false;     // canGoBack, ...
  bool flag3 = false;     // canGoForward, ...
};

// One object is both the client and each handler it hands out, so callbacks of different kinds
// share a single log and a single order. They arrive on CEF's threads while the test reads from
// its own, which is why events_ and browser_ are reached under mutex_. The answer members have no
// lock, so changing one while a browser is running would race with the callbacks.
class RecordingClient : public CefClient,
                        public CefContextMenuHandler,
                        public CefDisplayHandler,
                        public CefDragHandler,
                        public CefJSDialogHandler,
                        public CefKeyboardHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler {
 public:
  RecordingClient() = default;

  // --- Answers (set before the browser exists; called on CEF's threads) ---
  std::function<bool(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool)>
      before_browse;  // true cancels
  // Unset gives RV_CONTINUE. It receives neither browser nor frame; those are found in the
  // recorded event.
  std::function<cef_return_value_t(CefRefPtr<CefRequest>, CefRefPtr<CefRequestCallback>)>
      before_resource_load;
  // Writing to the second argument sends the redirect to that URL instead.
  std::function<void(CefRefPtr<CefRequest>, CefString&)> resource_redirect;
  std::function<bool(const Event&)> before_popup;  // true refuses
  // True stops CEF's standard close, and the test then has to finish closing itself; unset counts
  // as false.
  std::function<bool(CefRefPtr<CefBrowser>)> do_close;
  // Runs before browser_ is released, so browser() can still return the closing browser.
  std::function<void(CefRefPtr<CefBrowser>)> before_close;
  std::function<void(CefRefPtr<CefBrowser>)> after_created;
  // The result tells CEF whether the message was handled; unset counts as not handled.
  std::function<bool(CefRefPtr<CefBrowser>, CefRefPtr<CefProcessMessage>)> process_message;
  // An answer that returns true takes the decision over and must continue or cancel through the
  // callback, at once or later.
  std::function<bool(CefRefPtr<CefRequestCallback>)> certificate_error;
  std::function<bool(CefRefPtr<CefRequestCallback>)> quota_request;
  std::function<void(CefRefPtr<CefMenuModel>)> before_context_menu;
  // The result of OnDragEnter; true cancels the drag.
  bool refuse_drags = false;
  // The result of OnPreKeyEvent. True marks the key as handled before the page sees it, so no
  // OnKeyEvent is due for it.
  bool consume_keys_before_page = false;
  // Returning true means the answer runs the callback itself. Returning false with suppress set to
  // true drops the dialog without showing it.
  std::function<bool(CefRefPtr<CefJSDialogCallback>, bool& suppress)> js_dialog;
  std::function<void(CefRefPtr<CefBrowser>, cef_termination_status_t)> render_process_terminated;

  // --- What happened ---
  std::vector<Event> Events();
  std::vector<Event> EventsNamed(const std::string& name);
  // Names in order, optionally only those in |filter|.
  std::vector<std::string> Names(const std::vector<std::string>& filter = {});
  int Count(const std::string& name);
  bool WaitForCount(const std::string& name, int count, int timeout_ms = kWaitMs);
  void Clear();
  // The browser OnAfterCreated reported last (released at OnBeforeClose).
  CefRefPtr<CefBrowser> browser();

  // CefClient
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  // A getter that returned null would turn off its group of callbacks, and tests waiting for those
  // events would time out.
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefContextMenuHandler
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;

  // CefDisplayHandler
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message,
                        const CefString& source, int line) override;

  // CefDragHandler
  bool OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> dragData,
                   DragOperationsMask mask) override;

  // CefJSDialogHandler
  bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                  const CefString& accept_lang, JSDialogType dialog_type,
                  const CefString& message_text, const CefString& default_prompt_text,
                  CefRefPtr<CefJSDialogCallback> callback, bool& suppress_message) override;

  // CefKeyboardHandler
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override;
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                  CefEventHandle os_event) override;

  // CefLifeSpanHandler
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                            bool canGoForward) override;
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode, const CefString& errorText,
                   const CefString& failedUrl) override;

  // CefRequestHandler
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;
  // ReturnValue is CEF's alias of cef_return_value_t, so the result of before_resource_load passes
  // through without conversion.
  ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request,
                                   CefRefPtr<CefRequestCallback> callback) override;
  CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request) override;
  void OnResourceRedirect(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefRequest> request, CefString& new_url) override;
  bool OnResourceResponse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefRequest> request,
                          CefRefPtr<CefResponse> response) override;
  bool OnQuotaRequest(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                      int64 new_size, CefRefPtr<CefRequestCallback> callback) override;
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url,
                           bool& allow_os_execution) override;
  bool OnCertificateError(CefRefPtr<CefBrowser> browser, cef_errorcode_t cert_error,
                          const CefString& request_url, CefRefPtr<CefSSLInfo> ssl_info,
                          CefRefPtr<CefRequestCallback> callback) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status) override;

 private:
  // Call it from inside the callback, because it reads the current thread and the live state of
  // browser and frame.
  Event Make(const char* name, CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);
  // Takes mutex_ itself, so the caller must not hold it.
  void Add(const Event& event);

  // Guards events_ and browser_. It is not recursive: code holding it must not call another
  // locking method or run an answer.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  // A strong reference to the browser created last; null before the first OnAfterCreated and again
  // once that browser has reached OnBeforeClose.
  CefRefPtr<CefBrowser> browser_;

  // The object deletes itself when the last reference goes, so keep it in a CefRefPtr, never on
  // the stack.
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

}  // namespace cefsim_test

#endif  // CEFSIM_TESTS_SUPPORT_RECORDINGCLIENT_H_
