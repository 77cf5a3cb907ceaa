// The running CEF runtime, as the other parts of cefsim see it: whether it
// runs, the application and settings it was started with, CEF's threads, and
// hooks through which the browser and router parts start and stop their own
// state with the runtime.
//
// Start-up (CefInitialize, on the calling "init" thread):
//   kStarting hooks → app->OnBeforeCommandLineProcessing("", cmdline) →
//   app->OnRegisterCustomSchemes(registrar) → UI and IO (and FILE) threads
//   start → the runtime counts as running → posted to UI: kUiStarted hooks,
//   then the browser-process handler's OnContextInitialized.
// Shut-down (CefShutdown, on the init thread, only after a successful start):
//   no longer running (CefPostTask still works) → kShutdownUi hooks on UI
//   (close every browser here: OnBeforeClose for each) → kShutdownIo hooks
//   on IO → CEF's threads idle → threads stop (CefPostTask now fails) →
//   kStopped hooks on the init thread → the app and handlers are released.
#ifndef CEFSIM_SRC_SIMRUNTIME_H_
#define CEFSIM_SRC_SIMRUNTIME_H_

#include <functional>
#include <memory>

#include "include/cef_app.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_task.h"
#include "SimLiveCounter.h"
#include "SimThread.h"
#include "cefsim_export.h"

namespace cefsim {

enum class SimHookPhase {
  kStarting,    // init thread, inside CefInitialize, before the app's callbacks
  kUiStarted,   // UI thread, before OnContextInitialized
  kShutdownBegins,  // init thread, as CefShutdown begins, before CEF's threads act
  kShutdownUi,  // UI thread, first step of CefShutdown
  kShutdownIo,  // IO thread, after the kShutdownUi hooks
  kStopped,     // init thread, after CEF's threads have stopped
};

class CEFSIM_EXPORT SimRuntime {
 public:
  using Fn = std::function<void()>;

  // Hooks persist across starts; register them any time (a static
  // initialiser is fine). They run in registration order.
  static int AddHook(SimHookPhase phase, Fn hook);
  static void RemoveHook(int id);

  // Initialised and not shutting down.
  static bool IsRunning();
  // Between the start of CefShutdown and the threads' end.
  static bool IsShuttingDown();
  // A CEF function that needs a valid context (initialised, not shutting
  // down) was called without one. A debug libcef stops at its NOTREACHED; a
  // release libcef ignores the call. cefsim ignores it too, and logs and
  // counts it so that tests see it.
  static void CallWithoutContext(const char* function);

  // The application given to CefInitialize and its handlers (NULL when none
  // or not running).
  static CefRefPtr<CefApp> App();
  static CefRefPtr<CefBrowserProcessHandler> BrowserProcessHandler();
  static CefRefPtr<CefRenderProcessHandler> RenderProcessHandler();

  // The settings of the running (or last successful) start.
  static CefSettings Settings();

  // CEF's thread for |id| (TID_UI, TID_IO, TID_FILE), null when not running.
  static std::shared_ptr<SimThread> Thread(CefThreadId id);

  // Posts |fn| to CEF's thread |id| (TID_RENDERER: the calling renderer
  // thread only). False when that thread does not run.
  static bool Post(CefThreadId id, Fn fn, int64 delay_ms = 0);
  static bool CurrentlyOn(CefThreadId id);
  // Runs |fn| on |id| and waits (inline when already there).
  static bool RunAndWait(CefThreadId id, Fn fn, int timeout_ms = 10000);

  // Waits until the UI and IO threads have no task due or running and no
  // task moved between them (delayed tasks not yet due do not count). True
  // at once when CEF does not run; false on time-out, or when called on the
  // UI or IO thread itself.
  static bool WaitForIdle(int timeout_ms = 10000);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMRUNTIME_H_
