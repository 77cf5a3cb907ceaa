#include "SimThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "SimLiveCounter.h"
#include "SimTaskRunner.h"
#include "hovwin32_threads.h"

namespace cefsim {

namespace {

thread_local SimThread* t_current = nullptr;

using Clock = std::chrono::steady_clock;

// A task waiting in a queue counts as a live object until it has run or
// been dropped.
struct QueuedFn {
  SimThread::Fn fn;
  SimLive<SimLiveKind::kTask> live;
};

}  // namespace

struct SimThread::Impl {
  Impl() : io(1), work(boost::asio::make_work_guard(io)) {}

  // No Asio timers: an io_context without them waits on a condition
  // variable, which wakes faster than its epoll reactor. Delayed tasks wait
  // in |delayed| and the loop below sleeps until the earliest is due.
  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
  std::thread thread;

  mutable std::mutex mutex;
  bool accepting = true;  // guarded by mutex
  bool joined = false;    // guarded by mutex
  std::multimap<Clock::time_point, std::shared_ptr<QueuedFn>> delayed;  // guarded by mutex
  Clock::time_point waiting_until = Clock::time_point::max();        // guarded by mutex

  std::atomic<int> busy{0};
  std::atomic<unsigned long long> completed{0};

  void RunQueued(const std::shared_ptr<QueuedFn>& queued) {
    // Messages sent to this thread's windows are handled between tasks, and
    // before the tasks that were posted, as a Windows message loop does.
    hovwin32::handleSentMessages();
    SimThread::Fn fn;
    fn.swap(queued->fn);
    fn();
    // Release what the task holds here, on its thread, before counting it done.
    fn = nullptr;
    completed.fetch_add(1);
    busy.fetch_sub(1);
    hovwin32::handleSentMessages();
  }

  // Thread only: runs the delayed tasks that are due; returns when the next
  // one is.
  Clock::time_point RunDue() {
    std::vector<std::shared_ptr<QueuedFn>> due;
    Clock::time_point next;
    {
      std::lock_guard<std::mutex> lock(mutex);
      const Clock::time_point now = Clock::now();
      while (!delayed.empty() && delayed.begin()->first <= now) {
        due.push_back(delayed.begin()->second);
        delayed.erase(delayed.begin());
      }
      busy.fetch_add(static_cast<int>(due.size()));
    }
    for (const std::shared_ptr<QueuedFn>& queued : due)
      RunQueued(queued);
    std::lock_guard<std::mutex> lock(mutex);
    next = delayed.empty() ? Clock::time_point::max() : delayed.begin()->first;
    waiting_until = next;
    return next;
  }

  void Loop() {
    for (;;) {
      const Clock::time_point next = RunDue();
      if (next == Clock::time_point::max())
        io.run_one();
      else
        io.run_one_until(next);
      if (io.stopped())
        return;
    }
  }
};

SimThread::SimThread(CefThreadId id, const std::string& name) : id_(id), name_(name), impl_(new Impl()) {}

std::shared_ptr<SimThread> SimThread::Start(CefThreadId id, const std::string& name) {
  std::shared_ptr<SimThread> thread(new SimThread(id, name));
  std::mutex started_mutex;
  std::condition_variable started_cv;
  bool started = false;
  SimThread* raw = thread.get();
  thread->impl_->thread = std::thread([raw, &started_mutex, &started_cv, &started]() {
    t_current = raw;
    pthread_setname_np(pthread_self(), raw->name_.substr(0, 15).c_str());
    {
      // Notify under the lock: Start() returns (destroying the condition
      // variable) as soon as it sees |started|.
      std::lock_guard<std::mutex> lock(started_mutex);
      started = true;
      started_cv.notify_one();
    }
    Impl* impl = raw->impl_.get();
    // An idle thread wakes up for a message sent to its windows.
    hovwin32::setSentMessageWaker([impl]() {
      boost::asio::post(impl->io, []() { hovwin32::handleSentMessages(); });
    });
    impl->Loop();
    // What is sent from now on is handled when the thread ends.
    hovwin32::setSentMessageWaker(nullptr);
    t_current = nullptr;
  });
  std::unique_lock<std::mutex> lock(started_mutex);
  started_cv.wait(lock, [&started]() { return started; });
  return thread;
}

SimThread* SimThread::Current() { return t_current; }

SimThread::~SimThread() {
  if (BelongsToCurrentThread()) {
    // Dropped by the thread itself while still running: it cannot join
    // itself, so let it finish on its own and keep what it uses alive.
    std::fprintf(stderr, "[cefsim] SimThread '%s' released on its own thread without Stop()\n", name_.c_str());
    impl_->thread.detach();
    impl_.release();
    return;
  }
  Stop();
}

bool SimThread::Post(Fn fn, int64 delay_ms) {
  if (!fn)
    return false;
  std::shared_ptr<QueuedFn> queued = std::make_shared<QueuedFn>();
  queued->fn = std::move(fn);
  Impl* impl = impl_.get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  if (!impl->accepting)
    return false;
  if (delay_ms <= 0) {
    impl->busy.fetch_add(1);
    boost::asio::post(impl->io, [impl, queued]() { impl->RunQueued(queued); });
    return true;
  }
  const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay_ms);
  impl->delayed.emplace(due, queued);
  if (due < impl->waiting_until) {
    // Wake the loop so that it waits for this earlier task.
    impl->waiting_until = due;
    boost::asio::post(impl->io, []() {});
  }
  return true;
}

bool SimThread::PostTask(CefRefPtr<CefTask> task, int64 delay_ms) {
  if (!task)
    return false;
  return Post([task]() { task->Execute(); }, delay_ms);
}

bool SimThread::RunAndWait(Fn fn, int timeout_ms) {
  if (!fn)
    return false;
  if (BelongsToCurrentThread()) {
    fn();
    return true;
  }
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
  const bool posted = Post([fn, state]() {
    fn();
    std::lock_guard<std::mutex> lock(state->mutex);
    state->done = true;
    state->cv.notify_all();
  });
  if (!posted)
    return false;
  std::unique_lock<std::mutex> lock(state->mutex);
  return state->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&state]() { return state->done; });
}

bool SimThread::BelongsToCurrentThread() const { return t_current == this; }

bool SimThread::IsAccepting() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->accepting;
}

int SimThread::Busy() const { return impl_->busy.load(); }

unsigned long long SimThread::Completed() const { return impl_->completed.load(); }

CefRefPtr<CefTaskRunner> SimThread::GetTaskRunner() {
  return new SimTaskRunner(shared_from_this());
}

void SimThread::Stop() {
  Impl* impl = impl_.get();
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    if (impl->joined)
      return;
    if (impl->accepting) {
      impl->accepting = false;
      // Queued behind every task already posted: those run first.
      boost::asio::post(impl->io, [impl]() {
        std::multimap<Clock::time_point, std::shared_ptr<QueuedFn>> dropped;
        {
          std::lock_guard<std::mutex> inner(impl->mutex);
          dropped.swap(impl->delayed);
        }
        dropped.clear();  // releases the tasks here, on their thread
        impl->work.reset();
      });
    }
  }
  if (BelongsToCurrentThread())
    return;  // the thread ends once the queue is drained
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    if (impl->joined)
      return;
    impl->joined = true;
  }
  if (impl->thread.joinable())
    impl->thread.join();
}

}  // namespace cefsim
