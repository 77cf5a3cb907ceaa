// The browser client's navigation decision for a link in a popup announced
// with linksOpenExternally: OnBeforeBrowse asks the URL helper service twice
// (whether the navigation keeps pending queries, then whether the URL is
// internal; the second lookup finds the object the first one still holds in
// the registry's live table) and lets the link stay in the popup. Beside it,
// taking turns within every iteration:
// - main: the same call for the main browser (one lookup, no popup policy);
// - lookups: the library's two service lookups (GetUrlHelper twice, the
//   second while the first is held), as the decision makes them;
// - bare: the same two lookups written bare on the registry's tables, with the
//   name kept at hand: one search of the live table and one of the factory
//   table, the create, the shared owner and its live entry, the hand-back,
//   then one search of the live table for the second. This is what the
//   registry and the URL service cost whoever looks them up; the decision's
//   ratio to it is what the library adds around the two lookups.
// Everything runs on CEF's UI thread, where CEF makes the call. The operator
// new calls of one call of each variant (all threads' allocations counted
// only on this thread) are reported as "<variant>_allocs".
#include "BenchHost.h"
#include "HovCefPopupView.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"
#include "InterleavedTimer.h"
#include "MakerServices.h"
#include "Nuvola.h"
#include "client/FakeRequest.h"
#include "support/FunctionTask.h"

#include "include/cef_task.h"
#include "testing/SimBrowserControl.h"

#include <QApplication>
#include <QMetaType>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>

namespace {
thread_local long allocations = 0;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

const std::wstring kUrlHelperName = L"hovutils.dll@UrlHelper";

CefRefPtr<HovCefViewHandler> client;
CefRefPtr<CefBrowser> popup;
CefRefPtr<CefBrowser> mainBrowser;

std::shared_ptr<HovUtils::IUrlHelper> bareLookup(Framework::Nuvola& registry, const std::wstring& name)
{
    std::shared_ptr<Framework::Nuvola::Factory> factory;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto live = registry.liveObjects.find(name);
        if (live != registry.liveObjects.end()) {
            if (std::shared_ptr<void> object = live->second.lock())
                return std::static_pointer_cast<HovUtils::IUrlHelper>(object);
        }
        auto found = registry.factories.find(name);
        if (found == registry.factories.end())
            return nullptr;
        factory = found->second;
    }
    Framework::Nuvola* owner = &registry;
    auto* object = static_cast<HovUtils::IUrlHelper*>(factory->create());
    std::shared_ptr<HovUtils::IUrlHelper> result(object, [owner, factory, &name](HovUtils::IUrlHelper* gone) {
        {
            std::lock_guard<std::mutex> lock(owner->mutex);
            owner->liveObjects.erase(name);
        }
        factory->release(gone);
    });
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.liveObjects[name] = result;
    return result;
}

void bareLookups()
{
    std::shared_ptr<Framework::Nuvola> registry = Framework::GetNuvola();
    std::shared_ptr<HovUtils::IUrlHelper> held = bareLookup(*registry, kUrlHelperName);
    registry = Framework::GetNuvola();
    std::shared_ptr<HovUtils::IUrlHelper> again = bareLookup(*registry, kUrlHelperName);
    benchmark::DoNotOptimize(held.get());
    benchmark::DoNotOptimize(again.get());
}

void libraryLookups()
{
    std::shared_ptr<HovUtils::IUrlHelper> held = GetUrlHelper();
    std::shared_ptr<HovUtils::IUrlHelper> again = GetUrlHelper();
    benchmark::DoNotOptimize(held.get());
    benchmark::DoNotOptimize(again.get());
}

long allocationsOf(const std::function<void()>& call)
{
    call(); // warm
    const long before = allocations;
    call();
    return allocations - before;
}

void BM_NavigationDecision(benchmark::State& state)
{
    CefRefPtr<CefFrame> popupFrame = popup->GetMainFrame();
    CefRefPtr<CefRequest> popupLink = new clienttest::FakeRequest("http://popup.test/next", TT_LINK);
    CefRefPtr<CefFrame> mainFrame = mainBrowser->GetMainFrame();
    CefRefPtr<CefRequest> mainLink = new clienttest::FakeRequest("http://bench.test/next", TT_LINK);
    auto popupDecision = [&] { benchmark::DoNotOptimize(client->OnBeforeBrowse(popup, popupFrame, popupLink, false)); };
    auto mainDecision = [&] {
        benchmark::DoNotOptimize(client->OnBeforeBrowse(mainBrowser, mainFrame, mainLink, false));
    };
    // The decision's first lookup has loaded the providing module.
    if (!bareLookup(*Framework::GetNuvola(), kUrlHelperName)) {
        state.SkipWithError("the URL helper's module is not loaded");
        return;
    }

    InterleavedTimer timer({{"popup", popupDecision}, {"main", mainDecision}, {"lookups", libraryLookups}, {"bare", bareLookups}},
                           {{0, 3}, {2, 3}, {0, 2}}, 64);
    for (auto _ : state)
        timer.iterate(state);
    timer.report(state);
    state.counters["popup_allocs"] = allocationsOf(popupDecision);
    state.counters["main_allocs"] = allocationsOf(mainDecision);
    state.counters["lookups_allocs"] = allocationsOf(libraryLookups);
    state.counters["bare_allocs"] = allocationsOf(bareLookups);
}

BENCHMARK(BM_NavigationDecision)->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    BenchHost::registerHostTypes();
    HovCefView* view = BenchHost::showFirstView("http://bench.test/");
    client = CefManager::GetInstance()->GetHandler();
    mainBrowser = client->GetMainBrowser();
    auto* popupView = new HovCefPopupView("bench", false, false, true, "http://popup.test/", view, nullptr);
    popupView->show();
    BenchHost::pumpUntil([] { return client->GetPopupBrowser("bench") != nullptr; });
    popup = client->GetPopupBrowser("bench");
    const int popupId = popup->GetIdentifier();
    const int mainId = mainBrowser->GetIdentifier();
    BenchHost::pumpUntil([&] {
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
