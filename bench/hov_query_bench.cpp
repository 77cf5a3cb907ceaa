// The query round trip page -> HovClientQuery -> processHovQueryRequest ->
// responseSuccess -> page callback, beside two baselines, the three taking
// turns within every iteration:
// - fair: the same page, browser client, message router and renderer; the
//   query goes to a bare router handler, registered ahead of the library's,
//   that hands it to the GUI thread with a queued functor and answers it from
//   there. Everything the library does not own (cefsim's router, its process
//   message copies, the router's own re-posts to CEF's UI thread) is on both
//   sides, so the ratio is what the library adds.
// - hops: the same thread hops (GUI -> renderer -> UI -> GUI -> UI ->
//   renderer) made with bare cefsim tasks and a bare queued Qt call.
#include "BenchHost.h"
#include "HovCefView.h"
#include "InterleavedTimer.h"
#include "support/FunctionTask.h"

#include "include/cef_task.h"
#include "include/wrapper/cef_message_router.h"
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

const char kLibraryRequest[] = "lib:ping";
const char kBareRequest[] = "bar:ping";

class AnsweringView : public HovCefView {
public:
    explicit AnsweringView(const QString& url) : HovCefView(url, nullptr) {}
    ~AnsweringView() override { detachBrowserEvents(); }

protected:
    void processHovQueryRequest(HovQueryRequest reqeust) override { reqeust.responseSuccess(reqeust.request()); }
};

// Takes the queries whose text starts with 'b', hands each to the GUI thread
// and answers it there with its own text; leaves the others to the library.
class BareHandler : public CefMessageRouterBrowserSide::Handler {
public:
    explicit BareHandler(QObject* guiTarget) : guiTarget(guiTarget) {}
    bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64, const CefString& request, bool,
                 CefRefPtr<Callback> callback) override
    {
        if (request.empty() || request.c_str()[0] != 'b')
            return false;
        const CefString text = request;
        QMetaObject::invokeMethod(
            guiTarget, [callback, text] { callback->Success(text); }, Qt::QueuedConnection);
        return true;
    }

private:
    QObject* guiTarget;
};

QApplication* app = nullptr;
AnsweringView* view = nullptr;
int browserId = 0;

void onUi(const std::function<void()>& fn)
{
    std::atomic<bool> done{false};
    CefPostTask(TID_UI, new hovtest::FunctionTask([&] {
                    fn();
                    done = true;
                }));
    BenchHost::pumpUntil([&] { return done.load(); });
}

void roundTrip(const char* request)
{
    std::shared_ptr<cefsim::SimQueryHandle> query = cefsim::SimQueryControl::Call(browserId, request, false);
    BenchHost::pumpUntil([&] { return !query->answers().empty(); });
}

void bareHops(QObject& target, const std::shared_ptr<cefsim::RendererProcess>& renderer)
{
    std::atomic<bool> done{false};
    // The query's own hops: GUI -> renderer (the page calls), renderer -> UI
    // (the router's message), UI -> GUI (queued slot), GUI -> UI (the
    // answer), UI -> renderer (the page's callback), seen from the GUI thread.
    renderer->PostTask([&] {
        CefPostTask(TID_UI, new hovtest::FunctionTask([&] {
            QMetaObject::invokeMethod(
                &target,
                [&] {
                    CefPostTask(TID_UI, new hovtest::FunctionTask([&] { renderer->PostTask([&] { done = true; }); }));
                },
                Qt::QueuedConnection);
        }));
    });
    BenchHost::pumpUntil([&] { return done.load(); });
}

void BM_QueryRoundTrip(benchmark::State& state)
{
    std::shared_ptr<cefsim::RendererProcess> renderer = cefsim::RendererProcess::ForBrowser(browserId);
    if (!renderer) {
        state.SkipWithError("no render process");
        return;
    }
    QObject target;
    BareHandler bare(&target);
    CefRefPtr<CefMessageRouterBrowserSide> router;
    onUi([&] {
        router = CefManager::GetInstance()->GetHandler()->GetMessageRouter();
        if (router)
            router->AddHandler(&bare, true);
    });
    if (!router) {
        state.SkipWithError("no message router");
        return;
    }

    InterleavedTimer timer({{"library", [] { roundTrip(kLibraryRequest); }},
                            {"fair", [] { roundTrip(kBareRequest); }},
                            {"hops", [&] { bareHops(target, renderer); }}},
                           {{0, 1}, {0, 2}, {1, 2}});
    for (auto _ : state)
        timer.iterate(state);
    timer.report(state);

    onUi([&] {
        router->RemoveHandler(&bare);
        router = nullptr;
    });
}

BENCHMARK(BM_QueryRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    app = new QApplication(qtArgc, argv);
    BenchHost::registerHostTypes();
    view = new AnsweringView("http://bench.test/");
    view->show();
    BenchHost::pumpUntil([] { return !cefsim::SimBrowserControl::LiveBrowsers().empty(); });
    browserId = cefsim::SimBrowserControl::LiveBrowsers().front()->GetIdentifier();
    BenchHost::pumpUntil([] { return cefsim::SimBrowserControl::LoadsEnded(browserId) >= 1; });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    delete view;
    HovCefView::shutdownCef();
    delete app;
    return 0;
}
