// The renderer half of the message router, on the render process's thread.
// It installs the query and cancel functions in every context it is told of,
// keeps the page's pending requests with their callbacks, and runs those
// callbacks when the browser half answers.
#ifndef CEFSIM_SRC_MESSAGEROUTERRENDERERSIDE_H_
#define CEFSIM_SRC_MESSAGEROUTERRENDERERSIDE_H_

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "V8ContextImpl.h"
#include "include/wrapper/cef_message_router.h"
#include "SimLiveCounter.h"

namespace cefsim {

class MessageRouterRendererSide : public CefMessageRouterRendererSide {
 public:
  explicit MessageRouterRendererSide(const CefMessageRouterConfig& config);

  int GetPendingCount(CefRefPtr<CefBrowser> browser, CefRefPtr<CefV8Context> context) override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  ~MessageRouterRendererSide() override;

  struct RequestInfo {
    bool persistent = false;
    std::function<void(const CefString&)> on_success;
    std::function<void(int, const CefString&)> on_failure;
  };
  // browser id -> (context id, request id) -> request
  typedef std::map<std::pair<int, int>, RequestInfo> RequestMap;

  // The page's calls of the two window functions.
  int Query(CefRefPtr<V8ContextImpl> context, const V8ContextImpl::QueryCall& call,
            std::string& exception);
  bool Cancel(CefRefPtr<V8ContextImpl> context, int request_id);

  // Forgets one request (or, with request id 0, all of the context) and tells
  // the browser half when there was any.
  bool SendCancel(CefRefPtr<CefBrowser> browser, int context_id, int request_id);
  void ExecuteSuccess(int browser_id, int context_id, int request_id, const CefString& response);
  void ExecuteFailure(int browser_id, int context_id, int request_id, int error_code,
                      const CefString& error_message);
  // The request's entry; with |remove| it is forgotten as well. False when
  // unknown.
  bool FindRequest(int browser_id, int context_id, int request_id, bool remove, RequestInfo* out);
  // Runs |fn| inside the page's context when that is still alive.
  void RunInPage(int context_id, const std::function<void()>& fn);

  // 0 when unknown and |create| is false.
  int IdForContext(CefRefPtr<CefV8Context> context, bool create, bool remove);

  const std::string query_function_;
  const std::string cancel_function_;
  const std::string query_message_name_;
  const std::string cancel_message_name_;

  // Renderer thread only.
  std::map<int, RequestMap> requests_;
  std::map<int, CefRefPtr<CefV8Context>> contexts_;
  int last_context_id_ = 0;
  int last_request_id_ = 0;
  // Lets the functions installed in contexts outlive this router safely:
  // they hold this token, not the router.
  std::shared_ptr<MessageRouterRendererSide*> self_token_;
  SimLive<SimLiveKind::kRouter> live_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_MESSAGEROUTERRENDERERSIDE_H_
