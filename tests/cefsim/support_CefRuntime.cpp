/*
 * Brings CEF up and down for the tests and carries std::function work to CEF's threads by wrapping
 * it in FnTask. StartCef has to succeed before Post or RunOn can deliver anything.
 */
#include "support_CefRuntime.h"

#include <windows.h>

#include <atomic>
#include <memory>

#include "support_RecordingClient.h"

namespace cefsim_test {

bool Post(CefThreadId thread, std::function<void()> fn, int64 delay_ms) {
  return CefPostDelayedTask(thread, new FnTask(std::move(fn)), delay_ms);
}

bool StartCef(CefRefPtr<CefApp> app, const std::function<void(CefSettings&)>& adjust) {
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  settings.no_sandbox = 1;
  if (adjust)
    adjust(settings);
  return CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, app, nullptr);
}

void StopCef() {
  CefShutdown();
}

bool RunOn(CefThreadId thread, std::function<void()> fn) {
  // Shared with the task, so the flag stays valid if the wait times out and the task runs later.
  auto done = std::make_shared<std::atomic<bool>>(false);
  if (!CefPostTask(thread, new FnTask([fn, done]() {
        fn();
        *done = true;
      })))
    return false;
  return WaitUntil([done]() { return done->load(); });
}

}  // namespace cefsim_test
