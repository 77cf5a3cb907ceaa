/*
 * Carries a handler's answer to the router through UI-thread tasks, and lets go of the router once
 * the final answer is queued or the query is detached.
 */
#include "MessageRouterCallback.h"

#include "MessageRouterBrowserSide.h"
#include "BrowserTask.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

MessageRouterCallback::MessageRouterCallback(CefRefPtr<MessageRouterBrowserSide> router,
                                             int browser_id,
                                             int64 query_id,
                                             bool persistent)
    : router_(router), browser_id_(browser_id), query_id_(query_id), persistent_(persistent) {}

MessageRouterCallback::~MessageRouterCallback() = default;

void MessageRouterCallback::Success(const CefString& response) {
  // A non-persistent query takes a single answer.
  Answer([response](MessageRouterBrowserSide& router, int browser_id, int64 query_id) {
    router.OnCallbackSuccess(browser_id, query_id, response);
  }, !persistent_);
}

void MessageRouterCallback::Failure(int error_code, const CefString& error_message) {
  // A failure ends every query, persistent ones included.
  Answer([error_code, error_message](MessageRouterBrowserSide& router, int browser_id, int64 query_id) {
    router.OnCallbackFailure(browser_id, query_id, error_code, error_message);
  }, true);
}

void MessageRouterCallback::Answer(Delivery deliver, bool ends) {
  if (!CefCurrentlyOn(TID_UI)) {
    // Keeps this callback alive until the task runs, even if the handler drops its own reference.
    CefRefPtr<MessageRouterCallback> self(this);
    BrowserTask::Post(TID_UI, [self, deliver, ends]() { self->Answer(deliver, ends); });
    return;
  }
  // Null means already finished: a second Success on a non-persistent query stops here.
  if (!router_)
    return;
  CefRefPtr<MessageRouterBrowserSide> router = router_;
  const int browser_id = browser_id_;
  const int64 query_id = query_id_;
  // Posted even when already on UI, so an answer given inside OnQuery arrives after the router has
  // recorded the query. The task holds its own router reference, since router_ may be cleared
  // before it runs.
  BrowserTask::Post(TID_UI, [router, browser_id, query_id, deliver]() {
    deliver(*router, browser_id, query_id);
  });
  if (ends)
    router_ = nullptr;
}

void MessageRouterCallback::Detach() {
  CEF_REQUIRE_UI_THREAD();
  router_ = nullptr;
}

}  // namespace cefsim
