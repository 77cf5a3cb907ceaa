/*
 * Hands each query a page sends by process message to the first registered handler that accepts
 * it, and sends the answer back to the renderer. OnProcessMessageReceived sorts messages by name:
 * OnQueryMessage offers the query around and stores an entry in queries_, OnCancelMessage removes
 * entries. Answers arrive through OnCallbackSuccess and OnCallbackFailure, which look the entry up
 * by browser id and query id, so an answer to a query that is already gone is dropped. The cancel
 * routes meet in CancelMatching, which takes entries out of the map before a handler hears of it.
 * Handlers are held as raw pointers and must stay alive while registered.
 */
#include "MessageRouterBrowserSide.h"

#include <cstdint>
#include <cstdio>

#include "MessageRouterCallback.h"
#include "BrowserTask.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

const int kCanceledErrorCode = -1;
const char kCanceledErrorMessage[] = "The query has been canceled";

// Rebuilds a 64-bit frame id from two 32-bit message arguments. Low 5 and high 1 give 4294967301;
// low -4 and high -1 give -4. The casts to uint32_t matter: a negative low half would otherwise be
// sign-extended and overwrite the high half with ones.
int64 FrameIdFrom(int low, int high) {
  const uint64_t value = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                         static_cast<uint32_t>(low);
  return static_cast<int64>(value);
}

}  // namespace

MessageRouterBrowserSide::MessageRouterBrowserSide(const CefMessageRouterConfig& config)
    : config_(config),
      query_message_name_(config.js_query_function.ToString() + "Msg"),
      cancel_message_name_(config.js_cancel_function.ToString() + "Msg") {}

MessageRouterBrowserSide::~MessageRouterBrowserSide() = default;

bool MessageRouterBrowserSide::AddHandler(Handler* handler, bool first) {
  CEF_REQUIRE_UI_THREAD();
  // A null or already registered handler is refused, so one handler is never asked twice about the
  // same query.
  if (!handler || handlers_.count(handler))
    return false;
  // As in CEF, |first| is only a position hint for the ordered set: handlers
  // are consulted in pointer order whatever it says.
  handlers_.insert(first ? handlers_.begin() : handlers_.end(), handler);
  return true;
}

bool MessageRouterBrowserSide::RemoveHandler(Handler* handler) {
  CEF_REQUIRE_UI_THREAD();
  if (handlers_.erase(handler) == 0)
    return false;
  // The handler has left the set by now, so it gets no new queries while its old ones are
  // cancelled. On the UI thread this runs to the end before returning, with one OnQueryCanceled
  // call for each query the handler still owned.
  CancelPendingFor(nullptr, handler, true);
  return true;
}

void MessageRouterBrowserSide::CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) {
  CancelPendingFor(browser, handler, true);
}

// Null arguments widen the count: no browser means all browsers, no handler means all handlers. A
// query is counted from the moment its handler accepted it, so one still being offered in
// OnQueryMessage is not included.
int MessageRouterBrowserSide::GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) {
  CEF_REQUIRE_UI_THREAD();
  int count = 0;
  for (const auto& per_browser : queries_) {
    if (browser && per_browser.first != browser->GetIdentifier())
      continue;
    for (const auto& query : per_browser.second) {
      if (!handler || query.second.handler == handler)
        ++count;
    }
  }
  return count;
}

void MessageRouterBrowserSide::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CancelPendingFor(browser, nullptr, false);
}

void MessageRouterBrowserSide::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) {
  CancelPendingFor(browser, nullptr, false);
}

void MessageRouterBrowserSide::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                              CefRefPtr<CefFrame> frame) {
  // Sub-frame navigations release their own context in the renderer, which
  // cancels that context's requests from there.
  if (!frame || !frame->IsMain())
    return;
  // Every main-frame navigation asks; mostly nothing is pending.
  if (CefCurrentlyOn(TID_UI) && queries_.empty())
    return;
  CancelPendingFor(browser, nullptr, false);
}

// Returns true for either of the router's two message names, even when the arguments turn out
// malformed, so the caller treats the message as handled. Other names return false and are left to
// the caller.
bool MessageRouterBrowserSide::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                                        CefProcessId /*source_process*/,
                                                        CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();
  if (!browser || !message)
    return false;
  const std::string name = message->GetName().ToString();
  if (name == query_message_name_) {
    OnQueryMessage(browser, message->GetArgumentList());
    return true;
  }
  if (name == cancel_message_name_) {
    OnCancelMessage(browser, message->GetArgumentList());
    return true;
  }
  return false;
}

void MessageRouterBrowserSide::OnQueryMessage(CefRefPtr<CefBrowser> browser,
                                              CefRefPtr<CefListValue> args) {
  if (!args || args->GetSize() != 7) {
    std::fprintf(stderr, "cefsim: malformed %s message ignored\n", query_message_name_.c_str());
    return;
  }
  const int64 frame_id = FrameIdFrom(args->GetInt(0), args->GetInt(1));
  const bool is_main_frame = args->GetBool(2);
  const int context_id = args->GetInt(3);
  const int request_id = args->GetInt(4);
  const CefString request = args->GetString(5);
  const bool persistent = args->GetBool(6);

  // With nobody to ask, the page still gets a failure; otherwise its request would stay pending in
  // the renderer.
  if (handlers_.empty()) {
    SendQueryFailure(browser, context_id, request_id, kCanceledErrorCode, kCanceledErrorMessage);
    return;
  }

  const int browser_id = browser->GetIdentifier();
  // Ids start at 1 and are counted across all browsers of this router, so a query id is not reused
  // for a second browser. An id is used up even when every handler declines.
  const int64 query_id = ++last_query_id_;
  CefRefPtr<CefFrame> frame = is_main_frame ? browser->GetMainFrame() : browser->GetFrame(frame_id);
  CefRefPtr<MessageRouterCallback> callback =
      new MessageRouterCallback(this, browser_id, query_id, persistent);

  // A handler may add or remove handlers from inside OnQuery: iterate a copy.
  const std::set<Handler*> handlers = handlers_;
  Handler* owner = nullptr;
  for (Handler* handler : handlers) {
    if (handler->OnQuery(browser, frame, query_id, request, persistent, callback.get())) {
      owner = handler;
      break;
    }
  }

  // A handler that declined may still have kept the callback. Detaching it makes a late answer do
  // nothing, since the page is told of the failure right here.
  if (!owner) {
    callback->Detach();
    SendQueryFailure(browser, context_id, request_id, kCanceledErrorCode, kCanceledErrorMessage);
    return;
  }

  // The entry is stored only after OnQuery has returned. A handler that answers from inside
  // OnQuery still finds it, because the callback delivers its answer in a later UI task.
  QueryInfo& info = queries_[browser_id][query_id];
  info.browser = browser;
  info.frame_id = frame_id;
  info.is_main_frame = is_main_frame;
  info.context_id = context_id;
  info.request_id = request_id;
  info.persistent = persistent;
  info.callback = callback;
  info.handler = owner;
}

void MessageRouterBrowserSide::OnCancelMessage(CefRefPtr<CefBrowser> browser,
                                               CefRefPtr<CefListValue> args) {
  if (!args || args->GetSize() != 2) {
    std::fprintf(stderr, "cefsim: malformed %s message ignored\n", cancel_message_name_.c_str());
    return;
  }
  // The browser half matches on the page's own context and request ids here, not on query_id,
  // which the page is never sent. Request id 0 stands for the whole context: (3, 0) cancels all
  // requests of context 3, while (3, 7) cancels only request 7.
  const int context_id = args->GetInt(0);
  const int request_id = args->GetInt(1);
  // The page has already forgotten these requests: nothing is sent back.
  CancelMatching(browser->GetIdentifier(),
                 [context_id, request_id](const QueryInfo& info) {
                   return info.context_id == context_id &&
                          (request_id == 0 || info.request_id == request_id);
                 },
                 false);
}

void MessageRouterBrowserSide::CancelPendingFor(const CefRefPtr<CefBrowser>& browser,
                                                Handler* handler,
                                                bool notify_renderer) {
  if (!CefCurrentlyOn(TID_UI)) {
    // The reference keeps the router alive until the posted task has run.
    CefRefPtr<MessageRouterBrowserSide> self(this);
    BrowserTask::Post(TID_UI, [self, browser, handler, notify_renderer]() {
      self->CancelPendingFor(browser, handler, notify_renderer);
    });
    return;
  }
  // Id 0 means every browser to CancelMatching.
  const int browser_id = browser ? browser->GetIdentifier() : 0;
  CancelMatching(browser_id,
                 [handler](const QueryInfo& info) { return !handler || info.handler == handler; },
                 notify_renderer);
}

void MessageRouterBrowserSide::CancelMatching(int browser_id,
                                              const QueryFilter& filter,
                                              bool notify_renderer) {
  CEF_REQUIRE_UI_THREAD();
  // Every main-frame navigation asks; mostly nothing is pending.
  if (queries_.empty())
    return;
  // Collect first: a handler's OnQueryCanceled may call back into the router.
  std::vector<std::pair<int64, QueryInfo>> canceled;
  for (auto b = queries_.begin(); b != queries_.end();) {
    if (browser_id != 0 && b->first != browser_id) {
      ++b;
      continue;
    }
    for (auto q = b->second.begin(); q != b->second.end();) {
      if (filter(q->second)) {
        canceled.emplace_back(q->first, q->second);
        // erase() returns the next entry, so the loop advances without touching the removed one.
        // The copy in |canceled| keeps the browser and callback references alive for CancelQuery.
        q = b->second.erase(q);
      } else {
        ++q;
      }
    }
    // No empty inner map is left behind; the queries_.empty() shortcuts depend on this.
    if (b->second.empty())
      b = queries_.erase(b);
    else
      ++b;
  }
  for (auto& query : canceled)
    CancelQuery(query.first, query.second, notify_renderer);
}

// Runs after the entry has left the map, so if the handler answers from inside OnQueryCanceled,
// the lookup finds nothing and the page gets no second reply. The frame is looked up afresh by id,
// since the entry stores no frame object.
void MessageRouterBrowserSide::CancelQuery(int64 query_id, QueryInfo& info, bool notify_renderer) {
  if (notify_renderer) {
    SendQueryFailure(info.browser, info.context_id, info.request_id, kCanceledErrorCode,
                     kCanceledErrorMessage);
  }
  CefRefPtr<CefFrame> frame =
      info.is_main_frame ? info.browser->GetMainFrame() : info.browser->GetFrame(info.frame_id);
  info.handler->OnQueryCanceled(info.browser, frame, query_id);
  info.callback->Detach();
}

// Copies the entry to |out| before any erase, so the caller can go on using it after it is
// forgotten. |out| is left untouched when the result is false.
bool MessageRouterBrowserSide::FindQuery(int browser_id, int64 query_id, bool remove,
                                         QueryInfo* out) {
  auto b = queries_.find(browser_id);
  if (b == queries_.end())
    return false;
  auto q = b->second.find(query_id);
  if (q == b->second.end())
    return false;
  *out = q->second;
  if (remove) {
    b->second.erase(q);
    if (b->second.empty())
      queries_.erase(b);
  }
  return true;
}

void MessageRouterBrowserSide::OnCallbackSuccess(int browser_id, int64 query_id,
                                                 const CefString& response) {
  CEF_REQUIRE_UI_THREAD();
  QueryInfo info;
  if (!FindQuery(browser_id, query_id, false, &info))
    return;
  SendQuerySuccess(info, response);
  // A persistent query keeps its entry, so Success may be delivered many times for one request.
  // Any other query ends with its first success.
  if (!info.persistent) {
    info.callback->Detach();
    FindQuery(browser_id, query_id, true, &info);
  }
}

void MessageRouterBrowserSide::OnCallbackFailure(int browser_id, int64 query_id, int error_code,
                                                 const CefString& error_message) {
  CEF_REQUIRE_UI_THREAD();
  QueryInfo info;
  // A failure ends the query whether or not it is persistent, hence the removal during the lookup.
  if (!FindQuery(browser_id, query_id, true, &info))
    return;
  SendQueryFailure(info.browser, info.context_id, info.request_id, error_code, error_message);
  info.callback->Detach();
}

// Replies reuse the query message's name. The bool at index 2 tells the renderer how to read the
// rest: true is followed by the response, false by an error code and a message, as
// SendQueryFailure writes them.
void MessageRouterBrowserSide::SendQuerySuccess(const QueryInfo& info, const CefString& response) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_name_);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetInt(0, info.context_id);
  args->SetInt(1, info.request_id);
  args->SetBool(2, true);
  args->SetString(3, response);
  info.browser->SendProcessMessage(PID_RENDERER, message);
}

void MessageRouterBrowserSide::SendQueryFailure(CefRefPtr<CefBrowser> browser, int context_id,
                                                int request_id, int error_code,
                                                const CefString& error_message) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_name_);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetInt(0, context_id);
  args->SetInt(1, request_id);
  args->SetBool(2, false);
  args->SetInt(3, error_code);
  args->SetString(4, error_message);
  browser->SendProcessMessage(PID_RENDERER, message);
}

}  // namespace cefsim

// Returns null when either function name is empty, so callers must check the result. The message
// names are built from these names.
CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(
    const CefMessageRouterConfig& config) {
  if (config.js_query_function.empty() || config.js_cancel_function.empty())
    return nullptr;
  return new cefsim::MessageRouterBrowserSide(config);
}
