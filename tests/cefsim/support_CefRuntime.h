// Starting and stopping cefsim in a test process the way the library does:
// multi-threaded message loop, no sandbox.
#ifndef CEFSIM_TESTS_SUPPORT_CEFRUNTIME_H_
#define CEFSIM_TESTS_SUPPORT_CEFRUNTIME_H_

#include <functional>

#include "include/cef_app.h"
#include "include/cef_task.h"

namespace cefsim_test {

// CefInitialize on the calling thread; |adjust| may change the settings.
bool StartCef(CefRefPtr<CefApp> app = nullptr,
              const std::function<void(CefSettings&)>& adjust = nullptr);
void StopCef();

// A CefTask that runs a std::function.
class FnTask : public CefTask {
 public:
  explicit FnTask(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Execute() override { fn_(); }

 private:
  std::function<void()> fn_;
  IMPLEMENT_REFCOUNTING(FnTask);
};

// CefPostDelayedTask of |fn| to |thread| (false when it does not run).
bool Post(CefThreadId thread, std::function<void()> fn, int64 delay_ms = 0);

// Runs |fn| on CEF's |thread| and waits for it (false on time-out).
bool RunOn(CefThreadId thread, std::function<void()> fn);

}  // namespace cefsim_test

#endif  // CEFSIM_TESTS_SUPPORT_CEFRUNTIME_H_
