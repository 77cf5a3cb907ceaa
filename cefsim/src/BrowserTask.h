// Posting std::function work to CEF's threads through the public task API
// (the browser code, the message router and the scheme code all use it).
#ifndef CEFSIM_SRC_BROWSERTASK_H_
#define CEFSIM_SRC_BROWSERTASK_H_

#include <functional>
#include <utility>

#include "include/cef_task.h"

namespace cefsim {

class BrowserTask : public CefTask {
 public:
  explicit BrowserTask(std::function<void()> fn) : fn_(std::move(fn)) {}

  // The function (and what it holds) is released on the target thread.
  void Execute() override {
    std::function<void()> fn;
    fn.swap(fn_);
    if (fn)
      fn();
  }

  // False when the thread does not run (the work is dropped on the calling
  // thread).
  static bool Post(CefThreadId thread, std::function<void()> fn) {
    return CefPostTask(thread, new BrowserTask(std::move(fn)));
  }

  // Runs at once when already on |thread|, else posts.
  static bool RunOn(CefThreadId thread, std::function<void()> fn) {
    if (CefCurrentlyOn(thread)) {
      fn();
      return true;
    }
    return Post(thread, std::move(fn));
  }

 private:
  std::function<void()> fn_;

  IMPLEMENT_REFCOUNTING(BrowserTask);
};

inline bool PostUI(std::function<void()> fn) {
  return BrowserTask::Post(TID_UI, std::move(fn));
}

inline bool PostIO(std::function<void()> fn) {
  return BrowserTask::Post(TID_IO, std::move(fn));
}

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERTASK_H_
