// How long a task posted from another thread takes to start running on
// CEF's UI thread (target: 10 µs median), beside a baseline hand-off to a
// plain thread waiting on a condition variable, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_task.h"

namespace {

using Clock = std::chrono::steady_clock;

class StampTask : public CefTask {
 public:
  explicit StampTask(std::atomic<long long>* started) : started_(started) {}
  void Execute() override {
    started_->store(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(),
                    std::memory_order_release);
  }

 private:
  std::atomic<long long>* started_;
  IMPLEMENT_REFCOUNTING(StampTask);
};

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void ReportMedian(benchmark::State& state, std::vector<double>& latencies_us) {
  if (latencies_us.empty())
    return;
  std::nth_element(latencies_us.begin(), latencies_us.begin() + latencies_us.size() / 2, latencies_us.end());
  state.counters["median_us"] = latencies_us[latencies_us.size() / 2];
}

// Per iteration: |post| hands a task that stores the time it starts to
// another thread (false: it could not); the time until the task starts.
void MeasureHandOff(benchmark::State& state,
                    const std::function<bool(std::atomic<long long>* started)>& post) {
  std::vector<double> latencies_us;
  for (auto _ : state) {
    std::atomic<long long> started{0};
    const long long posted = NowNs();
    if (!post(&started)) {
      state.SkipWithError("CefPostTask(TID_UI) failed: CEF is not running");
      break;
    }
    while (started.load(std::memory_order_acquire) == 0)
      std::this_thread::yield();
    const double seconds = (started.load() - posted) / 1e9;
    state.SetIterationTime(seconds);
    latencies_us.push_back(seconds * 1e6);
  }
  ReportMedian(state, latencies_us);
}

// Post from this thread to TID_UI; the time until the task starts.
void BM_PostTaskToUiThread(benchmark::State& state) {
  MeasureHandOff(state, [](std::atomic<long long>* started) {
    return CefPostTask(TID_UI, new StampTask(started));
  });
}
BENCHMARK(BM_PostTaskToUiThread)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Baseline: the same hand-off to a thread blocked on a condition variable.
class PlainWorker {
 public:
  PlainWorker() : thread_([this]() { Run(); }) {}
  ~PlainWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      cv_.notify_one();
    }
    thread_.join();
  }
  void Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
    cv_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      cv_.wait(lock, [this]() { return stop_ || !queue_.empty(); });
      if (stop_)
        return;
      std::function<void()> fn = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      fn();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

void BM_BaselineConditionVariableHandoff(benchmark::State& state) {
  PlainWorker worker;
  MeasureHandOff(state, [&worker](std::atomic<long long>* started) {
    worker.Post([started]() { started->store(NowNs(), std::memory_order_release); });
    return true;
  });
}
BENCHMARK(BM_BaselineConditionVariableHandoff)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  settings.no_sandbox = 1;
  if (!CefInitialize(CefMainArgs(GetModuleHandleW(NULL)), settings, NULL, NULL))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  CefShutdown();
  benchmark::Shutdown();
  return 0;
}
