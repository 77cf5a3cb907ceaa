// Test control of cefsim's runtime: what the last start was given, making
// the next start fail, live-object counts, and waiting for CEF's threads.
#ifndef CEFSIM_TESTING_SIMRUNTIMECONTROL_H_
#define CEFSIM_TESTING_SIMRUNTIMECONTROL_H_

#include <functional>
#include <string>
#include <vector>

#include "include/cef_command_line.h"
#include "include/internal/cef_types_wrappers.h"
#include "cefsim_export.h"

namespace cefsim {

enum class SimLiveKind;

class CEFSIM_EXPORT SimRuntimeControl {
 public:
  // The next CefInitialize returns false (with a line on stderr) and starts
  // nothing; later calls are not affected.
  static void FailNextInitialize(bool fail = true);

  // CefInitialize calls so far, and those that started CEF.
  static int InitializeCallCount();
  static int InitializeCount();
  // CefShutdown calls, those that shut CEF down, and those that did nothing
  // (no successful start, or the wrong thread).
  static int ShutdownCallCount();
  static int ShutdownCount();
  static int IgnoredShutdownCount();

  // Calls of CEF functions that need a valid context (CefShutdown,
  // CreateBrowser, CreateBrowserSync, the message-loop functions, the global
  // cookie manager and request context, scheme handler factories) made
  // without one, by function name in call order. Release libcef ignores
  // them; a debug libcef would stop.
  static std::vector<std::string> CallsWithoutContext();

  // CEF runs (started and not shut down).
  static bool IsInitialized();

  // The settings of the last successful start (false when none).
  static bool HasLastSettings();
  static CefSettings LastSettings();

  // The browser process's final command line of the last successful start,
  // after the application's OnBeforeCommandLineProcessing: a writable copy,
  // or NULL when CEF never started.
  static CefRefPtr<CefCommandLine> LastCommandLine();

  // The schemes the global cookie manager's SetSupportedSchemes received
  // (last call) and how many calls there were, since the last start.
  static std::vector<std::string> SupportedCookieSchemes();
  static int SetSupportedSchemesCount();

  // Live cefsim objects by kind, in total, and as "kind=n ..." text.
  static int LiveCount(SimLiveKind kind);
  static int LiveTotal();
  static std::string LiveReport();

  // Waits until CEF's UI and IO threads have nothing due or running.
  static bool WaitForIdle(int timeout_ms = 10000);

  // Runs |fn| on CEF's UI (IO) thread and waits for it. False when CEF does
  // not run or on time-out.
  static bool RunOnUi(const std::function<void()>& fn, int timeout_ms = 10000);
  static bool RunOnIo(const std::function<void()>& fn, int timeout_ms = 10000);
};

}  // namespace cefsim

#endif  // CEFSIM_TESTING_SIMRUNTIMECONTROL_H_
