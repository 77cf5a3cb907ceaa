/*
 * Turns CEF callbacks into Event records and answers them. A handler fills an Event through Make,
 * stores it with Add under mutex_, and only then consults the matching answer function, if there
 * is one, falling back to a fixed value when it is unset. Tests read copies of the log from their
 * own thread, and WaitUntil polls a condition on it, running the process-wide pump between checks.
 * No answer runs while mutex_ is held, so an answer may itself query the client.
 */
#include "support_RecordingClient.h"

#include <chrono>

#include "include/cef_task.h"
#include <thread>

namespace cefsim_test {

namespace {

// A function-local static is built on first use, so the mutex exists even if SetWaitPump is called
// during another file's static initialization.
std::mutex& PumpMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hold PumpMutex() while using the returned reference, as SetWaitPump and WaitUntil do.
std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

}  // namespace

// Affects waits that start afterwards; a WaitUntil already running keeps the copy it took. An
// empty function brings back plain sleeping.
void SetWaitPump(std::function<void()> pump) {
  std::lock_guard<std::mutex> lock(PumpMutex());
  Pump() = std::move(pump);
}

// The condition is tested before the clock, so one that already holds succeeds even with a
// time-out of 0. It is tested once more after the deadline, so a result that arrived during the
// last pump or sleep still counts. The clock is read only between rounds, so a pump that blocks
// prolongs the wait by that much.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  // steady_clock is monotonic, so a change of the system time neither shortens nor lengthens the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::function<void()> pump;
  {
    // Copying the pump lets it run unlocked. Under the lock, a pump that called SetWaitPump or
    // started a nested WaitUntil would deadlock.
    std::lock_guard<std::mutex> lock(PumpMutex());
    pump = Pump();
  }
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return done();
    if (pump)
      pump();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The results are string literals, so the pointers stay valid for the whole run and need no
// freeing.
const char* ThreadName(Thread thread) {
  switch (thread) {
    case Thread::kUI:
      return "UI";
    case Thread::kIO:
      return "IO";
    case Thread::kRenderer:
      return "RENDERER";
    default:
      return "other";
  }
}

// Asks CEF about one thread after another. With the multi-threaded message loop the test's own
// thread is none of the three and comes out as kOther.
Thread CurrentThread() {
  if (CefCurrentlyOn(TID_UI))
    return Thread::kUI;
  if (CefCurrentlyOn(TID_IO))
    return Thread::kIO;
  if (CefCurrentlyOn(TID_RENDERER))
    return Thread::kRenderer;
  return Thread::kOther;
}

// Takes the snapshot during the callback and on its thread, since the thread is known only there
// and the frame count, URL and name may change afterwards. A null browser or frame is allowed and
// leaves the matching fields at their defaults.
Event RecordingClient::Make(const char* name, CefRefPtr<CefBrowser> browser,
                            CefRefPtr<CefFrame> frame) {
  Event event;
  event.name = name;
  event.thread = CurrentThread();
  if (browser) {
    event.browser_id = browser->GetIdentifier();
    event.frame_count = browser->GetFrameCount();
  }
  if (frame) {
    event.frame_id = frame->GetIdentifier();
    event.frame_main = frame->IsMain();
    event.frame_url = frame->GetURL().ToString();
    event.frame_name = frame->GetName().ToString();
  }
  return event;
}

// Callbacks can arrive on several CEF threads at once; the order in which they get mutex_ is the
// order that Events and Names report.
void RecordingClient::Add(const Event& event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  changed_.notify_all();
}

// Hands out a copy made under the lock, so the caller can iterate while callbacks go on appending.
std::vector<Event> RecordingClient::Events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

// Keeps log order, so back() is the latest event of that name. The result is empty when none was
// recorded, and back() must not be called then.
std::vector<Event> RecordingClient::EventsNamed(const std::string& name) {
  std::vector<Event> result;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Event& event : events_) {
    if (event.name == name)
      result.push_back(event);
  }
  return result;
}

// The result follows the log, not the filter, and keeps repeats. With OnLoadStart, OnTitleChange
// and OnLoadEnd logged, the filter {OnLoadEnd, OnLoadStart} gives OnLoadStart, OnLoadEnd.
std::vector<std::string> RecordingClient::Names(const std::vector<std::string>& filter) {
  std::vector<std::string> result;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Event& event : events_) {
    bool wanted = filter.empty();
    for (const std::string& name : filter)
      wanted = wanted || name == event.name;
    if (wanted)
      result.push_back(event.name);
  }
  return result;
}

int RecordingClient::Count(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const Event& event : events_)
    count += event.name == name ? 1 : 0;
  return count;
}

// The count is the total since construction or the last Clear, not the number of new arrivals. To
// wait for one more event, read Count first and wait for that value plus 1, as
// BrowserFixture::CreateBrowser does. Count releases mutex_ after each poll, which leaves handlers
// free to add events in between.
bool RecordingClient::WaitForCount(const std::string& name, int count, int timeout_ms) {
  return WaitUntil([&]() { return Count(name) >= count; }, timeout_ms);
}

// Only the log restarts; browser_ stays, so browser() still works afterwards.
void RecordingClient::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

// The copy made under the lock is a reference of the caller's own, which keeps the object alive
// even if OnBeforeClose drops browser_ meanwhile.
CefRefPtr<CefBrowser> RecordingClient::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_;
}

bool RecordingClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                               CefProcessId source_process,
                                               CefRefPtr<CefProcessMessage> message) {
  Event event = Make("OnProcessMessageReceived", browser, nullptr);
  event.text = message->GetName().ToString();
  event.code = source_process;
  event.flag = message->IsReadOnly();
  Add(event);
  return process_message ? process_message(browser, message) : false;
}

void RecordingClient::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefContextMenuParams> /*params*/,
                                          CefRefPtr<CefMenuModel> model) {
  Event event = Make("OnBeforeContextMenu", browser, frame);
  // Counted before the answer runs, so code describes the menu as it was offered, not as
  // before_context_menu leaves it.
  event.code = model->GetCount();
  Add(event);
  if (before_context_menu)
    before_context_menu(model);
}

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      const CefString& url) {
  Event event = Make("OnAddressChange", browser, frame);
  event.url = url.ToString();
  Add(event);
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  Event event = Make("OnTitleChange", browser, nullptr);
  event.text = title.ToString();
  Add(event);
}

bool RecordingClient::OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message,
                                       const CefString& source, int line) {
  Event event = Make("OnConsoleMessage", browser, nullptr);
  event.text = message.ToString();
  event.url = source.ToString();
  event.code = line;
  Add(event);
  // False lets CEF write the message to its console output as well.
  return false;
}

bool RecordingClient::OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> dragData,
                                  DragOperationsMask mask) {
  Event event = Make("OnDragEnter", browser, nullptr);
  event.url = dragData->GetLinkURL().ToString();
  event.code = static_cast<int>(mask);
  Add(event);
  return refuse_drags;
}

bool RecordingClient::OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                                 const CefString& /*accept_lang*/, JSDialogType dialog_type,
                                 const CefString& message_text,
                                 const CefString& /*default_prompt_text*/,
                                 CefRefPtr<CefJSDialogCallback> callback,
                                 bool& suppress_message) {
  Event event = Make("OnJSDialog", browser, nullptr);
  event.url = origin_url.ToString();
  event.text = message_text.ToString();
  event.code = dialog_type;
  Add(event);
  // Without an answer, false leaves the dialog to CEF's default handling.
  return js_dialog ? js_dialog(callback, suppress_message) : false;
}

bool RecordingClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& key,
                                    CefEventHandle /*os_event*/, bool* /*is_keyboard_shortcut*/) {
  Event event = Make("OnPreKeyEvent", browser, nullptr);
  event.code = key.windows_key_code;
  Add(event);
  return consume_keys_before_page;
}

bool RecordingClient::OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& key,
                                 CefEventHandle /*os_event*/) {
  Event event = Make("OnKeyEvent", browser, nullptr);
  event.code = key.windows_key_code;
  Add(event);
  return false;
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    const CefString& target_url,
                                    const CefString& target_frame_name,
                                    CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                                    bool user_gesture, const CefPopupFeatures& /*popupFeatures*/,
                                    CefWindowInfo& /*windowInfo*/, CefRefPtr<CefClient>& /*client*/,
                                    CefBrowserSettings& /*settings*/,
                                    bool* /*no_javascript_access*/) {
  Event event = Make("OnBeforePopup", browser, frame);
  event.url = target_url.ToString();
  event.text = target_frame_name.ToString();
  event.code = target_disposition;
  event.flag = user_gesture;
  Add(event);
  // The answer decides from the recorded Event alone, so it can refuse a popup but cannot change
  // its window info, client or settings.
  return before_popup ? before_popup(event) : false;
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  Event event = Make("OnAfterCreated", browser, browser->GetMainFrame());
  Add(event);
  {
    // browser_ is set before after_created runs, so that answer can already use browser(). The
    // inner scope releases mutex_ first, because std::mutex is not recursive and browser() locks
    // it again.
    std::lock_guard<std::mutex> lock(mutex_);
    browser_ = browser;
  }
  if (after_created)
    after_created(browser);
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser> browser) {
  Add(Make("DoClose", browser, nullptr));
  // False lets CEF go on with its standard close.
  return do_close ? do_close(browser) : false;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  // Recording and before_close come ahead of the lock: Add takes mutex_ itself, and the answer may
  // call methods that do.
  Add(Make("OnBeforeClose", browser, nullptr));
  if (before_close)
    before_close(browser);
  std::lock_guard<std::mutex> lock(mutex_);
  // browser_ holds the browser created last. If browser 1 closes while browser 2 is the stored
  // one, IsSame is false and the reference to 2 is kept. Dropping the reference on a match matters
  // because CEF expects browser references to be released before CefShutdown.
  if (browser_ && browser_->IsSame(browser))
    browser_ = nullptr;
}

void RecordingClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading,
                                           bool canGoBack, bool canGoForward) {
  // CEF passes no frame here, so the main frame fills the frame fields.
  Event event = Make("OnLoadingStateChange", browser, browser->GetMainFrame());
  event.flag = isLoading;
  event.flag2 = canGoBack;
  event.flag3 = canGoForward;
  Add(event);
}

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  Add(Make("OnLoadStart", browser, frame));
}

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                int httpStatusCode) {
  Event event = Make("OnLoadEnd", browser, frame);
  event.code = httpStatusCode;
  Add(event);
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode, const CefString& errorText,
                                  const CefString& failedUrl) {
  Event event = Make("OnLoadError", browser, frame);
  event.code = errorCode;
  event.text = errorText.ToString();
  // The address that failed goes to url, while frame_url holds what the frame itself reports at
  // this moment; the two may differ.
  event.url = failedUrl.ToString();
  Add(event);
}

bool RecordingClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request, bool is_redirect) {
  // Recorded before before_browse decides, so a cancelled navigation still appears in the log.
  Event event = Make("OnBeforeBrowse", browser, frame);
  event.url = request->GetURL().ToString();
  event.transition = request->GetTransitionType();
  event.resource_type = request->GetResourceType();
  event.flag = is_redirect;
  event.flag2 = request->IsReadOnly();
  Add(event);
  return before_browse ? before_browse(browser, frame, request, is_redirect) : false;
}

CefRequestHandler::ReturnValue RecordingClient::OnBeforeResourceLoad(
    CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
    CefRefPtr<CefRequestCallback> callback) {
  Event event = Make("OnBeforeResourceLoad", browser, frame);
  event.url = request->GetURL().ToString();
  event.transition = request->GetTransitionType();
  event.resource_type = request->GetResourceType();
  Add(event);
  // RV_CONTINUE lets the request proceed at once. An answer may instead return RV_CONTINUE_ASYNC
  // and finish through callback later.
  return before_resource_load ? before_resource_load(request, callback) : RV_CONTINUE;
}

CefRefPtr<CefResourceHandler> RecordingClient::GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                                  CefRefPtr<CefFrame> frame,
                                                                  CefRefPtr<CefRequest> request) {
  Event event = Make("GetResourceHandler", browser, frame);
  event.url = request->GetURL().ToString();
  event.resource_type = request->GetResourceType();
  Add(event);
  // A null handler leaves the request to CEF's normal loading, including registered scheme handler
  // factories.
  return nullptr;
}

void RecordingClient::OnResourceRedirect(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                         CefRefPtr<CefRequest> request, CefString& new_url) {
  Event event = Make("OnResourceRedirect", browser, frame);
  event.url = request->GetURL().ToString();
  // Copied before the answer runs, so text keeps the original redirect target even if
  // resource_redirect rewrites new_url.
  event.text = new_url.ToString();
  Add(event);
  if (resource_redirect)
    resource_redirect(request, new_url);
}

bool RecordingClient::OnResourceResponse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                         CefRefPtr<CefRequest> request,
                                         CefRefPtr<CefResponse> response) {
  Event event = Make("OnResourceResponse", browser, frame);
  event.url = request->GetURL().ToString();
  event.code = response->GetStatus();
  event.resource_type = request->GetResourceType();
  Add(event);
  // False lets the response through unchanged; true would tell CEF that the request was modified
  // and has to be redirected or retried.
  return false;
}

bool RecordingClient::OnQuotaRequest(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                                     int64 new_size, CefRefPtr<CefRequestCallback> callback) {
  Event event = Make("OnQuotaRequest", browser, nullptr);
  event.url = origin_url.ToString();
  event.code = static_cast<int>(new_size);
  Add(event);
  // Without an answer, false cancels the quota request.
  return quota_request ? quota_request(callback) : false;
}

void RecordingClient::OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url,
                                          bool& /*allow_os_execution*/) {
  // allow_os_execution is left as it came in, so CEF's own default decides.
  Event event = Make("OnProtocolExecution", browser, nullptr);
  event.url = url.ToString();
  Add(event);
}

bool RecordingClient::OnCertificateError(CefRefPtr<CefBrowser> browser, cef_errorcode_t cert_error,
                                         const CefString& request_url,
                                         CefRefPtr<CefSSLInfo> /*ssl_info*/,
                                         CefRefPtr<CefRequestCallback> callback) {
  Event event = Make("OnCertificateError", browser, nullptr);
  event.url = request_url.ToString();
  event.code = cert_error;
  Add(event);
  // False cancels the request, so a page with a bad certificate loads only if a test sets an
  // answer.
  return certificate_error ? certificate_error(callback) : false;
}

void RecordingClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                                TerminationStatus status) {
  Event event = Make("OnRenderProcessTerminated", browser, nullptr);
  event.code = status;
  Add(event);
  if (render_process_terminated)
    render_process_terminated(browser, status);
}

}  // namespace cefsim_test
