// Process-message round trip page → browser → page through cefsim: the page
// (renderer thread) sends "Ping", the client answers "Pong" from the UI
// thread, the page receives it. Beside it, the same four thread hand-offs
// between plain threads with a condition variable, as the baseline.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <windows.h>

#include "SimBrowserControl.h"
#include "include/cef_app.h"
#include "include/cef_client.h"
#include "src/RendererProcess.h"

namespace {

// A flag the page side raises and the benchmark thread waits for: a short
// spin, then a condition variable.
class Flag {
 public:
  // The store happens under the mutex so that it cannot fall between a waiter's check of the flag
  // and its going to sleep, where the notify would be lost.
  void Raise() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      raised_.store(true, std::memory_order_release);
    }
    cv_.notify_one();
  }
  // The spin catches a flag raised within 20000 loads without the cost of sleeping. Both outcomes
  // then take the mutex, and the condition variable returns at once if the flag is already up.
  void Wait() {
    for (int i = 0; i < 20000; ++i) {
      if (raised_.load(std::memory_order_acquire))
        break;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this]() { return raised_.load(std::memory_order_acquire); });
    // Lowering the flag here consumes the raise, so each Flag serves one waiter, and two raises
    // before a Wait count as one.
    raised_.store(false, std::memory_order_relaxed);
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<bool> raised_{false};
};

Flag g_pong;

// Every stamp comes from the same monotonic clock, so stamps taken on different threads can be
// subtracted.
long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// When each leg of the current round trip ended (ns): the page's task ran,
// the client got "Ping", the page got "Pong".
std::atomic<long long> g_page_ran{0}, g_client_got{0}, g_page_got{0};

// Reorders v in place. An even count gives the upper of the two middle values: for {4, 1, 3, 2}
// index 2 holds 3. An empty vector gives 0.
double Median(std::vector<double>& v) {
  if (v.empty())
    return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

class PageApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId,
                                CefRefPtr<CefProcessMessage> message) override {
    if (message->GetName() == "Pong") {
      // Stamped before the raise: the benchmark thread reads it only after Wait has taken the same
      // mutex, so relaxed order is enough.
      g_page_got.store(NowNs(), std::memory_order_relaxed);
      g_pong.Raise();
    }
    return true;
  }
  IMPLEMENT_REFCOUNTING(PageApp);
};

class EchoClient : public CefClient, public CefLifeSpanHandler {
 public:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId,
                                CefRefPtr<CefProcessMessage> message) override {
    if (message->GetName() != "Ping")
      return false;
    // Stamped before the reply is created, so the cost of sending "Pong" counts towards the
    // client-to-page leg.
    g_client_got.store(NowNs(), std::memory_order_relaxed);
    browser->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("Pong"));
    return true;
  }
  IMPLEMENT_REFCOUNTING(EchoClient);
};

struct Environment {
  QGuiApplication* app = nullptr;
  QWindow* window = nullptr;
  int browser_id = 0;
  bool ok = false;
};

Environment& Env() {
  static Environment env;
  return env;
}

// Runs its setup once: the library may call the benchmark function several times, and later calls
// return early on env.ok, which is set only after the page has loaded.
bool SetUpBrowser() {
  Environment& env = Env();
  if (env.ok)
    return true;
  // Static because QGuiApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "cefsim_message_bench";
  static char* argv[] = {name, nullptr};
  env.app = new QGuiApplication(argc, argv);
  env.window = new QWindow();
  env.window->resize(200, 200);
  env.window->show();
  // PageApp reaches the renderer through this factory, not through CefInitialize, whose app
  // argument is null, so it is registered before the browser exists.
  cefsim::RendererProcess::AddAppFactory([]() { return new PageApp(); });
  CefSettings settings;
  // CEF's UI thread runs apart from this one, which can therefore block in g_pong.Wait() while
  // EchoClient answers.
  settings.multi_threaded_message_loop = 1;
  settings.no_sandbox = 1;
  if (!CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr))
    return false;
  CefWindowInfo info;
  RECT rect = {0, 0, 200, 200};
  info.SetAsChild(reinterpret_cast<HWND>(static_cast<uintptr_t>(env.window->winId())), rect);
  CefBrowserSettings browser_settings;
  if (!CefBrowserHost::CreateBrowser(info, new EchoClient(), "http://bench.test/",
                                     browser_settings, nullptr))
    return false;
  // CreateBrowser reports only success, not an identifier; the first browser is taken to have id
  // 1.
  env.browser_id = 1;
  if (!cefsim::SimBrowserControl::WaitForLoadsEnded(env.browser_id, 1, 10000))
    return false;
  env.ok = true;
  return true;
}

void BM_ProcessMessageRoundTrip(benchmark::State& state) {
  if (!SetUpBrowser()) {
    state.SkipWithError("cefsim could not start a browser (no X display?)");
    return;
  }
  std::shared_ptr<cefsim::RendererProcess> process =
      cefsim::RendererProcess::ForBrowser(Env().browser_id);
  // Per iteration: the whole trip and its legs (medians reported, in µs).
  std::vector<double> total, to_page, page_to_client, client_to_page, page_to_bench;
  for (auto _ : state) {
    const long long start = NowNs();
    process->PostTask([process]() {
      g_page_ran.store(NowNs(), std::memory_order_relaxed);
      process->SendProcessMessage(CefProcessMessage::Create("Ping"));
    });
    g_pong.Wait();
    const long long end = NowNs();
    // Nanoseconds become seconds for the library and microseconds for the vectors: 12500 ns is
    // 0.0000125 s and 12.5 µs.
    state.SetIterationTime((end - start) / 1e9);
    total.push_back((end - start) / 1e3);
    // The legs share their end points and so add up to the total. With start 0 and stamps 3000,
    // 7000, 10000 and end 12000 ns they are 3, 4, 3 and 2 µs, 12 in all. Their medians need not
    // add up.
    to_page.push_back((g_page_ran.load() - start) / 1e3);
    page_to_client.push_back((g_client_got.load() - g_page_ran.load()) / 1e3);
    client_to_page.push_back((g_page_got.load() - g_client_got.load()) / 1e3);
    page_to_bench.push_back((end - g_page_got.load()) / 1e3);
  }
  state.counters["median_us"] = Median(total);
  state.counters["bench_to_page_us"] = Median(to_page);
  state.counters["page_to_ui_us"] = Median(page_to_client);
  state.counters["ui_to_page_us"] = Median(client_to_page);
  state.counters["page_to_bench_us"] = Median(page_to_bench);
}
BENCHMARK(BM_ProcessMessageRoundTrip)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Baseline: four hand-offs (bench → "renderer" → "UI" → "renderer" → bench)
// between plain threads with the same kind of waits.
void BM_BaselineFourHandOffs(benchmark::State& state) {
  // Each flag has one raiser and one waiter. The threads capture them by reference, so both must
  // be joined before this function returns.
  Flag to_renderer, to_ui, back_to_renderer, done;
  std::atomic<bool> stop{false};
  std::thread renderer([&]() {
    for (;;) {
      to_renderer.Wait();
      if (stop)
        return;
      to_ui.Raise();
      back_to_renderer.Wait();
      done.Raise();
    }
  });
  std::thread ui([&]() {
    for (;;) {
      to_ui.Wait();
      if (stop)
        return;
      back_to_renderer.Raise();
    }
  });
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    to_renderer.Raise();
    done.Wait();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // No hand-off is under way once the last done.Wait() has returned. stop must be set before the
  // raises, or a woken thread would start another round; the renderer exits without raising to_ui,
  // so the UI thread needs its own wake-up.
  stop = true;
  to_renderer.Raise();
  to_ui.Raise();
  renderer.join();
  ui.join();
}
BENCHMARK(BM_BaselineFourHandOffs)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If the browser benchmark was filtered out, ok is false and both pointers are null, so the
  // deletes do nothing.
  if (Env().ok)
    CefShutdown();
  // The window has to go before the application object it depends on.
  delete Env().window;
  delete Env().app;
  return 0;
}
