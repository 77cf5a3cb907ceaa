// CefInitialize / CefShutdown and CEF's threads: which callback runs on
// which thread, failing and refused starts, tasks, and leaks after shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimRuntimeControl.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_scheme.h"
#include "include/cef_cookie.h"
#include "include/cef_runnable.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"
#include "src/SimLiveCounter.h"
#include "src/SimRuntime.h"
#include "src/SimThread.h"
#include "support_CefRuntime.h"

namespace {

using cefsim_test::FnTask;
using cefsim_test::Post;

// The default limit for Signal::Wait. It is reached only when an expected callback or task does
// not come, so a passing test does not spend this time.
const int kTimeoutMs = 10000;

// A flag to wait on, with a time-out.
class Signal {
 public:
  // There is no reset: once set, the signal stays set, and a Wait that begins later returns at
  // once. Notifying under the lock keeps a woken waiter from going on before notify_all has
  // returned, which matters for signals on a test's stack.
  void Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    cv_.notify_all();
  }
  // Returns false on time-out. The predicate covers both a Set that came before the wait and
  // spurious wake-ups.
  bool Wait(int timeout_ms = kTimeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this]() { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
};

// Lets a test wait for a completion callback and learn whether it ran on the IO thread.
class CompletionSignal : public CefCompletionCallback {
 public:
  void OnComplete() override {
    // Stored before done is set, so a test that has waited on done reads the final value.
    on_io = CefCurrentlyOn(TID_IO);
    done.Set();
  }
  std::atomic<bool> on_io{false};
  Signal done;
  IMPLEMENT_REFCOUNTING(CompletionSignal);
};

// Records where and when CEF calls the application.
class RecordingApp : public CefApp, public CefBrowserProcessHandler {
 public:
  // Runs inside CefInitialize. The switches added here are looked up later in the line that cefsim
  // kept, which shows that the application's changes take effect.
  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override {
    ++command_line_calls;
    command_line_thread = std::this_thread::get_id();
    process_type_empty = process_type.empty();
    command_line_writable = !command_line->IsReadOnly();
    command_line->AppendSwitch("disable-extensions");
    command_line->AppendSwitchWithValue("ppapi-flash-version", "21.0.0.213");
    // Kept beyond the call so that a test can see the object become invalid once the callback has
    // returned.
    kept_command_line = command_line;
  }
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override {
    schemes_thread = std::this_thread::get_id();
    got_registrar = registrar != NULL;
  }
  // The application is its own browser process handler, so OnContextInitialized records into the
  // same object.
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  void OnContextInitialized() override {
    CEF_REQUIRE_UI_THREAD();
    context_thread = std::this_thread::get_id();
    // A snapshot taken at this moment. If the hook ran only after the context was initialized, the
    // copy would stay false even though ui_hook_ran turns true later.
    ui_hook_ran_first = ui_hook_ran.load();
    // Runs on the UI thread before the signal is set, so whoever waits for the signal finds this
    // function finished. Tasks or callbacks it started may still be pending.
    if (on_context)
      on_context();
    context_initialized.Set();
  }

  int command_line_calls = 0;
  // Plain fields, without a lock. The first two are written during CefInitialize on the calling
  // thread; context_thread is written on the UI thread and may be read only after
  // context_initialized.Wait(), whose mutex orders the accesses.
  std::thread::id command_line_thread, schemes_thread, context_thread;
  bool process_type_empty = false, command_line_writable = false, got_registrar = false;
  CefRefPtr<CefCommandLine> kept_command_line;
  std::atomic<bool> ui_hook_ran{false};
  bool ui_hook_ran_first = false;
  std::function<void()> on_context;
  Signal context_initialized;

  IMPLEMENT_REFCOUNTING(RecordingApp);
};

// Settings that cefsim accepts. The refusal test changes one field at a time, so each refusal has
// a single cause.
CefSettings GoodSettings() {
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  settings.no_sandbox = 1;
  CefString(&settings.user_agent) = "TestAgent/1.0";
  CefString(&settings.cache_path) = "/tmp/cefsim-core-cache";
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.background_color = 0xFF21242D;
  return settings;
}

// Passes the test's own module handle and no sandbox information.
bool Start(CefRefPtr<CefApp> app, const CefSettings& settings = GoodSettings()) {
  return CefInitialize(CefMainArgs(GetModuleHandleW(NULL)), settings, app, NULL);
}

// Follows one start from CefExecuteProcess to CefShutdown and checks the thread and order of the
// application's callbacks, then what cefsim recorded of them.
TEST(CoreRuntime, StartCallsTheAppOnTheCallingThreadThenUi) {
  CefRefPtr<RecordingApp> app = new RecordingApp();
  // The hook holds a reference to app through its capture, so it is removed again below.
  const int hook = cefsim::SimRuntime::AddHook(cefsim::SimHookPhase::kUiStarted, [app]() {
    app->ui_hook_ran = CefCurrentlyOn(TID_UI);
  });
  // -1 tells the caller that this is the browser process and that it should go on to
  // CefInitialize. Any other value would be a child's exit code.
  EXPECT_EQ(-1, CefExecuteProcess(CefMainArgs(GetModuleHandleW(NULL)), app.get(), NULL));
  ASSERT_TRUE(Start(app.get()));
  EXPECT_EQ(1, app->command_line_calls);
  EXPECT_EQ(std::this_thread::get_id(), app->command_line_thread);
  EXPECT_EQ(std::this_thread::get_id(), app->schemes_thread);
  EXPECT_TRUE(app->process_type_empty);
  EXPECT_TRUE(app->command_line_writable);
  EXPECT_TRUE(app->got_registrar);
  EXPECT_FALSE(app->kept_command_line->IsValid());  // only valid during the call

  // CefInitialize can return before the UI thread has called OnContextInitialized. Reading
  // context_thread without this wait would be a race.
  ASSERT_TRUE(app->context_initialized.Wait());
  EXPECT_NE(std::this_thread::get_id(), app->context_thread);
  EXPECT_TRUE(app->ui_hook_ran_first);
  cefsim::SimRuntime::RemoveHook(hook);

  // What the test API kept of the start.
  EXPECT_TRUE(cefsim::SimRuntimeControl::IsInitialized());
  // The tests compare whole counts, here 1, so they rely on counters that start at zero.
  EXPECT_EQ(1, cefsim::SimRuntimeControl::InitializeCount());
  const CefSettings last = cefsim::SimRuntimeControl::LastSettings();
  EXPECT_EQ("TestAgent/1.0", CefString(&last.user_agent).ToString());
  EXPECT_EQ(0xFF21242Du, last.background_color);
  CefRefPtr<CefCommandLine> line = cefsim::SimRuntimeControl::LastCommandLine();
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->HasSwitch("disable-extensions"));
  EXPECT_EQ("21.0.0.213", line->GetSwitchValue("ppapi-flash-version").ToString());
  // RecordingApp never adds this switch: it is derived from settings.user_agent.
  EXPECT_EQ("TestAgent/1.0", line->GetSwitchValue("user-agent").ToString());
  EXPECT_TRUE(CefCommandLine::GetGlobalCommandLine()->HasSwitch("disable-extensions"));

  // A second start does nothing and reports success.
  EXPECT_TRUE(Start(app.get()));
  EXPECT_EQ(1, app->command_line_calls);
  EXPECT_EQ(1, cefsim::SimRuntimeControl::InitializeCount());

  CefShutdown();
  EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
  EXPECT_EQ(1, cefsim::SimRuntimeControl::ShutdownCount());
}

// Covers posting before the start, from the main thread, from a CEF thread and after the shutdown.
TEST(CoreRuntime, TasksRunOnTheirThreadAlwaysAsynchronously) {
  EXPECT_FALSE(Post(TID_UI, []() {}));  // nothing runs before the start
  EXPECT_FALSE(CefTaskRunner::GetForThread(TID_UI));
  ASSERT_TRUE(Start(new RecordingApp()));

  struct Seen {
    // Each flag starts with the opposite of what is expected, so a task that never ran makes the
    // test fail.
    std::atomic<bool> ui_on_ui{false}, ui_on_io{true}, io_on_io{false}, file_on_file{false};
    std::atomic<bool> nested_ran_inline{true}, runner_same{false};
  } seen;
  Signal done;
  // This task sets no signal; the WaitForIdle call below covers it.
  ASSERT_TRUE(Post(TID_IO, [&seen]() { seen.io_on_io = CefCurrentlyOn(TID_IO) && !CefCurrentlyOn(TID_UI); }));
  Signal file_done;
  ASSERT_TRUE(Post(TID_FILE, [&seen, &file_done]() {
    seen.file_on_file = CefCurrentlyOn(TID_FILE);
    file_done.Set();
  }));
  ASSERT_TRUE(Post(TID_UI, [&seen, &done]() {
    seen.ui_on_ui = CefCurrentlyOn(TID_UI);
    seen.ui_on_io = CefCurrentlyOn(TID_IO);
    seen.runner_same = CefTaskRunner::GetForCurrentThread()->IsSame(CefTaskRunner::GetForThread(TID_UI));
    // Posting to the current thread never runs the task inside the call.
    std::shared_ptr<std::atomic<bool>> ran = std::make_shared<std::atomic<bool>>(false);
    // The nested task runs after the outer lambda has ended, so it shares ownership of ran instead
    // of referring to a local.
    Post(TID_UI, [ran, &done]() {
      *ran = true;
      done.Set();
    });
    // The UI thread is still busy with the outer task here. The nested one can have set ran only
    // if Post had called it directly. Since done is set by the nested task, this value is stored
    // before the test reads it.
    seen.nested_ran_inline = ran->load();
  }));
  ASSERT_TRUE(done.Wait());
  ASSERT_TRUE(file_done.Wait());
  EXPECT_TRUE(cefsim::SimRuntimeControl::WaitForIdle());
  EXPECT_TRUE(seen.ui_on_ui);
  EXPECT_FALSE(seen.ui_on_io);
  EXPECT_TRUE(seen.io_on_io);
  EXPECT_TRUE(seen.file_on_file);
  EXPECT_FALSE(seen.nested_ran_inline);
  EXPECT_TRUE(seen.runner_same);

  // The calling thread is none of CEF's; the browser process has no renderer.
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
  // No task runner belongs to the test's thread, so the result is null.
  EXPECT_FALSE(CefTaskRunner::GetForCurrentThread());
  EXPECT_FALSE(Post(TID_RENDERER, []() {}));
  EXPECT_FALSE(Post(TID_DB, []() {}));
  // Kept until after CefShutdown, where posting through it must fail without reaching a stopped
  // thread.
  CefRefPtr<CefTaskRunner> io = CefTaskRunner::GetForThread(TID_IO);
  EXPECT_TRUE(io->BelongsToThread(TID_IO));
  EXPECT_FALSE(io->BelongsToCurrentThread());

  CefShutdown();
  EXPECT_FALSE(Post(TID_UI, []() {}));
  EXPECT_FALSE(io->PostTask(new FnTask([]() {})));  // a runner kept past shutdown
}

// Posts three tasks in the reverse of their due order and expects them sorted by delay, not by
// posting.
TEST(CoreRuntime, DelayedTasksWaitTheirDelay) {
  ASSERT_TRUE(Start(new RecordingApp()));
  std::mutex mutex;
  std::vector<int> order;
  Signal done;
  // Taken before the first post, so the measured time includes the whole delay and cannot come out
  // below 120 ms by rounding at the start.
  const auto posted = std::chrono::steady_clock::now();
  std::atomic<long long> elapsed_ms{0};
  auto record = [&](int n) {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back(n);
  };
  ASSERT_TRUE(Post(TID_UI, [&]() {
    record(3);
    elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - posted).count();
    // The longest delay sets the signal, so the other two tasks have recorded their numbers by
    // then.
    done.Set();
  }, 120));
  ASSERT_TRUE(Post(TID_UI, [&]() { record(2); }, 30));
  ASSERT_TRUE(Post(TID_UI, [&]() { record(1); }));
  ASSERT_TRUE(done.Wait());
  EXPECT_GE(elapsed_ms.load(), 120);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
  CefShutdown();
}

// A reference-counted target for NewCefRunnableMethod.
class Counted : public CefBase {
 public:
  explicit Counted(std::atomic<int>* calls) : calls_(calls) {}
  void Add(int n, const CefString& what) {
    // Adds only if the argument arrived intact and the call is on IO. Either fault leaves the
    // total at 0 instead of 5.
    if (what == CefString("x") && CefCurrentlyOn(TID_IO))
      *calls_ += n;
  }

 private:
  std::atomic<int>* calls_;
  IMPLEMENT_REFCOUNTING(Counted);
};

// Shows that a queued method call owns what it needs and lets go of it after running.
TEST(CoreRuntime, RunnableMethodHoldsItsObjectAndArguments) {
  ASSERT_TRUE(Start(new RecordingApp()));
  std::atomic<int> calls{0};
  CefRefPtr<Counted> object = new Counted(&calls);
  Signal release;
  // Without this blocker the IO thread might run the next task and drop its reference before
  // HasOneRef is checked.
  ASSERT_TRUE(Post(TID_IO, [&release]() { release.Wait(); }));  // keeps the task queued
  // The method takes a CefString but gets a std::string, so the stored argument must be converted
  // for the call.
  ASSERT_TRUE(CefPostTask(TID_IO, NewCefRunnableMethod(object.get(), &Counted::Add, 5, std::string("x"))));
  EXPECT_FALSE(object->HasOneRef());  // the queued task holds a reference
  release.Set();
  // Waits for the task to be finished, not just started, since its reference has to be gone for
  // the HasOneRef check.
  ASSERT_TRUE(cefsim::SimRuntimeControl::WaitForIdle());
  EXPECT_EQ(5, calls.load());
  EXPECT_TRUE(object->HasOneRef());
  CefShutdown();
}

TEST(CoreRuntime, FailedStartStartsNothing) {
  CefRefPtr<RecordingApp> app = new RecordingApp();
  // Armed before the start and used up by it: the second Start below succeeds with the same
  // settings.
  cefsim::SimRuntimeControl::FailNextInitialize();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Start(app.get()));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("CefInitialize failed"));
  // The start fails before the application is asked for its command line.
  EXPECT_EQ(0, app->command_line_calls);
  EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
  EXPECT_FALSE(Post(TID_UI, []() {}));
  EXPECT_FALSE(CefCookieManager::GetGlobalManager(NULL));
  CefShutdown();  // after a failed start: nothing happens
  EXPECT_EQ(1, cefsim::SimRuntimeControl::IgnoredShutdownCount());

  // Only that one start fails.
  ASSERT_TRUE(Start(app.get()));
  EXPECT_TRUE(app->context_initialized.Wait());
  CefShutdown();
  EXPECT_EQ(1, cefsim::SimRuntimeControl::ShutdownCount());
}

TEST(CoreRuntime, RefusesWhatItDoesNotSupport) {
  CefRefPtr<RecordingApp> app = new RecordingApp();
  CefSettings single = GoodSettings();
  // Asks for a message loop run by the application, which cefsim refuses; the log must name the
  // setting.
  single.multi_threaded_message_loop = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Start(app.get(), single));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("multi_threaded_message_loop"));
  CefSettings wrong_size = GoodSettings();
  // The constructor fills in the real size of the structure, which tells the library which layout
  // the caller was built with. 12 does not match it, so the start is refused.
  wrong_size.size = 12;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Start(app.get(), wrong_size));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, app->command_line_calls);
  // A refused start is not counted as an initialization.
  EXPECT_EQ(0, cefsim::SimRuntimeControl::InitializeCount());
}

// Without a context these calls reach CEF's NOTREACHED: a release libcef
// ignores them, so cefsim does too, but it logs and counts each one.
TEST(CoreRuntime, CallsWithoutAContextAreIgnoredLoggedAndCounted) {
  // One capture spans all the calls up to the last CefShutdown, including the valid start and stop
  // between them.
  testing::internal::CaptureStderr();
  CefShutdown();
  CefWindowInfo info;
  CefBrowserSettings settings;
  EXPECT_FALSE(CefBrowserHost::CreateBrowser(info, NULL, "http://a.test/", settings, NULL));
  EXPECT_FALSE(CefBrowserHost::CreateBrowserSync(info, NULL, "http://a.test/", settings, NULL));
  EXPECT_FALSE(CefRegisterSchemeHandlerFactory("hov", "", NULL));
  EXPECT_FALSE(CefCookieManager::GetGlobalManager(NULL));
  CefDoMessageLoopWork();
  // A valid start and stop add nothing to the list of ignored calls, which therefore holds
  // CefShutdown twice: the very first call and the very last.
  ASSERT_TRUE(Start(new RecordingApp()));
  cefsim_test::StopCef();
  CefShutdown();  // after a shutdown there is no context either
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ((std::vector<std::string>{"CefShutdown", "CefBrowserHost::CreateBrowser",
                                      "CefBrowserHost::CreateBrowserSync",
                                      "CefRegisterSchemeHandlerFactory",
                                      "CefCookieManager::GetGlobalManager",
                                      "CefDoMessageLoopWork", "CefShutdown"}),
            cefsim::SimRuntimeControl::CallsWithoutContext());
  EXPECT_NE(std::string::npos,
            log.find("CefBrowserHost::CreateBrowser called without a valid CEF context"))
      << log;
  // The two ignored shutdowns are counted apart from the one that ended a running context.
  EXPECT_EQ(2, cefsim::SimRuntimeControl::IgnoredShutdownCount());
  EXPECT_EQ(1, cefsim::SimRuntimeControl::ShutdownCount());
  EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
}

// Records the child processes CEF announces, with the thread it asks on.
class LaunchApp : public CefApp, public CefBrowserProcessHandler {
 public:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Joins the child's type and the thread into one string, such as "gpu-process@io", so a single
    // comparison checks both.
    launches.push_back(command_line->GetSwitchValue("type").ToString() +
                       (CefCurrentlyOn(TID_IO) ? "@io" : "@other"));
    launched.Set();
  }
  std::mutex mutex;
  std::vector<std::string> launches;
  Signal launched;
  IMPLEMENT_REFCOUNTING(LaunchApp);
};

// Before it launches a child process CEF asks the application: on the IO
// thread for the GPU process it starts with the browser process.
TEST(CoreRuntime, GpuProcessLaunchIsAnnouncedOnIoAtStart) {
  CefRefPtr<LaunchApp> app = new LaunchApp();
  ASSERT_TRUE(Start(app.get()));
  ASSERT_TRUE(app->launched.Wait());
  // The signal is set by the first announcement. Waiting for idle as well lets a further one
  // arrive, so the exact list below would expose it.
  ASSERT_TRUE(cefsim::SimRuntimeControl::WaitForIdle());
  {
    std::lock_guard<std::mutex> lock(app->mutex);
    EXPECT_EQ((std::vector<std::string>{"gpu-process@io"}), app->launches);
  }
  cefsim_test::StopCef();
}

// Records a line from each shutdown phase and compares the whole sequence.
TEST(CoreRuntime, ShutdownRunsHooksInOrderOnTheirThreads) {
  std::mutex mutex;
  std::vector<std::string> steps;
  // Called from the UI, IO and main threads in turn, hence the lock.
  auto record = [&](const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex);
    steps.push_back(step);
  };
  const std::thread::id main_thread = std::this_thread::get_id();
  // Runs first. The task it posts to IO must still run, and must do so before the IO hook:
  // "io-task" comes before "io".
  int ui = cefsim::SimRuntime::AddHook(cefsim::SimHookPhase::kShutdownUi, [&]() {
    record(CefCurrentlyOn(TID_UI) ? "ui" : "ui-wrong-thread");
    // Still possible to post while the hooks run.
    Post(TID_IO, [&]() { record("io-task"); });
  });
  int io = cefsim::SimRuntime::AddHook(cefsim::SimHookPhase::kShutdownIo, [&]() {
    record(CefCurrentlyOn(TID_IO) ? "io" : "io-wrong-thread");
  });
  int stopped = cefsim::SimRuntime::AddHook(cefsim::SimHookPhase::kStopped, [&]() {
    // By this phase the threads are gone: the hook runs on the thread that called CefShutdown, and
    // posting to UI must fail.
    record(std::this_thread::get_id() == main_thread && !Post(TID_UI, []() {}) ? "stopped" : "stopped-wrong");
  });
  ASSERT_TRUE(Start(new RecordingApp()));
  CefShutdown();
  // The hooks refer to this test's locals, so they must not stay registered after it returns.
  cefsim::SimRuntime::RemoveHook(ui);
  cefsim::SimRuntime::RemoveHook(io);
  cefsim::SimRuntime::RemoveHook(stopped);
  EXPECT_EQ((std::vector<std::string>{"ui", "io-task", "io", "stopped"}), steps);
}

TEST(CoreRuntime, CookieSchemesAreRecordedOnIo) {
  EXPECT_FALSE(CefCookieManager::GetGlobalManager(NULL));
  CefRefPtr<RecordingApp> app = new RecordingApp();
  CefRefPtr<CompletionSignal> completion = new CompletionSignal();
  // Runs on the UI thread inside OnContextInitialized. The check above shows that before the start
  // there is no global manager to call.
  app->on_context = [completion]() {
    std::vector<CefString> schemes;
    schemes.push_back("http");
    schemes.push_back("https");
    CefCookieManager::GetGlobalManager(NULL)->SetSupportedSchemes(schemes, completion.get());
  };
  ASSERT_TRUE(Start(app.get()));
  // The schemes are recorded on IO, after on_context has returned, so the test waits for the
  // completion callback and not for the context.
  ASSERT_TRUE(completion->done.Wait());
  EXPECT_TRUE(completion->on_io);
  EXPECT_EQ((std::vector<std::string>{"http", "https"}), cefsim::SimRuntimeControl::SupportedCookieSchemes());
  EXPECT_EQ(1, cefsim::SimRuntimeControl::SetSupportedSchemesCount());
  EXPECT_TRUE(CefRequestContext::GetGlobalContext()->IsGlobal());
  // Drops the lambda and with it the reference to completion before CEF shuts down.
  app->on_context = nullptr;
  CefShutdown();
}

// Starts a renderer thread on its own, without CefInitialize, and posts to it from outside and
// from itself.
TEST(CoreRuntime, RendererThreadReachesOnlyItself) {
  std::shared_ptr<cefsim::SimThread> renderer = cefsim::SimThread::Start(TID_RENDERER, "renderer");
  std::atomic<bool> on_renderer{false}, reposted_here{false};
  Signal done;
  ASSERT_TRUE(renderer->Post([&]() {
    on_renderer = CefCurrentlyOn(TID_RENDERER) && !CefCurrentlyOn(TID_UI);
    // TID_RENDERER can be reached here because the post comes from the renderer thread itself;
    // from the main thread of a browser process the same post is refused.
    Post(TID_RENDERER, [&]() {
      reposted_here = CefCurrentlyOn(TID_RENDERER);
      done.Set();
    });
  }));
  ASSERT_TRUE(done.Wait());
  EXPECT_TRUE(on_renderer);
  EXPECT_TRUE(reposted_here);
  renderer->Stop();
  // A stopped thread refuses new tasks instead of queuing them for nobody.
  EXPECT_FALSE(renderer->Post([]() {}));
}

// Creates objects of several kinds, releases them and expects the live count to return to zero.
TEST(CoreRuntime, NothingLivesAfterShutdown) {
  ASSERT_TRUE(Start(new RecordingApp()));
  {
    // The enclosing block ends before CefShutdown, so the test's own references are gone by then
    // and only those held by CEF's queues could remain.
    CefRefPtr<CefProcessMessage> msg = CefProcessMessage::Create("m");
    msg->GetArgumentList()->SetList(0, CefListValue::Create());
    ASSERT_TRUE(Post(TID_UI, [msg]() { msg->GetArgumentList()->SetInt(1, 1); }));
    // A delayed task still waiting at shutdown is dropped, not leaked.
    ASSERT_TRUE(Post(TID_IO, [msg]() {}, 60000));
    // Proves that the counter sees these objects; otherwise the zero after the shutdown would mean
    // little.
    EXPECT_GT(cefsim::SimRuntimeControl::LiveTotal(), 0);
    CefRefPtr<CefCookieManager> cookies = CefCookieManager::GetGlobalManager(NULL);
    CefRefPtr<CefTaskRunner> runner = CefTaskRunner::GetForThread(TID_UI);
  }
  CefShutdown();
  EXPECT_EQ(0, cefsim::SimRuntimeControl::LiveTotal()) << cefsim::SimRuntimeControl::LiveReport();
}

// An idle check that looked at each queue just once could return between two hops; the count below
// would then fall short.
TEST(CoreRuntime, WaitForIdleCoversTasksThatPostMoreTasks) {
  ASSERT_TRUE(Start(new RecordingApp()));
  std::atomic<int> hops{0};
  // bounce calls itself through tasks that hold it by reference, so it must outlive the last hop.
  // WaitForIdle makes sure of that before the test returns.
  std::function<void(int)> bounce = [&](int left) {
    ++hops;
    if (left > 0)
      Post(left % 2 ? TID_IO : TID_UI, [&bounce, left]() { bounce(left - 1); });
  };
  ASSERT_TRUE(Post(TID_UI, [&bounce]() { bounce(20); }));
  EXPECT_TRUE(cefsim::SimRuntimeControl::WaitForIdle());
  // bounce(20) runs once for each value from 20 down to 0, which makes 21 calls. Even values post
  // the next hop to UI and odd ones to IO.
  EXPECT_EQ(21, hops.load());
  CefShutdown();
}

TEST(CoreRuntime, ExitWithoutShutdownStopsTheThreads) {
  // In this style gtest runs the test binary afresh for the child process instead of continuing
  // from a bare fork, which is unreliable once threads exist. In the child, the task due in 60
  // seconds must not hold up the exit.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start(new RecordingApp());
        Post(TID_UI, []() {});
        Post(TID_IO, []() {}, 60000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
