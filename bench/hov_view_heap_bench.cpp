// The library's heap per view, with 50 views open at once, separated from what
// cefsim and Qt allocate for them.
//
// Method: a round opens 50 views on one page and waits until every browser has
// loaded and CEF's threads and the renderers are idle; the heap in use then,
// less the heap in use before the round, is the round's heap. (Heap in use is
// glibc's mallinfo2: the bytes of every arena's chunks in use plus the mmapped
// ones, whichever thread allocated them.) Library rounds open HovCefViews.
// Bare rounds do the same Qt and cefsim work without the library: each view is
// a QWidget holding, through a window container in a grid layout, a native
// frameless QWindow with a cefsim browser made as its child window by a bare
// CefClient, on the same page. The difference of the two, divided by 50, is
// what the library itself keeps per view: the view's members and guard, its
// host window's records, the browser client's record of the browser, and
// whatever else the library allocates for it. The views are shown, at one
// small size, as a host application shows its views. Each iteration makes one round of
// each, in alternating order, and closes every view before the next round; the
// medians over the iterations are reported (bytes).
#include "BenchHost.h"
#include "HovCefView.h"

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "testing/SimBrowserControl.h"

#include <QApplication>
#include <QGridLayout>
#include <QMetaType>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kViews = 50;
const char kUrl[] = "http://bench.test/";
const int kTimeoutMs = 60000;

class BareClient : public CefClient {
    IMPLEMENT_REFCOUNTING(BareClient);
};

// A view without the library: the same widgets, window and browser.
class BareView : public QWidget {
public:
    explicit BareView(CefRefPtr<CefClient> client)
    {
        auto* host = new QWindow();
        host->setFlags(Qt::FramelessWindowHint);
        host->create();
        auto* layout = new QGridLayout();
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(QWidget::createWindowContainer(host, this, Qt::WindowFlags()));
        setLayout(layout);

        CefWindowInfo info;
        info.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
        info.parent_window = reinterpret_cast<HWND>(static_cast<uintptr_t>(host->winId()));
        CefBrowserSettings settings;
        settings.plugins = STATE_ENABLED;
        CefBrowserHost::CreateBrowser(info, client, kUrl, settings, nullptr);
    }
};

void idle()
{
    for (int i = 0; i < 2; ++i) {
        cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    malloc_trim(0);
}

long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// Until the round's browsers (the kViews made after `browsersBefore`) have all
// loaded, or all closed, and nothing is queued anywhere.
void settle(int browsersBefore, bool closing)
{
    BenchHost::pumpUntil([&] {
        if (cefsim::SimBrowserControl::CreatedBrowserCount() < browsersBefore + kViews)
            return false;
        for (int id = browsersBefore + 1; id <= browsersBefore + kViews; ++id) {
            if (closing ? !cefsim::SimBrowserControl::IsClosed(id) : cefsim::SimBrowserControl::LoadsEnded(id) < 1)
                return false;
        }
        return true;
    });
    idle();
}

// Opens kViews views made by `make`, returns the heap they hold once loaded,
// closes them again.
long long openRound(const std::function<QWidget*()>& make)
{
    idle();
    const int before = cefsim::SimBrowserControl::CreatedBrowserCount();
    const long long heapBefore = heapInUse();
    std::vector<QWidget*> views;
    for (int i = 0; i < kViews; ++i) {
        QWidget* view = make();
        view->resize(64, 48);
        view->show();
        views.push_back(view);
    }
    settle(before, false);
    const long long held = heapInUse() - heapBefore;
    for (QWidget* view : views)
        delete view;
    settle(before, true);
    return held;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_ViewHeap(benchmark::State& state)
{
    CefRefPtr<CefClient> bareClient = new BareClient;
    auto library = [] { return static_cast<QWidget*>(new HovCefView(kUrl, nullptr)); };
    auto bare = [&] { return static_cast<QWidget*>(new BareView(bareClient)); };
    std::vector<double> libraryRounds, bareRounds, perView;
    bool libraryFirst = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        libraryFirst = !libraryFirst;
        long long lib = 0, base = 0;
        if (libraryFirst) {
            lib = openRound(library);
            base = openRound(bare);
        } else {
            base = openRound(bare);
            lib = openRound(library);
        }
        libraryRounds.push_back(static_cast<double>(lib));
        bareRounds.push_back(static_cast<double>(base));
        perView.push_back(static_cast<double>(lib - base) / kViews);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double library_per_view = median(perView);
    state.counters["library_round_bytes"] = median(libraryRounds);
    state.counters["bare_round_bytes"] = median(bareRounds);
    state.counters["library_bytes_per_view"] = library_per_view;
    std::fprintf(stderr, "summary: views=%d library_round=%.0fB bare_round=%.0fB library_per_view=%.0fB\n", kViews,
                 median(libraryRounds), median(bareRounds), library_per_view);
}

BENCHMARK(BM_ViewHeap)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    BenchHost::registerHostTypes();
    // The first view starts CEF and owns the browser client the others share;
    // it stays open through every round.
    auto* anchor = new HovCefView(kUrl, nullptr);
    const int anchorId = BenchHost::waitForClient()->GetMainBrowser()->GetIdentifier();
    BenchHost::pumpUntil([&] { return cefsim::SimBrowserControl::LoadsEnded(anchorId) >= 1; });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    delete anchor;
    HovCefView::shutdownCef();
    return 0;
}
