// The callbacks cefsim hands to the client: each takes one answer, from any
// thread, and delivers it once on the thread that waits for it. A callback
// released unanswered answers "no" (as CEF's do when they die pending).
#ifndef CEFSIM_SRC_BROWSERCALLBACKS_H_
#define CEFSIM_SRC_BROWSERCALLBACKS_H_

#include <functional>
#include <mutex>
#include <string>

#include "SimLiveCounter.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_jsdialog_handler.h"
#include "include/cef_request_handler.h"
#include "include/cef_task.h"

namespace cefsim {

// One answer, delivered on |thread|; |released| tells a callback dropped
// without an answer.
template <typename... Args>
class OneShot {
 public:
  using Fn = std::function<void(bool released, Args...)>;
  OneShot(CefThreadId thread, Fn fn) : thread_(thread), fn_(std::move(fn)) {}
  void Run(bool released, Args... args);

 private:
  const CefThreadId thread_;
  std::mutex mutex_;
  Fn fn_;
};

class RequestCallbackImpl : public CefRequestCallback {
 public:
  using Fn = std::function<void(bool released, bool allow)>;
  RequestCallbackImpl(CefThreadId thread, Fn fn);
  ~RequestCallbackImpl() override;
  void Continue(bool allow) override;
  void Cancel() override;

 private:
  OneShot<bool> shot_;
  SimLive<SimLiveKind::kCallback> live_;
  IMPLEMENT_REFCOUNTING(RequestCallbackImpl);
};

class JSDialogCallbackImpl : public CefJSDialogCallback {
 public:
  using Fn = std::function<void(bool released, bool success, std::string input)>;
  JSDialogCallbackImpl(CefThreadId thread, Fn fn);
  ~JSDialogCallbackImpl() override;
  void Continue(bool success, const CefString& user_input) override;

 private:
  OneShot<bool, std::string> shot_;
  SimLive<SimLiveKind::kCallback> live_;
  IMPLEMENT_REFCOUNTING(JSDialogCallbackImpl);
};

class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  // command_id -1: cancelled.
  using Fn = std::function<void(bool released, int command_id, int event_flags)>;
  RunContextMenuCallbackImpl(CefThreadId thread, Fn fn);
  ~RunContextMenuCallbackImpl() override;
  void Continue(int command_id, EventFlags event_flags) override;
  void Cancel() override;

 private:
  OneShot<int, int> shot_;
  SimLive<SimLiveKind::kCallback> live_;
  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERCALLBACKS_H_
