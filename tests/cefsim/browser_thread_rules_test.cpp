// Windows' thread rules for the browser's window: it belongs to CEF's UI
// thread, so the GUI thread's calls that send to it (a move, the destruction
// of its host window) wait until the UI thread handles them between tasks.
// A UI thread that waits for the GUI thread meanwhile deadlocks, as on
// Windows; a watchdog shows it and then lets the threads go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hovwin32_threads.h"
#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim_test::BrowserFixture;
using cefsim_test::WaitUntil;

namespace {

// Waits on a CEF thread (WaitUntil pumps Qt, which is the GUI thread's own).
bool SpinUntil(const std::function<bool()>& done) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(cefsim_test::kWaitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Watches a sending call of the GUI thread: once a send is blocked, it waits
// `grace_ms` for the call to return (Done()); if it does not, it declares a
// deadlock and runs `release`, which must end the wait that blocks the owner.
class Watchdog {
 public:
  Watchdog(int grace_ms, std::function<void()> release)
      : thread_([this, grace_ms, release]() { Run(grace_ms, release); }) {}
  ~Watchdog() {
    Done();
    thread_.join();
  }
  void Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }
  bool fired() const { return fired_; }

 private:
  void Run(int grace_ms, const std::function<void()>& release) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto blocked_deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(cefsim_test::kWaitMs);
    while (!done_ && hovwin32::blockedSendCount() == 0 &&
           std::chrono::steady_clock::now() < blocked_deadline)
      changed_.wait_for(lock, std::chrono::milliseconds(5));
    if (!done_)
      changed_.wait_for(lock, std::chrono::milliseconds(grace_ms), [this]() { return done_; });
    if (done_)
      return;
    fired_ = true;
    lock.unlock();
    release();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

class ThreadRulesTest : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    hovwin32::setSentMessageObserver([this](HWND window, UINT message) {
      if (message == WM_WINDOWPOSCHANGED)
        Log(std::string(window == browser_window_ ? "browser" : "host") + " moved on " + ThreadName());
    });
    browser_id_ = CreateBrowser("http://rules.test/");
    ASSERT_TRUE(WaitForLoads(browser_id_, 1));
    browser_window_ = SimBrowserControl::GetBrowser(browser_id_)->GetHost()->GetWindowHandle();
  }

  void TearDown() override {
    hovwin32::setSentMessageObserver(nullptr);
    BrowserFixture::TearDown();
  }

  static std::string ThreadName() {
    if (CefCurrentlyOn(TID_UI))
      return "UI";
    return std::this_thread::get_id() == gui_thread_ ? "GUI" : "other";
  }

  void Log(const std::string& entry) {
    std::lock_guard<std::mutex> lock(log_mutex_);
    log_.push_back(entry);
  }
  std::vector<std::string> LogNow() {
    std::lock_guard<std::mutex> lock(log_mutex_);
    return log_;
  }

  static const std::thread::id gui_thread_;
  int browser_id_ = 0;
  HWND browser_window_ = nullptr;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

const std::thread::id ThreadRulesTest::gui_thread_ = std::this_thread::get_id();

// The state a UI task waits on, with a flag that the watchdog sets.
struct UiWait {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool answered = false;
  bool released = false;
  void Set(bool UiWait::*flag) {
    std::lock_guard<std::mutex> lock(mutex);
    this->*flag = true;
    changed.notify_all();
  }
};

TEST_F(ThreadRulesTest, BrowserWindowBelongsToTheUiThread) {
  bool owned_on_ui = false;
  ASSERT_TRUE(cefsim_test::RunOn(TID_UI, [&]() {
    owned_on_ui = hovwin32::isWindowOwnedByCurrentThread(browser_window_);
  }));
  EXPECT_TRUE(owned_on_ui);
  EXPECT_FALSE(hovwin32::isWindowOwnedByCurrentThread(browser_window_));
  EXPECT_TRUE(hovwin32::isWindowOwnedByCurrentThread(cefsim_test::HwndOf(parent_.get())));
}

TEST_F(ThreadRulesTest, MoveFromGuiThreadWaitsForTheUiThreadBetweenTasks) {
  // A running task is not interrupted: the move waits for its end, and comes
  // before the task posted after it.
  std::atomic<bool> running{false};
  cefsim_test::Post(TID_UI, [&]() {
    running = true;
    SpinUntil([]() { return hovwin32::blockedSendCount() > 0; });
    Log("task ends");
  });
  cefsim_test::Post(TID_UI, [&]() { Log("next task"); });
  ASSERT_TRUE(WaitUntil([&]() { return running.load(); }));
  Watchdog watchdog(cefsim_test::kWaitMs, hovwin32::abandonBlockedSends);
  ASSERT_TRUE(MoveWindow(browser_window_, 3, 4, 150, 90, TRUE));
  watchdog.Done();
  const std::vector<std::string> at_return = LogNow();
  ASSERT_LE(2u, at_return.size());
  EXPECT_EQ("task ends", at_return[0]);
  EXPECT_EQ("browser moved on UI", at_return[1]);
  RECT rect{};
  ASSERT_TRUE(GetClientRect(browser_window_, &rect));
  EXPECT_EQ(150, rect.right);
  EXPECT_EQ(90, rect.bottom);
  ASSERT_TRUE(WaitUntil([&]() { return LogNow().size() == 3; }));
  EXPECT_EQ("next task", LogNow().back());
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(ThreadRulesTest, ThreadsBlockedInSendsHandleEachOthersMessages) {
  QWindow host_child(parent_.get());
  host_child.resize(20, 20);
  host_child.create();
  const HWND host_window = cefsim_test::HwndOf(&host_child);
  // The UI thread sends to the GUI thread's window while the GUI thread is
  // blocked sending to the UI thread's: each handles the other's message.
  std::atomic<bool> running{false};
  cefsim_test::Post(TID_UI, [&]() {
    running = true;
    SpinUntil([]() { return hovwin32::blockedSendCount() > 0; });
    EXPECT_TRUE(MoveWindow(host_window, 1, 1, 30, 30, FALSE));
    Log("UI send returned");
  });
  ASSERT_TRUE(WaitUntil([&]() { return running.load(); }));
  Watchdog watchdog(cefsim_test::kWaitMs, hovwin32::abandonBlockedSends);
  EXPECT_TRUE(MoveWindow(browser_window_, 0, 0, 120, 80, FALSE));
  watchdog.Done();
  EXPECT_FALSE(watchdog.fired());
  // The UI thread handled the GUI thread's move inside its own send, before
  // its task went on; the two moves ran at the same time.
  ASSERT_TRUE(WaitUntil([&]() { return LogNow().size() == 3; }));
  std::vector<std::string> log = LogNow();
  EXPECT_EQ("UI send returned", log[2]);
  std::sort(log.begin(), log.begin() + 2);
  EXPECT_EQ("browser moved on UI", log[0]);
  EXPECT_EQ("host moved on GUI", log[1]);
}

TEST_F(ThreadRulesTest, DestroyingTheHostWindowClosesTheBrowserBeforeItReturns) {
  std::atomic<bool> destroying{false};
  bool inside_destruction = false;
  client_->before_close = [&](CefRefPtr<CefBrowser>) { inside_destruction = destroying; };
  destroying = true;
  parent_->destroy();
  destroying = false;
  EXPECT_EQ(1, client_->Count("OnBeforeClose"));
  EXPECT_TRUE(inside_destruction);
  EXPECT_EQ(cefsim_test::Thread::kUI, client_->EventsNamed("OnBeforeClose")[0].thread);
  EXPECT_EQ(0, client_->Count("DoClose"));
  EXPECT_FALSE(IsWindow(browser_window_));
  EXPECT_TRUE(SimBrowserControl::IsClosed(browser_id_));
}

TEST_F(ThreadRulesTest, MovingWhileTheUiThreadWaitsForTheGuiThreadDeadlocks) {
  UiWait wait;
  cefsim_test::Post(TID_UI, [&]() {
    std::unique_lock<std::mutex> lock(wait.mutex);
    wait.started = true;
    wait.changed.notify_all();
    // What a CEF callback that waits for the GUI thread does.
    wait.changed.wait(lock, [&]() { return wait.answered || wait.released; });
    Log(wait.answered ? "UI got the answer" : "UI released by the watchdog");
  });
  ASSERT_TRUE(WaitUntil([&]() {
    std::lock_guard<std::mutex> lock(wait.mutex);
    return wait.started;
  }));
  Watchdog watchdog(1000, [&]() { wait.Set(&UiWait::released); });
  EXPECT_TRUE(MoveWindow(browser_window_, 0, 0, 100, 70, TRUE));
  watchdog.Done();
  wait.Set(&UiWait::answered);
  EXPECT_TRUE(watchdog.fired());
  EXPECT_EQ((std::vector<std::string>{"UI released by the watchdog", "browser moved on UI"}), LogNow());
}

TEST_F(ThreadRulesTest, DestroyingTheHostWhileTheUiThreadWaitsForAGuiLockDeadlocks) {
  std::timed_mutex gui_lock;
  std::atomic<bool> ui_waiting{false};
  std::atomic<bool> released{false};
  gui_lock.lock();
  cefsim_test::Post(TID_UI, [&]() {
    ui_waiting = true;
    // Waits for the lock as a plain lock() would, but the watchdog can end it.
    bool locked = false;
    while (!released && !(locked = gui_lock.try_lock_for(std::chrono::milliseconds(10)))) {
    }
    if (locked)
      gui_lock.unlock();
    Log(locked ? "UI got the lock" : "UI released by the watchdog");
  });
  ASSERT_TRUE(WaitUntil([&]() { return ui_waiting.load(); }));
  client_->before_close = [&](CefRefPtr<CefBrowser>) { Log("OnBeforeClose"); };
  {
    Watchdog watchdog(1000, [&]() { released = true; });
    parent_->destroy();
    watchdog.Done();
    EXPECT_TRUE(watchdog.fired());
  }
  gui_lock.unlock();
  EXPECT_EQ((std::vector<std::string>{"UI released by the watchdog", "OnBeforeClose"}), LogNow());
}

}  // namespace
