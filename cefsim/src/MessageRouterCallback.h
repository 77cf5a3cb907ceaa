// The callback through which a handler answers one query. It may be called on
// any thread; the call moves to CEF's UI thread, and from there a second UI
// task delivers the answer, so the page is always answered asynchronously.
#ifndef CEFSIM_SRC_MESSAGEROUTERCALLBACK_H_
#define CEFSIM_SRC_MESSAGEROUTERCALLBACK_H_

#include <functional>

#include "include/wrapper/cef_message_router.h"
#include "SimLiveCounter.h"

namespace cefsim {

class MessageRouterBrowserSide;

class MessageRouterCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  MessageRouterCallback(CefRefPtr<MessageRouterBrowserSide> router,
                        int browser_id,
                        int64 query_id,
                        bool persistent);
  ~MessageRouterCallback() override;

  void Success(const CefString& response) override;
  void Failure(int error_code, const CefString& error_message) override;

  // UI thread: the query ended or was cancelled; later answers do nothing.
  void Detach();

 private:
  // Delivers an answer to the router on UI (after moving there); |ends|:
  // later answers are ignored.
  using Delivery = std::function<void(MessageRouterBrowserSide& router, int browser_id, int64 query_id)>;
  void Answer(Delivery deliver, bool ends);

  // Touched on the UI thread only.
  CefRefPtr<MessageRouterBrowserSide> router_;
  const int browser_id_;
  const int64 query_id_;
  const bool persistent_;

  SimLive<SimLiveKind::kCallback> live_;

  IMPLEMENT_REFCOUNTING(MessageRouterCallback);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_MESSAGEROUTERCALLBACK_H_
