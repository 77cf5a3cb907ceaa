// CefInitialize / CefShutdown and the runtime state the rest of cefsim uses.
#include "SimRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SchemeRegistry.h"
#include "SimCommandLine.h"
#include "SimRuntimeState.h"

namespace cefsim {

namespace {

// Moves from kStopped to kRunning in CefInitialize, to kShuttingDown when CefShutdown is accepted,
// and back to kStopped at its end, after which a new start is possible.
enum class State { kStopped, kRunning, kShuttingDown };

struct Hook {
  int id;
  SimHookPhase phase;
  SimRuntime::Fn fn;
};

// The mutex is not recursive, so hooks, application callbacks and waits on threads must happen
// outside it; they may call SimRuntime functions that lock it again.
struct Runtime {
  std::mutex mutex;  // guards every field
  State state = State::kStopped;
  CefRefPtr<CefApp> app;
  CefSettings settings;
  std::thread::id init_thread;
  std::shared_ptr<SimThread> ui;
  std::shared_ptr<SimThread> io;
  std::shared_ptr<SimThread> file;
  CefRefPtr<SimCommandLine> global_command_line;  // read-only
  // Kept across restarts, so a hook registered once runs in every later cycle until it is removed.
  std::vector<Hook> hooks;
  int next_hook_id = 1;
  // Used up by the next CefInitialize that finds the runtime stopped.
  bool fail_next = false;
  SimRuntimeRecord record;
};

Runtime& R() {
  // Never destroyed: hooks registered by static initialisers elsewhere must
  // outlive every other static.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

// Copies the matching functions under the lock and calls them after releasing it, in registration
// order, on the current thread. A hook may thus add or remove hooks; such changes count from the
// next run of a phase.
void RunHooks(SimHookPhase phase) {
  std::vector<SimRuntime::Fn> fns;
  {
    Runtime& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Hook& hook : r.hooks) {
      if (hook.phase == phase)
        fns.push_back(hook.fn);
    }
  }
  for (const SimRuntime::Fn& fn : fns)
    fn();
}

void AppendIfSet(SimCommandLine* line, const char* name, const cef_string_t& value) {
  // An empty string means the setting was not given, and no switch is added.
  if (value.length > 0)
    line->AppendSwitchWithValue(name, CefString(&value));
}

// The switches CEF derives from its settings before the application sees
// the command line.
void AddSettingsSwitches(SimCommandLine* line, const CefSettings& s) {
  if (s.single_process)
    line->AppendSwitch("single-process");
  AppendIfSet(line, "browser-subprocess-path", s.browser_subprocess_path);
  AppendIfSet(line, "user-agent", s.user_agent);
  AppendIfSet(line, "product-version", s.product_version);
  AppendIfSet(line, "lang", s.locale);
  AppendIfSet(line, "log-file", s.log_file);
  // Stays null for the default severity and unlisted values, so the command line then carries no
  // severity switch.
  const char* severity = nullptr;
  switch (s.log_severity) {
    case LOGSEVERITY_VERBOSE:
      severity = "verbose";
      break;
    case LOGSEVERITY_INFO:
      severity = "info";
      break;
    case LOGSEVERITY_WARNING:
      severity = "warning";
      break;
    case LOGSEVERITY_ERROR:
      severity = "error";
      break;
    case LOGSEVERITY_DISABLE:
      severity = "disable";
      break;
    default:
      break;
  }
  if (severity)
    line->AppendSwitchWithValue("log-severity", severity);
  AppendIfSet(line, "js-flags", s.javascript_flags);
  if (s.pack_loading_disabled)
    line->AppendSwitch("disable-pack-loading");
  AppendIfSet(line, "resources-dir-path", s.resources_dir_path);
  AppendIfSet(line, "locales-dir-path", s.locales_dir_path);
  // Ports outside this range, including the unset value 0, add no switch: 80 is dropped, 9222 is
  // passed on.
  if (s.remote_debugging_port >= 1024 && s.remote_debugging_port <= 65535)
    line->AppendSwitchWithValue("remote-debugging-port", std::to_string(s.remote_debugging_port));
  if (s.uncaught_exception_stack_size > 0)
    line->AppendSwitchWithValue("uncaught-exception-stack-size", std::to_string(s.uncaught_exception_stack_size));
  if (s.context_safety_implementation != 0)
    line->AppendSwitchWithValue("context-safety-implementation", std::to_string(s.context_safety_implementation));
}

void Fail(const char* why) {
  std::fprintf(stderr, "[cefsim] CefInitialize failed: %s\n", why);
  std::fflush(stderr);
}

// Stops the threads if the process exits while CEF still runs (CEF does a
// shutdown from a static destructor too); no callbacks run then.
struct ExitGuard {
  // Does nothing after a completed CefShutdown. Otherwise it stops the threads without running
  // hooks or releasing the application.
  ~ExitGuard() {
    Runtime& r = R();
    std::vector<std::shared_ptr<SimThread>> threads;
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      if (r.state == State::kStopped)
        return;
      // Copied so that the threads can be stopped without the lock, which their remaining tasks
      // may need in order to finish.
      threads = {r.file, r.io, r.ui};
    }
    // A task that never returns must not hang the process at exit.
    std::future<void> stopped = std::async(std::launch::async, [threads]() {
      for (const std::shared_ptr<SimThread>& thread : threads) {
        if (thread)
          thread->Stop();
      }
    });
    if (stopped.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "[cefsim] CEF's threads did not stop at exit (no CefShutdown, and a task hangs)\n");
      std::fflush(stderr);
      // Leaves without running destructors. Returning instead would block, because the destructor
      // of a future from std::async waits for its task.
      std::_Exit(3);
    }
  }
};

// The guard is built on the first call, so at exit it is destroyed before statics built earlier,
// and the threads stop while those still exist.
void EnsureExitGuard() { static ExitGuard guard; }

}  // namespace

// Can be called from static initialisers in any order, since R() creates the state on first use.
// Ids start at 1 and are not handed out again after removal.
int SimRuntime::AddHook(SimHookPhase phase, Fn hook) {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  const int id = r.next_hook_id++;
  r.hooks.push_back(Hook{id, phase, std::move(hook)});
  return id;
}

// An unknown id is ignored. A phase already being run has its own copy of the functions and may
// still call the removed one.
void SimRuntime::RemoveHook(int id) {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.hooks.erase(std::remove_if(r.hooks.begin(), r.hooks.end(), [id](const Hook& h) { return h.id == id; }),
                r.hooks.end());
}

// A snapshot: the state can change as soon as the lock is released. It is false during shutdown as
// well as before a start.
bool SimRuntime::IsRunning() {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.state == State::kRunning;
}

bool SimRuntime::IsShuttingDown() {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.state == State::kShuttingDown;
}

// Records and prints the call but does not stop it; each caller must itself return or give an
// empty result. It takes the runtime mutex, so it must not be called with that held.
void SimRuntime::CallWithoutContext(const char* function) {
  Runtime& r = R();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.record.calls_without_context.push_back(function);
  }
  std::fprintf(stderr, "[cefsim] %s called without a valid CEF context: ignored\n", function);
  std::fflush(stderr);
}

CefRefPtr<CefApp> SimRuntime::App() {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.app;
}

CefRefPtr<CefBrowserProcessHandler> SimRuntime::BrowserProcessHandler() {
  // App() gives its own reference and releases the lock, so the application's code runs unlocked
  // and the object cannot vanish during the call.
  CefRefPtr<CefApp> app = App();
  return app ? app->GetBrowserProcessHandler() : NULL;
}

CefRefPtr<CefRenderProcessHandler> SimRuntime::RenderProcessHandler() {
  CefRefPtr<CefApp> app = App();
  return app ? app->GetRenderProcessHandler() : NULL;
}

// Returns a copy. The values of the last successful start remain after shutdown, until the next
// one replaces them.
CefSettings SimRuntime::Settings() {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.settings;
}

// Null before a start, after the threads have stopped and for other ids. The shared pointer keeps
// the thread object alive even if a shutdown drops the runtime's own reference meanwhile.
std::shared_ptr<SimThread> SimRuntime::Thread(CefThreadId id) {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  switch (id) {
    case TID_UI:
      return r.ui;
    case TID_IO:
      return r.io;
    case TID_FILE:
      return r.file;
    default:
      return nullptr;
  }
}

namespace {

// The runtime keeps no renderer thread, so TID_RENDERER means the calling thread if it is one.
// From any other thread it resolves to null, and posting or waiting fails.
std::shared_ptr<SimThread> Resolve(CefThreadId id) {
  if (id == TID_RENDERER) {
    SimThread* current = SimThread::Current();
    if (current && current->id() == TID_RENDERER)
      return current->shared_from_this();
    return nullptr;
  }
  return SimRuntime::Thread(id);
}

}  // namespace

// False when the id has no thread now or the thread refuses the task, in which case the function
// will not run.
bool SimRuntime::Post(CefThreadId id, Fn fn, int64 delay_ms) {
  std::shared_ptr<SimThread> thread = Resolve(id);
  return thread && thread->Post(std::move(fn), delay_ms);
}

bool SimRuntime::CurrentlyOn(CefThreadId id) { return CefCurrentlyOn(id); }

bool SimRuntime::RunAndWait(CefThreadId id, Fn fn, int timeout_ms) {
  std::shared_ptr<SimThread> thread = Resolve(id);
  return thread && thread->RunAndWait(std::move(fn), timeout_ms);
}

// Watches the UI and IO threads only; the file thread is not probed. A timeout of zero or less
// gives false without a probe, as the loop is never entered.
bool SimRuntime::WaitForIdle(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Idle: a probe on UI, then one on IO, find nothing else due there, and no
  // task but the probes completed meanwhile (work moving between the two
  // threads always completes a task on one of them during the round).
  while (std::chrono::steady_clock::now() < deadline) {
    std::shared_ptr<SimThread> ui = Thread(TID_UI);
    std::shared_ptr<SimThread> io = Thread(TID_IO);
    if (!ui || !io)
      return true;  // not running: nothing can be pending
    // A probe is waited for, and a thread waiting for itself would never get to run it.
    if (ui->BelongsToCurrentThread() || io->BelongsToCurrentThread())
      return false;  // cannot wait for the thread it runs on
    // If the counters add up to 30 here, two probes bring them to 32 and the round may count as
    // idle. A total of 33 shows that another task finished in between, so a new round starts.
    const unsigned long long before = ui->Completed() + io->Completed();
    int others = 0;
    // The deadline can pass between the loop test and this line, giving zero or a negative number,
    // hence the lower bound of 1 ms below.
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    // Each probe subtracts itself from the busy count, leaving the other work on that thread. The
    // IO probe is skipped when the UI one fails.
    bool probed = ui->RunAndWait([&others, ui]() { others += ui->Busy() - 1; }, std::max(ms, 1)) &&
                  io->RunAndWait([&others, io]() { others += io->Busy() - 1; }, std::max(ms, 1));
    if (!probed)
      return false;
    // The probes count as completed once their handlers return.
    while (ui->Completed() + io->Completed() < before + 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    // Both tests are needed: the first finds work still waiting, the second work that came and
    // went during the round.
    if (others == 0 && ui->Completed() + io->Completed() == before + 2)
      return true;
  }
  return false;
}

SimRuntimeRecord SimRuntimeGetRecord() {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.record;
}

// A CefInitialize made while a context exists returns early and leaves this request in place.
void SimRuntimeSetFailNextInitialize(bool fail) {
  Runtime& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.fail_next = fail;
}

}  // namespace cefsim

using cefsim::R;
using cefsim::Runtime;
using cefsim::SimCommandLine;
using cefsim::SimHookPhase;
using cefsim::SimThread;
using cefsim::State;

int CefExecuteProcess(const CefMainArgs& /*args*/, CefRefPtr<CefApp> application, void* /*windows_sandbox_info*/) {
  CefRefPtr<SimCommandLine> line = SimCommandLine::FromCurrentProcess();
  // A process without this switch gets -1, which tells the caller to go on and start as the
  // browser; a sub-process gets 0 as its exit code.
  if (!line->HasSwitch("type"))
    return -1;  // the browser process
  // A sub-process: its render process is modelled inside the browser process,
  // so there is nothing to run here beyond the start-up callbacks.
  if (application) {
    const CefString type = line->GetSwitchValue("type");
    application->OnBeforeCommandLineProcessing(type, line.get());
  }
  line->Detach();
  return 0;
}

// Checks the request, builds the command line, lets the application adjust it and register
// schemes, starts the threads and only then publishes the running state. A true result does not
// mean that OnContextInitialized has run; it is queued on the UI thread.
bool CefInitialize(const CefMainArgs& /*args*/,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* /*windows_sandbox_info*/) {
  Runtime& r = R();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    ++r.record.initialize_calls;
    // Counted as a call but not as a success, and the new settings and application are ignored.
    // This also applies while a shutdown is in progress.
    if (r.state != State::kStopped)
      return true;  // a context exists already
    if (r.fail_next) {
      r.fail_next = false;
      cefsim::Fail("the test asked for this start to fail");
      return false;
    }
    if (settings.size != sizeof(cef_settings_t)) {
      cefsim::Fail("settings.size is not sizeof(cef_settings_t)");
      return false;
    }
    if (settings.multi_threaded_message_loop != 1) {
      cefsim::Fail("only multi_threaded_message_loop = 1 is supported");
      return false;
    }
    // CefShutdown is accepted only from this thread.
    r.init_thread = std::this_thread::get_id();
  }
  cefsim::EnsureExitGuard();

  // The browser process's command line: the process's own (unless disabled),
  // the settings' switches, then whatever the application changes.
  CefRefPtr<SimCommandLine> line;
  if (settings.command_line_args_disabled) {
    line = new SimCommandLine();
    // Only the arguments are dropped; the program name is still taken from the process.
    line->SetProgram(SimCommandLine::FromCurrentProcess()->GetProgram());
  } else {
    line = SimCommandLine::FromCurrentProcess();
  }
  cefsim::AddSettingsSwitches(line.get(), settings);

  // Must precede the application's callbacks, because hooks clear what an earlier run left behind.
  // The state is still kStopped here, so IsRunning() is false in these hooks and in the two
  // callbacks below.
  cefsim::RunHooks(SimHookPhase::kStarting);

  if (application)
    application->OnBeforeCommandLineProcessing(CefString(), line.get());
  // Taken after the application has made its changes, so this view includes them. It becomes the
  // global command line below.
  CefRefPtr<SimCommandLine> global = line->ReadOnlyView();
  line->Detach();

  // The registrar is meant for this one callback: it is detached right after it and the reference
  // is dropped before the threads start.
  CefRefPtr<cefsim::SchemeRegistrarImpl> registrar = cefsim::SchemeRegistry::Get().CreateRegistrar(PID_BROWSER);
  if (application)
    application->OnRegisterCustomSchemes(registrar.get());
  registrar->Detach();
  registrar = NULL;

  std::shared_ptr<SimThread> ui = SimThread::Start(TID_UI, "CefUI");
  std::shared_ptr<SimThread> io = SimThread::Start(TID_IO, "CefIO");
  std::shared_ptr<SimThread> file = SimThread::Start(TID_FILE, "CefFile");
  {
    // Everything is published under one lock, so whoever sees kRunning also finds the threads, the
    // application and the settings. Until then Post() finds no threads and fails.
    std::lock_guard<std::mutex> lock(r.mutex);
    r.app = application;
    r.settings = settings;
    r.ui = ui;
    r.io = io;
    r.file = file;
    r.global_command_line = global;
    r.state = State::kRunning;
    ++r.record.initialize_successes;
    r.record.has_settings = true;
    r.record.settings = settings;
    r.record.command_line_argv.clear();
    global->GetArgv(r.record.command_line_argv);
  }

  // Queued only after publishing, because the task looks up the application through the runtime.
  // The hooks come first, so what they prepare is ready when the application is notified.
  ui->Post([]() {
    cefsim::RunHooks(SimHookPhase::kUiStarted);
    CefRefPtr<CefBrowserProcessHandler> handler = cefsim::SimRuntime::BrowserProcessHandler();
    if (handler)
      handler->OnContextInitialized();
  });
  // The browser process launches its GPU process as it starts, and asks the
  // application first on the IO thread (render processes are asked on UI).
  io->Post([]() {
    CefRefPtr<CefBrowserProcessHandler> handler = cefsim::SimRuntime::BrowserProcessHandler();
    if (!handler)
      return;
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->AppendSwitchWithValue("type", "gpu-process");
    handler->OnBeforeChildProcessLaunch(command_line);
  });
  return true;
}

// Runs on the thread that initialised: shutdown hooks, a wait for idle, stopping the threads,
// final hooks, then release of the application. Each call is counted in shutdown_calls and ends up
// in either shutdowns_ignored or shutdowns_done.
void CefShutdown() {
  Runtime& r = R();
  std::shared_ptr<SimThread> ui, io, file;
  // Carries the result out of the locked block, since CallWithoutContext locks the same mutex and
  // would deadlock inside it.
  bool no_context = false;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    ++r.record.shutdown_calls;
    // No successful start (or a shutdown in progress): as release libcef, nothing.
    no_context = r.state != State::kRunning;
    if (no_context) {
      ++r.record.shutdowns_ignored;
    } else if (std::this_thread::get_id() != r.init_thread) {
      std::fprintf(stderr, "[cefsim] CefShutdown called on invalid thread: ignored\n");
      ++r.record.shutdowns_ignored;
      return;
    } else {
      // From here IsRunning() is false and a second CefShutdown is ignored, but the threads stay
      // reachable, so hooks and running tasks can still post.
      r.state = State::kShuttingDown;
      ui = r.ui;
      io = r.io;
      file = r.file;
    }
  }
  if (no_context) {
    cefsim::SimRuntime::CallWithoutContext("CefShutdown");
    return;
  }

  // These hooks run on the calling thread, the next set on UI and the last on IO, each set
  // finishing or timing out before the next begins.
  cefsim::RunHooks(SimHookPhase::kShutdownBegins);
  const int kHookTimeoutMs = 60000;
  // A hook that hangs costs at most 60 seconds here; it is reported and the shutdown goes on.
  if (!ui->RunAndWait([]() { cefsim::RunHooks(SimHookPhase::kShutdownUi); }, kHookTimeoutMs))
    std::fprintf(stderr, "[cefsim] CefShutdown: UI shutdown hooks did not finish in time\n");
  if (!io->RunAndWait([]() { cefsim::RunHooks(SimHookPhase::kShutdownIo); }, kHookTimeoutMs))
    std::fprintf(stderr, "[cefsim] CefShutdown: IO shutdown hooks did not finish in time\n");
  // Lets work that passes between UI and IO settle while both still accept tasks. After 10 seconds
  // the shutdown continues regardless, so the result is not used.
  cefsim::SimRuntime::WaitForIdle(10000);

  // Tasks still queued run; from here on posting fails.
  file->Stop();
  // The mutex is not held while stopping, as the remaining tasks may call functions that need it.
  // The local pointers keep the thread objects alive until the end.
  io->Stop();
  ui->Stop();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // With these cleared, Post() and RunAndWait() return false, and WaitForIdle() returns true
    // because nothing can be pending.
    r.ui.reset();
    r.io.reset();
    r.file.reset();
    r.global_command_line = NULL;
  }

  // The state is still kShuttingDown, so the global cookie manager and request context dropped by
  // these hooks cannot be created again by a late call.
  cefsim::RunHooks(SimHookPhase::kStopped);

  CefRefPtr<CefApp> app;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // Swapped out under the lock but released after it, because the application's destructor may
    // call back into the runtime.
    app.swap(r.app);
    r.state = State::kStopped;
    ++r.record.shutdowns_done;
  }
  app = NULL;  // the application's last CEF reference goes here, on the init thread
}

// The UI thread runs its own loop, so there is no work to do here; a call without a context is
// recorded.
void CefDoMessageLoopWork() {
  if (!cefsim::SimRuntime::IsRunning())
    cefsim::SimRuntime::CallWithoutContext("CefDoMessageLoopWork");
}

void CefRunMessageLoop() {
  if (!cefsim::SimRuntime::IsRunning()) {
    cefsim::SimRuntime::CallWithoutContext("CefRunMessageLoop");
    return;
  }
  // Returns at once instead of blocking, since CefInitialize accepts only the multi-threaded loop.
  std::fprintf(stderr, "[cefsim] CefRunMessageLoop: only the multi-threaded message loop is supported\n");
}

void CefQuitMessageLoop() {
  if (!cefsim::SimRuntime::IsRunning())
    cefsim::SimRuntime::CallWithoutContext("CefQuitMessageLoop");
}

void CefSetOSModalLoop(bool /*osModalLoop*/) {}

void CefEnableHighDPISupport() {}

// Creates and stores a view when none exists, so repeated calls give the same object. A successful
// CefInitialize replaces it, and CefShutdown clears it.
CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  Runtime& r = R();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.global_command_line)
      return r.global_command_line.get();
  }
  // Before CefInitialize: the process's own command line.
  CefRefPtr<SimCommandLine> line = SimCommandLine::FromCurrentProcess();
  CefRefPtr<SimCommandLine> view = line->ReadOnlyView();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Checked again because the lock was released while the process's command line was read. If
  // another thread stored a view meanwhile, that one is kept and returned.
  if (!r.global_command_line)
    r.global_command_line = view;
  return r.global_command_line.get();
}
