/*
 * Plays the page's side of the query bridge: it makes queries from a browser's document, cancels
 * them, sends commands and records the events that reach the page. Work on a document is posted to
 * the browser's renderer thread, while the test waits on another thread. Call returns a
 * SimQueryHandle at once; the renderer task fills it, first with the outcome of the call and then
 * with answers as they come, and its waiters wake on each change. Function names, events and
 * listeners sit in one shared Store under one mutex, apart from the handles, which have their own.
 */
#include "SimQueryControl.h"

#include <chrono>
#include <future>
#include <map>

#include "RendererProcess.h"
#include "SubProcessApp.h"
#include "V8ContextImpl.h"

namespace cefsim {

namespace {

// The mutex guards all the other fields; the condition variable is signalled when an event is
// added.
struct Store {
  std::mutex mutex;
  std::condition_variable cv;
  std::string query_function = "HovClientQuery";
  std::string cancel_function = "HovClientQueryCancel";
  std::vector<SimPageEvent> events;
  std::map<int, std::vector<std::function<void(const SimPageEvent&)>>> listeners;
};

Store& GetStore() {
  static Store* store = new Store();  // never destroyed: renderer threads may outlive statics
  return *store;
}

// Returns the first app of the right type, or null, so callers must check before use.
SubProcessApp* FindApp(RendererProcess* process) {
  for (const auto& app : process->GetApps()) {
    if (auto* sub = dynamic_cast<SubProcessApp*>(app.get()))
      return sub;
  }
  return nullptr;
}

// Runs |fn| on the browser's renderer thread and waits for its result;
// |fallback| when the process is gone or the wait times out.
template <typename T>
T RunOnRenderer(int browser_id, std::function<T(RendererProcess*)> fn, T fallback, int timeout_ms) {
  std::shared_ptr<RendererProcess> process = RendererProcess::ForBrowser(browser_id);
  if (!process)
    return fallback;
  // Shared with the task, because a wait that times out returns while the task may still be
  // queued; the task then sets a value that nobody reads.
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> future = promise->get_future();
  if (!process->PostTask([promise, fn]() { promise->set_value(fn(RendererProcess::Current())); }))
    return fallback;
  // Given up before blocking, so that this wait is not what keeps the process object alive.
  process.reset();
  if (future.wait_for(std::chrono::milliseconds(timeout_ms)) != std::future_status::ready)
    return fallback;
  try {
    return future.get();
  } catch (const std::future_error&) {
    return fallback;  // the task was dropped with its process
  }
}

}  // namespace

SimValue SimValue::Null() {
  return SimValue();
}

// Like the other factories, sets the type and the one field that belongs to it; the rest keep
// their defaults.
SimValue SimValue::Bool(bool value) {
  SimValue v;
  v.type = VTYPE_BOOL;
  v.bool_value = value;
  return v;
}

SimValue SimValue::Int(int value) {
  SimValue v;
  v.type = VTYPE_INT;
  v.int_value = value;
  return v;
}

SimValue SimValue::Double(double value) {
  SimValue v;
  v.type = VTYPE_DOUBLE;
  v.double_value = value;
  return v;
}

SimValue SimValue::String(const std::string& value) {
  SimValue v;
  v.type = VTYPE_STRING;
  v.string_value = value;
  return v;
}

// Compares only the field that the type selects. Int(1) and Double(1.0) differ by type, doubles
// must match exactly, and types outside the four cases are equal by type alone.
bool SimValue::operator==(const SimValue& other) const {
  if (type != other.type)
    return false;
  switch (type) {
    case VTYPE_BOOL:
      return bool_value == other.bool_value;
    case VTYPE_INT:
      return int_value == other.int_value;
    case VTYPE_DOUBLE:
      return double_value == other.double_value;
    case VTYPE_STRING:
      return string_value == other.string_value;
    default:
      return true;
  }
}

SimQueryHandle::SimQueryHandle(int browser_id) : browser_id_(browser_id) {}

// Locked because the renderer thread writes these fields. The value means something only once
// called() is true.
long long SimQueryHandle::frame_id() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frame_id_;
}

bool SimQueryHandle::called() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return called_;
}

int SimQueryHandle::request_id() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return request_id_;
}

std::string SimQueryHandle::exception() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exception_;
}

// Returns a copy, since the renderer thread may add answers while the caller reads.
std::vector<SimQueryAnswer> SimQueryHandle::answers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

// The predicate is checked before sleeping, so a call that has already been made returns at once.
// SetCalled writes its fields under the same lock, so after true the frame id, request id and
// exception can all be read.
bool SimQueryHandle::WaitForCall(int timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return called_; });
}

// Counts all answers since the query was made: with 2 already in, waiting for 2 returns at once
// and the next one needs 3.
bool SimQueryHandle::WaitForAnswers(size_t count, int timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                      [this, count] { return answers_.size() >= count; });
}

// Also used when the call could not be made, with the reason in the exception text, so that
// waiters do not sit out their time-out.
void SimQueryHandle::SetCalled(long long frame_id, int request_id, const std::string& exception) {
  std::lock_guard<std::mutex> lock(mutex_);
  called_ = true;
  frame_id_ = frame_id;
  request_id_ = request_id;
  exception_ = exception;
  cv_.notify_all();
}

void SimQueryHandle::AddAnswer(const SimQueryAnswer& answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(answer);
  // Wakes all waiters, as they may be waiting for different counts.
  cv_.notify_all();
}

// Both names change under one lock. They apply to later uses of Call and Cancel that name no
// function themselves.
void SimQueryControl::SetRendererConfig(const std::string& query_function,
                                        const std::string& cancel_function) {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.query_function = query_function;
  store.cancel_function = cancel_function;
}

std::string SimQueryControl::RendererQueryFunction() {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.query_function;
}

std::string SimQueryControl::RendererCancelFunction() {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.cancel_function;
}

// Does not wait for the page and never returns null; failures are reported through the handle.
std::shared_ptr<SimQueryHandle> SimQueryControl::Call(int browser_id, const std::string& request,
                                                      bool persistent, long long frame_id,
                                                      const std::string& function) {
  auto handle = std::make_shared<SimQueryHandle>(browser_id);
  // Settled on the caller's thread, so a later SetRendererConfig does not change a call already
  // queued.
  const std::string name = function.empty() ? RendererQueryFunction() : function;
  std::shared_ptr<RendererProcess> process = RendererProcess::ForBrowser(browser_id);
  // The task and both callbacks share ownership of the handle, so answers have somewhere to go
  // even if the caller drops it.
  const bool posted = process && process->PostTask([handle, request, persistent, frame_id, name]() {
    RendererProcess* p = RendererProcess::Current();
    CefRefPtr<CefFrame> frame = frame_id == -1 ? p->GetMainFrame() : p->GetFrame(frame_id);
    if (!frame) {
      handle->SetCalled(-4, 0, "Error: no such frame");
      return;
    }
    // The raw pointer goes into a CefRefPtr before the temporary from GetContext is released, so
    // the context stays referenced throughout.
    CefRefPtr<V8ContextImpl> page = dynamic_cast<V8ContextImpl*>(p->GetContext(frame->GetIdentifier()).get());
    if (!page) {
      handle->SetCalled(frame->GetIdentifier(), 0, "Error: the frame has no document");
      return;
    }
    V8ContextImpl::QueryCall call;
    call.request = request;
    call.persistent = persistent;
    call.on_success = [handle](const CefString& response) {
      SimQueryAnswer answer;
      answer.success = true;
      answer.response = response.ToString();
      handle->AddAnswer(answer);
    };
    call.on_failure = [handle](int error_code, const CefString& error_message) {
      SimQueryAnswer answer;
      answer.error_code = error_code;
      answer.error_message = error_message.ToString();
      handle->AddAnswer(answer);
    };
    int request_id = 0;
    std::string exception;
    page->CallQuery(name, call, request_id, exception);
    // A call that threw reports request id 0, whatever CallQuery left there. It comes after
    // CallQuery, so an answer given during that call is in the handle before called() turns true.
    handle->SetCalled(frame->GetIdentifier(), exception.empty() ? request_id : 0, exception);
  });
  // No task will run, so the handle is completed here on the caller's thread.
  if (!posted)
    handle->SetCalled(-4, 0, "Error: no render process");
  return handle;
}

// The time-out applies to each of two waits, first for the query's own call and then for the
// renderer. With 1000 ms the whole can take about 2000 ms.
bool SimQueryControl::Cancel(const std::shared_ptr<SimQueryHandle>& query,
                             const std::string& function, int timeout_ms) {
  if (!query || !query->WaitForCall(timeout_ms))
    return false;
  const std::string name = function.empty() ? RendererCancelFunction() : function;
  const long long frame_id = query->frame_id();
  const int request_id = query->request_id();
  return RunOnRenderer<bool>(
      query->browser_id(),
      [name, frame_id, request_id](RendererProcess* p) {
        CefRefPtr<V8ContextImpl> page = dynamic_cast<V8ContextImpl*>(p->GetContext(frame_id).get());
        if (!page)
          return false;
        bool result = false;
        std::string exception;
        // True only if CallCancel returns true and also sets the result; the exception text is
        // dropped.
        return page->CallCancel(name, request_id, result, exception) && result;
      },
      false, timeout_ms);
}

// Tells two cases apart: 0 when the process answered but has no app or router, or nothing pending,
// and -1 when there is no process or no reply in time.
int SimQueryControl::PendingCount(int browser_id, int timeout_ms) {
  return RunOnRenderer<int>(
      browser_id,
      [](RendererProcess* p) {
        SubProcessApp* app = FindApp(p);
        if (!app || !app->router())
          return 0;
        return app->router()->GetPendingCount(p->GetBrowser(), nullptr);
      },
      -1, timeout_ms);
}

std::vector<SimPageEvent> SimQueryControl::Events(int browser_id) {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  std::vector<SimPageEvent> result;
  for (const auto& event : store.events) {
    if (event.browser_id == browser_id)
      result.push_back(event);
  }
  return result;
}

// Recounts on each wake, from the last Reset on. With events recorded for browsers 1, 2 and 1, a
// wait for 2 events of browser 1 succeeds and a wait for 3 goes on.
bool SimQueryControl::WaitForEvents(int browser_id, size_t count, int timeout_ms) {
  Store& store = GetStore();
  std::unique_lock<std::mutex> lock(store.mutex);
  return store.cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    size_t n = 0;
    for (const auto& event : store.events)
      n += event.browser_id == browser_id ? 1 : 0;
    return n >= count;
  });
}

// Events recorded earlier are not replayed. The listener runs on the thread that calls RecordEvent
// and stays until Reset.
void SimQueryControl::AddEventListener(int browser_id,
                                       std::function<void(const SimPageEvent&)> listener) {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.listeners[browser_id].push_back(std::move(listener));
}

// True means only that the task was posted; if the process has no SubProcessApp, the task does
// nothing.
bool SimQueryControl::SendCommand(int browser_id, const std::string& command,
                                  const std::vector<SimValue>& values) {
  std::shared_ptr<RendererProcess> process = RendererProcess::ForBrowser(browser_id);
  if (!process)
    return false;
  return process->PostTask([command, values]() {
    RendererProcess* p = RendererProcess::Current();
    if (SubProcessApp* app = FindApp(p))
      app->SendCommand(p->GetBrowser(), command, values);
  });
}

// Leaves the function names as they are. A RecordEvent already under way works on its own copy of
// the listeners, so it may still run them and add its event afterwards.
void SimQueryControl::Reset() {
  Store& store = GetStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.events.clear();
  store.listeners.clear();
}

void SimQueryControl::RecordEvent(const SimPageEvent& event) {
  Store& store = GetStore();
  std::vector<std::function<void(const SimPageEvent&)>> listeners;
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    // Only a document has listeners.
    auto it = store.listeners.find(event.browser_id);
    // Copied so that they can run without the lock; the mutex is not recursive, and a listener
    // that called Events while it was held would deadlock. An undelivered event skips the
    // listeners but is still recorded below.
    if (event.delivered && it != store.listeners.end())
      listeners = it->second;
  }
  // The page's listeners run first: once a waiter sees the event received,
  // they are done with it (and with what they captured).
  for (const auto& listener : listeners)
    listener(event);
  std::lock_guard<std::mutex> lock(store.mutex);
  store.events.push_back(event);
  store.cv.notify_all();
}

}  // namespace cefsim
