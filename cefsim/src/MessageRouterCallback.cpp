#include "MessageRouterCallback.h"

#include "MessageRouterBrowserSide.h"
#include "RouterTask.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

MessageRouterCallback::MessageRouterCallback(CefRefPtr<MessageRouterBrowserSide> router,
                                             int browser_id,
                                             int64 query_id,
                                             bool persistent)
    : router_(router), browser_id_(browser_id), query_id_(query_id), persistent_(persistent) {}

MessageRouterCallback::~MessageRouterCallback() = default;

void MessageRouterCallback::Success(const CefString& response) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<MessageRouterCallback> self(this);
    RouterTask::Post(TID_UI, [self, response]() { self->Success(response); });
    return;
  }
  if (!router_)
    return;
  CefRefPtr<MessageRouterBrowserSide> router = router_;
  const int browser_id = browser_id_;
  const int64 query_id = query_id_;
  RouterTask::Post(TID_UI, [router, browser_id, query_id, response]() {
    router->OnCallbackSuccess(browser_id, query_id, response);
  });
  // A non-persistent query takes a single answer.
  if (!persistent_)
    router_ = nullptr;
}

void MessageRouterCallback::Failure(int error_code, const CefString& error_message) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<MessageRouterCallback> self(this);
    RouterTask::Post(TID_UI, [self, error_code, error_message]() {
      self->Failure(error_code, error_message);
    });
    return;
  }
  if (!router_)
    return;
  CefRefPtr<MessageRouterBrowserSide> router = router_;
  const int browser_id = browser_id_;
  const int64 query_id = query_id_;
  RouterTask::Post(TID_UI, [router, browser_id, query_id, error_code, error_message]() {
    router->OnCallbackFailure(browser_id, query_id, error_code, error_message);
  });
  // A failure ends every query, persistent ones included.
  router_ = nullptr;
}

void MessageRouterCallback::Detach() {
  CEF_REQUIRE_UI_THREAD();
  router_ = nullptr;
}

}  // namespace cefsim
