// The query round trip page -> HovClientQuery -> processHovQueryRequest ->
// responseSuccess -> page callback, beside a baseline that makes the same
// thread hops (GUI -> renderer -> UI -> GUI -> UI -> renderer) with bare cefsim tasks
// and a bare queued Qt call.
#include "HovCefView.h"
#include "support/FunctionTask.h"

#include "include/cef_task.h"
#include "src/RendererProcess.h"
#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

#include <QApplication>
#include <QMetaType>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

class AnsweringView : public HovCefView {
public:
    explicit AnsweringView(const QString& url) : HovCefView(url, nullptr) {}
    ~AnsweringView() override { detachBrowserEvents(); }

protected:
    void processHovQueryRequest(HovQueryRequest reqeust) override { reqeust.responseSuccess(reqeust.request()); }
};

QApplication* app = nullptr;
AnsweringView* view = nullptr;
int browserId = 0;

void pumpUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_QueryRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        std::shared_ptr<cefsim::SimQueryHandle> query = cefsim::SimQueryControl::Call(browserId, "ping", false);
        pumpUntil([&] { return !query->answers().empty(); });
    }
}

void BM_BareHopsBaseline(benchmark::State& state)
{
    QObject target;
    std::shared_ptr<cefsim::RendererProcess> renderer = cefsim::RendererProcess::ForBrowser(browserId);
    if (!renderer) {
        state.SkipWithError("no render process");
        return;
    }
    for (auto _ : state) {
        std::atomic<bool> done{false};
        // The query's own hops: GUI -> renderer (the page calls), renderer -> UI
        // (the router's message), UI -> GUI (queued slot), GUI -> UI (the
        // answer), UI -> renderer (the page's callback), seen from the GUI thread.
        renderer->PostTask([&] {
            CefPostTask(TID_UI, new hovtest::FunctionTask([&] {
                QMetaObject::invokeMethod(
                    &target,
                    [&] {
                        CefPostTask(TID_UI,
                                    new hovtest::FunctionTask([&] { renderer->PostTask([&] { done = true; }); }));
                    },
                    Qt::QueuedConnection);
            }));
        });
        pumpUntil([&] { return done.load(); });
    }
}

BENCHMARK(BM_QueryRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareHopsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    app = new QApplication(qtArgc, argv);
    qRegisterMetaType<std::wstring>("std::wstring");
    qRegisterMetaType<uint32_t>("uint32_t");
    view = new AnsweringView("http://bench.test/");
    view->show();
    pumpUntil([] { return !cefsim::SimBrowserControl::LiveBrowsers().empty(); });
    browserId = cefsim::SimBrowserControl::LiveBrowsers().front()->GetIdentifier();
    pumpUntil([] { return cefsim::SimBrowserControl::LoadsEnded(browserId) >= 1; });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    delete view;
    HovCefView::shutdownCef();
    delete app;
    return 0;
}
