/*
 * Matches the queries of page script with the answers that come back from the browser process. A
 * query made through an installed function goes to Query(), which stores its callbacks under
 * browser, context and request id and then sends a message. The answer arrives in
 * OnProcessMessageReceived(), which posts a task that finds the stored entry and runs its callback
 * inside the page's context. Cancelling a request or releasing its context drops the entries
 * first, so an answer that comes late finds nothing and is ignored. The maps have no lock; the CEF
 * entry points check that they run on the renderer thread.
 */
#include "MessageRouterRendererSide.h"

#include <cstdio>

#include "RendererProcess.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// Queues the function on the render process of the calling thread. On a thread that has no current
// process, Current() is null and the function is dropped.
void PostToRenderer(std::function<void()> fn) {
  if (RendererProcess* process = RendererProcess::Current())
    process->PostTask(std::move(fn));
}

}  // namespace

// The message names come from the function names, so "cefQuery" gives "cefQueryMsg". Members are
// initialized in declaration order, so the function names must stay declared before the message
// names.
MessageRouterRendererSide::MessageRouterRendererSide(const CefMessageRouterConfig& config)
    : query_function_(config.js_query_function.ToString()),
      cancel_function_(config.js_cancel_function.ToString()),
      query_message_name_(query_function_ + "Msg"),
      cancel_message_name_(cancel_function_ + "Msg"),
      self_token_(std::make_shared<MessageRouterRendererSide*>(this)) {}

// Nulls the router pointer inside the token. An installed function that has already locked the
// token then reads null, and later ones fail to lock it, so both report that the router is gone.
MessageRouterRendererSide::~MessageRouterRendererSide() {
  *self_token_ = nullptr;
}

// Counts stored requests. A null browser matches every browser and a null context matches every
// context.
int MessageRouterRendererSide::GetPendingCount(CefRefPtr<CefBrowser> browser,
                                               CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  int context_id = 0;
  if (context) {
    context_id = IdForContext(context, false, false);
    // An unknown context has made no stored request. Without this return its id 0 would act as the
    // wildcard in the loop below and count the requests of all contexts.
    if (context_id == 0)
      return 0;
  }
  int count = 0;
  for (const auto& per_browser : requests_) {
    if (browser && per_browser.first != browser->GetIdentifier())
      continue;
    for (const auto& request : per_browser.second) {
      if (context_id == 0 || request.first.first == context_id)
        ++count;
    }
  }
  return count;
}

// Installs both functions but gives the context no id yet; that happens on its first call. A
// context that made no call therefore has nothing to cancel on release.
void MessageRouterRendererSide::OnContextCreated(CefRefPtr<CefBrowser> /*browser*/,
                                                 CefRefPtr<CefFrame> /*frame*/,
                                                 CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  // Installing functions needs the V8ContextImpl interface. A null context also ends up in the
  // error branch.
  CefRefPtr<V8ContextImpl> page = dynamic_cast<V8ContextImpl*>(context.get());
  if (!page) {
    std::fprintf(stderr, "cefsim: router given a context of another kind; no functions installed\n");
    return;
  }
  // Weak, so a function that stays behind in a page does not keep the token alive after the router
  // is gone.
  std::weak_ptr<MessageRouterRendererSide*> token = self_token_;
  // A raw pointer, because the functions are installed in this very context; a counted reference
  // would make the context hold itself alive.
  V8ContextImpl* raw = page.get();
  page->InstallQueryFunction(
      query_function_, [token, raw](const V8ContextImpl::QueryCall& call, std::string& exception) {
        auto alive = token.lock();
        if (!alive || !*alive) {
          exception = "Error: the message router is gone";
          return 0;
        }
        return (*alive)->Query(raw, call, exception);
      });
  page->InstallCancelFunction(cancel_function_,
                              [token, raw](int request_id, std::string& exception) {
                                auto alive = token.lock();
                                if (!alive || !*alive) {
                                  exception = "Error: the message router is gone";
                                  return false;
                                }
                                return (*alive)->Cancel(raw, request_id);
                              });
}

// Removes the context's id first, then cancels all its requests: request id 0 means the whole
// context. No failure callback runs for them.
void MessageRouterRendererSide::OnContextReleased(CefRefPtr<CefBrowser> browser,
                                                  CefRefPtr<CefFrame> /*frame*/,
                                                  CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  const int context_id = IdForContext(context, false, true);
  if (context_id != 0)
    SendCancel(browser, context_id, 0);
}

// Takes answers to queries. True means the message was an answer, even a malformed one; false
// leaves it for others. The argument list holds context id, request id and success flag, then
// either the response or an error code with its message.
bool MessageRouterRendererSide::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                                         CefProcessId /*source_process*/,
                                                         CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (!browser || !message || message->GetName().ToString() != query_message_name_)
    return false;
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  if (!args || args->GetSize() < 4) {
    std::fprintf(stderr, "cefsim: malformed %s answer ignored\n", query_message_name_.c_str());
    return true;
  }
  const int browser_id = browser->GetIdentifier();
  const int context_id = args->GetInt(0);
  const int request_id = args->GetInt(1);
  // The posted task holds this reference, so the router is still there when the task runs.
  CefRefPtr<MessageRouterRendererSide> self(this);
  if (args->GetBool(2)) {
    const CefString response = args->GetString(3);
    PostToRenderer([self, browser_id, context_id, request_id, response]() {
      self->ExecuteSuccess(browser_id, context_id, request_id, response);
    });
  } else {
    const int error_code = args->GetInt(3);
    const CefString error_message = args->GetString(4);
    PostToRenderer([self, browser_id, context_id, request_id, error_code, error_message]() {
      self->ExecuteFailure(browser_id, context_id, request_id, error_code, error_message);
    });
  }
  return true;
}

// Stores the request and sends it to the browser process. It returns the request id, which the
// page can later pass to the cancel function, or 0 with an exception text when the context has
// lost its browser or frame.
int MessageRouterRendererSide::Query(CefRefPtr<V8ContextImpl> context,
                                     const V8ContextImpl::QueryCall& call,
                                     std::string& exception) {
  CefRefPtr<CefBrowser> browser = context->GetBrowser();
  CefRefPtr<CefFrame> frame = context->GetFrame();
  if (!browser || !frame) {
    exception = "Error: the context is no longer valid";
    return 0;
  }
  const int context_id = IdForContext(context.get(), true, false);
  const int64 frame_id = frame->GetIdentifier();
  const bool is_main_frame = frame->IsMain();

  int request_id = ++last_request_id_;
  // SendCancel() reads request id 0 as the whole context, and Query() returns 0 for failure, so no
  // request may own it.
  if (request_id == 0)  // 0 is reserved
    request_id = ++last_request_id_;

  // Stored before the message is sent, so that the entry exists by the time an answer arrives.
  RequestInfo& info = requests_[browser->GetIdentifier()][std::make_pair(context_id, request_id)];
  info.persistent = call.persistent;
  info.on_success = call.on_success;
  info.on_failure = call.on_failure;

  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_name_);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // List integers have 32 bits, so the 64-bit frame id travels in two halves. The id 4294967298,
  // for example, is sent as low 2 and high 1.
  args->SetInt(0, CefInt64GetLow(frame_id));
  args->SetInt(1, CefInt64GetHigh(frame_id));
  args->SetBool(2, is_main_frame);
  args->SetInt(3, context_id);
  args->SetInt(4, request_id);
  args->SetString(5, call.request);
  args->SetBool(6, call.persistent);
  browser->SendProcessMessage(PID_BROWSER, message);
  return request_id;
}

// Refuses id 0, which SendCancel() would take as an order to cancel everything in the context. The
// context id limits the search, so a page cannot cancel a request of another context.
bool MessageRouterRendererSide::Cancel(CefRefPtr<V8ContextImpl> context, int request_id) {
  if (request_id == 0)
    return false;
  CefRefPtr<CefBrowser> browser = context->GetBrowser();
  if (!browser)
    return false;
  const int context_id = IdForContext(context.get(), true, false);
  return SendCancel(browser, context_id, request_id);
}

// Erases matching entries and sends one message, however many there were. With entries (3,1),
// (3,2) and (4,1), a call with context 3 and request 0 erases the first two and sends 3 and 0.
// Nothing is sent when nothing matched.
bool MessageRouterRendererSide::SendCancel(CefRefPtr<CefBrowser> browser, int context_id,
                                           int request_id) {
  auto b = requests_.find(browser->GetIdentifier());
  if (b == requests_.end())
    return false;
  int canceled = 0;
  for (auto it = b->second.begin(); it != b->second.end();) {
    if (it->first.first == context_id && (request_id == 0 || it->first.second == request_id)) {
      // erase() returns the next entry, so the loop must not advance again.
      it = b->second.erase(it);
      ++canceled;
    } else {
      ++it;
    }
  }
  if (b->second.empty())
    requests_.erase(b);
  if (canceled == 0)
    return false;
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(cancel_message_name_);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetInt(0, context_id);
  args->SetInt(1, request_id);
  browser->SendProcessMessage(PID_BROWSER, message);
  return true;
}

// Copies the entry out, so the caller can run its callback after the entry is gone. |out| is left
// untouched when the request is unknown.
bool MessageRouterRendererSide::FindRequest(int browser_id, int context_id, int request_id,
                                            bool remove, RequestInfo* out) {
  auto b = requests_.find(browser_id);
  if (b == requests_.end())
    return false;
  auto it = b->second.find(std::make_pair(context_id, request_id));
  if (it == b->second.end())
    return false;
  *out = it->second;
  if (remove) {
    b->second.erase(it);
    // A browser without requests keeps no empty map behind.
    if (b->second.empty())
      requests_.erase(b);
  }
  return true;
}

// Does nothing when the context has been released or is no longer valid, so the callback is
// silently dropped.
void MessageRouterRendererSide::RunInPage(int context_id, const std::function<void()>& fn) {
  auto c = contexts_.find(context_id);
  if (c == contexts_.end())
    return;
  CefRefPtr<V8ContextImpl> page = dynamic_cast<V8ContextImpl*>(c->second.get());
  if (page && page->IsValid())
    page->RunInContext(fn);
}

// A persistent request keeps its entry, so each further answer calls on_success again until a
// failure or a cancel ends it. A request that was cancelled meanwhile is not found and is ignored.
void MessageRouterRendererSide::ExecuteSuccess(int browser_id, int context_id, int request_id,
                                               const CefString& response) {
  RequestInfo request;
  if (!FindRequest(browser_id, context_id, request_id, false, &request))
    return;
  // A non-persistent request is over before its callback runs.
  if (!request.persistent)
    FindRequest(browser_id, context_id, request_id, true, &request);
  if (request.on_success)
    RunInPage(context_id, [&]() { request.on_success(response); });
}

// A failure ends persistent requests too, so the entry is removed in the first lookup. The
// callback runs from the copy and may start new queries.
void MessageRouterRendererSide::ExecuteFailure(int browser_id, int context_id, int request_id,
                                               int error_code, const CefString& error_message) {
  RequestInfo request;
  if (!FindRequest(browser_id, context_id, request_id, true, &request))
    return;
  if (request.on_failure)
    RunInPage(context_id, [&]() { request.on_failure(error_code, error_message); });
}

// Searches with IsSame() instead of comparing pointers, so another object for the same context
// gets the same id. With |remove| the old id is still returned, which lets OnContextReleased()
// cancel the requests filed under it.
int MessageRouterRendererSide::IdForContext(CefRefPtr<CefV8Context> context, bool create,
                                            bool remove) {
  for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
    if (it->second->IsSame(context)) {
      const int id = it->first;
      if (remove)
        contexts_.erase(it);
      return id;
    }
  }
  if (!create)
    return 0;
  // Id 0 stands for "unknown" here and for "any context" in GetPendingCount(), so it is skipped.
  int id = ++last_context_id_;
  if (id == 0)
    id = ++last_context_id_;
  contexts_[id] = context;
  return id;
}

}  // namespace cefsim

// Returns null if either function name is empty.
CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(
    const CefMessageRouterConfig& config) {
  if (config.js_query_function.empty() || config.js_cancel_function.empty())
    return nullptr;
  return new cefsim::MessageRouterRendererSide(config);
}
