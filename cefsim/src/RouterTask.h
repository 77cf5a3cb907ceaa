// A CefTask that runs a std::function: how the message router and the scheme
// code post work to CEF's threads through the public task API only.
#ifndef CEFSIM_SRC_ROUTERTASK_H_
#define CEFSIM_SRC_ROUTERTASK_H_

#include <functional>
#include <utility>

#include "include/cef_task.h"

namespace cefsim {

class RouterTask : public CefTask {
 public:
  explicit RouterTask(std::function<void()> fn) : fn_(std::move(fn)) {}

  // The function (and what it holds) is released on the target thread.
  void Execute() override {
    std::function<void()> fn;
    fn.swap(fn_);
    if (fn)
      fn();
  }

  // Posts |fn| to |thread|; false when that thread does not run (the function
  // is then dropped on the calling thread).
  static bool Post(CefThreadId thread, std::function<void()> fn) {
    return CefPostTask(thread, new RouterTask(std::move(fn)));
  }

 private:
  std::function<void()> fn_;

  IMPLEMENT_REFCOUNTING(RouterTask);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_ROUTERTASK_H_
