// A page event broadcast from the GUI thread to a main browser and 8 popups
// announced to receive broadcasts (HovCefViewHandler::BroadcastProcessMessage),
// beside 9 bare sends of the same message to the same browsers, the two taking
// turns within every iteration. Only the sending is timed: after each turn the
// GUI thread waits, untimed, until every page has received the event, so that
// both variants start from idle renderers.
#include "BenchHost.h"
#include "HovCefPopupView.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"
#include "InterleavedTimer.h"

#include "include/cef_process_message.h"
#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

#include <QApplication>
#include <QMetaType>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kPopups = 8;

CefRefPtr<HovCefViewHandler> client;
std::vector<CefRefPtr<CefBrowser>> browsers; // the main browser, then the popups by identifier
std::atomic<long> received{0};

void listen()
{
    for (const CefRefPtr<CefBrowser>& browser : browsers)
        cefsim::SimQueryControl::AddEventListener(browser->GetIdentifier(),
                                                  [](const cefsim::SimPageEvent&) { ++received; });
}

void BM_PageEventBroadcast(benchmark::State& state)
{
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("TriggerEventMessage");
    message->GetArgumentList()->SetString(0, "onBenchEvent");
    message->GetArgumentList()->SetInt(1, 7);

    InterleavedTimer timer({{"broadcast", [&] { client->BroadcastProcessMessage(message); }},
                            {"sends",
                             [&] {
                                 for (const CefRefPtr<CefBrowser>& browser : browsers)
                                     browser->SendProcessMessage(PID_RENDERER, message);
                             }}},
                           {{0, 1}});
    long expected = received.load();
    long turns = 0;
    auto delivered = [&] {
        expected += static_cast<long>(browsers.size());
        BenchHost::pumpUntil([&] { return received.load() >= expected; });
        // The pages' record of received events would grow with every turn.
        if (++turns % 1000 == 0) {
            cefsim::SimQueryControl::Reset();
            listen();
        }
    };
    for (auto _ : state)
        timer.iterate(state, delivered);
    timer.report(state);
}

BENCHMARK(BM_PageEventBroadcast)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    BenchHost::registerHostTypes();
    HovCefView* view = BenchHost::showFirstView("http://bench.test/");
    client = CefManager::GetInstance()->GetHandler();
    browsers.push_back(client->GetMainBrowser());

    std::vector<HovCefPopupView*> popupViews;
    for (int i = 0; i < kPopups; ++i) {
        const std::string name = "bench" + std::to_string(i);
        auto* popupView = new HovCefPopupView(name, true, false, false, "http://popup.test/", view, nullptr);
        popupView->show();
        popupViews.push_back(popupView);
        BenchHost::pumpUntil([&] { return client->GetPopupBrowser(name) != nullptr; });
        browsers.push_back(client->GetPopupBrowser(name));
    }
    BenchHost::pumpUntil([] {
        for (const CefRefPtr<CefBrowser>& browser : browsers) {
            if (cefsim::SimBrowserControl::LoadsEnded(browser->GetIdentifier()) < 1)
                return false;
        }
        return true;
    });
    listen();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    cefsim::SimQueryControl::Reset();
    browsers.clear();
    client = nullptr;
    for (HovCefPopupView* popupView : popupViews)
        delete popupView;
    delete view;
    HovCefView::shutdownCef();
    return 0;
}
