// The browser half of the message router. All state lives on CEF's UI thread;
// calls that CEF allows from other threads re-post themselves there. It talks
// to the renderer only through CefBrowser::SendProcessMessage.
#ifndef CEFSIM_SRC_MESSAGEROUTERBROWSERSIDE_H_
#define CEFSIM_SRC_MESSAGEROUTERBROWSERSIDE_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "include/wrapper/cef_message_router.h"
#include "SimLiveCounter.h"

namespace cefsim {

class MessageRouterCallback;

class MessageRouterBrowserSide : public CefMessageRouterBrowserSide {
 public:
  explicit MessageRouterBrowserSide(const CefMessageRouterConfig& config);

  bool AddHandler(Handler* handler, bool first) override;
  bool RemoveHandler(Handler* handler) override;
  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override;
  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // UI thread, posted by MessageRouterCallback.
  void OnCallbackSuccess(int browser_id, int64 query_id, const CefString& response);
  void OnCallbackFailure(int browser_id, int64 query_id, int error_code,
                         const CefString& error_message);

 private:
  ~MessageRouterBrowserSide() override;

  struct QueryInfo {
    CefRefPtr<CefBrowser> browser;
    int64 frame_id = 0;
    bool is_main_frame = false;
    int context_id = 0;
    int request_id = 0;
    bool persistent = false;
    CefRefPtr<MessageRouterCallback> callback;
    Handler* handler = nullptr;
  };
  // browser id -> query id -> query; std::map keeps CEF's cancel order.
  typedef std::map<int64, QueryInfo> QueryMap;
  typedef std::map<int, QueryMap> BrowserQueryMap;
  typedef std::function<bool(const QueryInfo&)> QueryFilter;

  void OnQueryMessage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> args);
  void OnCancelMessage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> args);

  // Posts itself to UI when called elsewhere. Cancels every query of
  // |browser| (all browsers when NULL) owned by |handler| (any when NULL).
  void CancelPendingFor(const CefRefPtr<CefBrowser>& browser, Handler* handler,
                        bool notify_renderer);
  // Takes the matching queries out of the map, then cancels them in browser
  // id, query id order.
  void CancelMatching(int browser_id, const QueryFilter& filter, bool notify_renderer);
  void CancelQuery(int64 query_id, QueryInfo& info, bool notify_renderer);

  // The query's entry; with |remove| it is forgotten as well. False when
  // unknown.
  bool FindQuery(int browser_id, int64 query_id, bool remove, QueryInfo* out);
  void SendQuerySuccess(const QueryInfo& info, const CefString& response);
  void SendQueryFailure(CefRefPtr<CefBrowser> browser, int context_id, int request_id,
                        int error_code, const CefString& error_message);

  const CefMessageRouterConfig config_;
  const std::string query_message_name_;
  const std::string cancel_message_name_;

  // UI thread only. Handlers in pointer order, as CEF keeps them.
  std::set<Handler*> handlers_;
  BrowserQueryMap queries_;
  int64 last_query_id_ = 0;
  SimLive<SimLiveKind::kRouter> live_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_MESSAGEROUTERBROWSERSIDE_H_
