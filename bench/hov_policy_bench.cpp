// The browser client's navigation decision for a link in a popup announced
// with linksOpenExternally: OnBeforeBrowse asks the URL helper service twice
// (whether the navigation keeps pending queries, then whether the URL is
// internal; the second lookup finds the object the first one still holds in
// the registry's live table) and lets the link stay in the popup. Beside it,
// in the same run: the same call for the main browser (one lookup, no popup
// policy) and the two bare service lookups. Everything runs on CEF's UI
// thread, where CEF makes the call.
#include "CefManager.h"
#include "HovCefPopupView.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"
#include "MakerServices.h"
#include "client/FakeRequest.h"
#include "support/FunctionTask.h"

#include "include/cef_task.h"
#include "testing/SimBrowserControl.h"

#include <QApplication>
#include <QMetaType>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace {

CefRefPtr<HovCefViewHandler> client;
CefRefPtr<CefBrowser> popup;
CefRefPtr<CefBrowser> mainBrowser;

void pumpUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_PopupLinkDecision(benchmark::State& state)
{
    CefRefPtr<CefFrame> frame = popup->GetMainFrame();
    CefRefPtr<CefRequest> link = new clienttest::FakeRequest("http://popup.test/next", TT_LINK);
    for (auto _ : state) {
        const bool cancelled = client->OnBeforeBrowse(popup, frame, link, false);
        benchmark::DoNotOptimize(cancelled);
    }
}

void BM_MainBrowserDecision(benchmark::State& state)
{
    CefRefPtr<CefFrame> frame = mainBrowser->GetMainFrame();
    CefRefPtr<CefRequest> link = new clienttest::FakeRequest("http://bench.test/next", TT_LINK);
    for (auto _ : state) {
        const bool cancelled = client->OnBeforeBrowse(mainBrowser, frame, link, false);
        benchmark::DoNotOptimize(cancelled);
    }
}

void BM_TwoServiceLookups(benchmark::State& state)
{
    for (auto _ : state) {
        std::shared_ptr<HovUtils::IUrlHelper> held = GetUrlHelper();
        std::shared_ptr<HovUtils::IUrlHelper> again = GetUrlHelper();
        benchmark::DoNotOptimize(held.get());
        benchmark::DoNotOptimize(again.get());
    }
}

BENCHMARK(BM_PopupLinkDecision)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainBrowserDecision)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TwoServiceLookups)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qRegisterMetaType<std::wstring>("std::wstring");
    qRegisterMetaType<uint32_t>("uint32_t");
    auto* view = new HovCefView("http://bench.test/", nullptr);
    view->show();
    pumpUntil([] { return CefManager::GetInstance()->GetHandler() && CefManager::GetInstance()->GetHandler()->GetMainBrowser(); });
    client = CefManager::GetInstance()->GetHandler();
    mainBrowser = client->GetMainBrowser();
    auto* popupView = new HovCefPopupView("bench", false, false, true, "http://popup.test/", view, nullptr);
    popupView->show();
    pumpUntil([] { return client->GetPopupBrowser("bench") != nullptr; });
    popup = client->GetPopupBrowser("bench");
    const int popupId = popup->GetIdentifier();
    const int mainId = mainBrowser->GetIdentifier();
    pumpUntil([&] {
        return cefsim::SimBrowserControl::LoadsEnded(popupId) >= 1 && cefsim::SimBrowserControl::LoadsEnded(mainId) >= 1;
    });

    // The GUI thread waits without spinning while CEF's UI thread measures:
    // nothing in the measured calls needs it.
    benchmark::Initialize(&argc, argv);
    std::promise<void> done;
    CefPostTask(TID_UI, new hovtest::FunctionTask([&] {
                    benchmark::RunSpecifiedBenchmarks();
                    done.set_value();
                }));
    done.get_future().wait();

    popup = nullptr;
    mainBrowser = nullptr;
    client = nullptr;
    delete popupView;
    delete view;
    HovCefView::shutdownCef();
    return 0;
}
