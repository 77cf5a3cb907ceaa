/*
 * Thin static front for tests over the runtime's record, the cookie manager, the live-object
 * counter and the runtime's threads; it keeps no state of its own. The counters and last settings
 * are read through a fresh SimRuntimeGetRecord call each time, so two getters called in a row may
 * describe different moments. LastCommandLine is the exception to plain forwarding: it rebuilds a
 * command line object from the recorded words.
 */
#include "SimRuntimeControl.h"

#include "SimCommandLine.h"
#include "SimCookieManager.h"
#include "SimLiveCounter.h"
#include "SimRuntime.h"
#include "SimRuntimeState.h"

namespace cefsim {

void SimRuntimeControl::FailNextInitialize(bool fail) { SimRuntimeSetFailNextInitialize(fail); }

int SimRuntimeControl::InitializeCallCount() { return SimRuntimeGetRecord().initialize_calls; }

int SimRuntimeControl::InitializeCount() { return SimRuntimeGetRecord().initialize_successes; }

int SimRuntimeControl::ShutdownCallCount() { return SimRuntimeGetRecord().shutdown_calls; }

int SimRuntimeControl::ShutdownCount() { return SimRuntimeGetRecord().shutdowns_done; }

int SimRuntimeControl::IgnoredShutdownCount() { return SimRuntimeGetRecord().shutdowns_ignored; }

std::vector<std::string> SimRuntimeControl::CallsWithoutContext() {
  return SimRuntimeGetRecord().calls_without_context;
}

bool SimRuntimeControl::IsInitialized() { return SimRuntime::IsRunning(); }

bool SimRuntimeControl::HasLastSettings() { return SimRuntimeGetRecord().has_settings; }

CefSettings SimRuntimeControl::LastSettings() { return SimRuntimeGetRecord().settings; }

CefRefPtr<CefCommandLine> SimRuntimeControl::LastCommandLine() {
  // One local record, so the has_settings check and the words below belong together.
  const SimRuntimeRecord record = SimRuntimeGetRecord();
  if (!record.has_settings)
    return NULL;
  // argv will point into these strings, so every word is stored before the first c_str() is taken;
  // growing the vector afterwards could move them. Both vectors outlive the InitFromArgv call.
  std::vector<std::string> words;
  for (const CefString& word : record.command_line_argv)
    words.push_back(word.ToString());
  std::vector<const char*> argv;
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  CefRefPtr<SimCommandLine> line = new SimCommandLine();
  line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  // The returned CefRefPtr takes its own reference from the raw pointer before the local one is
  // released.
  return line.get();
}

std::vector<std::string> SimRuntimeControl::SupportedCookieSchemes() {
  return SimCookieManager::GlobalSupportedSchemes();
}

int SimRuntimeControl::SetSupportedSchemesCount() { return SimCookieManager::GlobalSetSupportedSchemesCount(); }

int SimRuntimeControl::LiveCount(SimLiveKind kind) { return SimLiveCounter::Count(kind); }

int SimRuntimeControl::LiveTotal() { return SimLiveCounter::Total(); }

std::string SimRuntimeControl::LiveReport() { return SimLiveCounter::Report(); }

bool SimRuntimeControl::WaitForIdle(int timeout_ms) { return SimRuntime::WaitForIdle(timeout_ms); }

bool SimRuntimeControl::RunOnUi(const std::function<void()>& fn, int timeout_ms) {
  return SimRuntime::RunAndWait(TID_UI, fn, timeout_ms);
}

bool SimRuntimeControl::RunOnIo(const std::function<void()>& fn, int timeout_ms) {
  return SimRuntime::RunAndWait(TID_IO, fn, timeout_ms);
}

}  // namespace cefsim
