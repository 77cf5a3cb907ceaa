// A view that is destroyed while the client is still bound to it (another host
// window keeps the runtime's user count above zero), in the middle of its
// browser's load: no thread may call into it from then on. Run under TSan.
#include "ViewFixture.h"

#include "HovCefViewGuard.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimPageModel.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace hovtest;

namespace {

void servePageWithFrames(const std::string& url, int frames)
{
    cefsim::SimPage page;
    page.title = "busy";
    for (int i = 0; i < frames; ++i)
        page.sub_frames.push_back({"", url + "frame" + std::to_string(i)});
    for (int i = 0; i < frames; ++i)
        page.sub_resources.push_back({url + "image" + std::to_string(i) + ".png", RT_IMAGE});
    cefsim::SimPageModel::Set(url, page);
}

TEST_F(ViewTest, ViewDestroyedMidLoadIsNeverCalledAgain)
{
    const std::string url = "http://busy.test/";
    servePageWithFrames(url, 6);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // The bound view (the first after every return of the count to zero)
        // and a second one that keeps the count above zero.
        RecordingView* bound = addView(QString::fromStdString(url));
        RecordingView* keeper = addView("http://keeper.test/");
        CefRefPtr<HovCefViewHandler> client = sharedClient();
        ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));

        // Keep CEF's UI thread inside the direct hooks for a moment, so that the
        // destruction overlaps calls in flight.
        std::atomic<int> inHook{0};
        bound->setLoadHookAction([&] {
            ++inHook;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        bound->navigateToUrl(QString::fromStdString(url) + "?round=" + QString::number(round));
        ASSERT_TRUE(waitUntil([&] { return inHook.load() > 0; }));
        delete bound;  // waits for the hook running now, then nothing more

        // The load goes on in the closing browser and in the keeper's; the
        // client keeps serving with the destroyed view still bound.
        EXPECT_EQ(runtimeUsers(), 1);
        ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
        keeper->navigateToUrl(QString::fromStdString(url));
        pump(30);
        delete keeper;
        ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0; }));
        EXPECT_EQ(runtimeUsers(), 0);
    }
}

// A host view whose constructor goes on after the library's part is built:
// while it does, the browser that the base constructor asked for is made and
// would load its page. Its direct hooks note whether they found it complete.
class LateBuiltView : public RecordingView {
public:
    LateBuiltView(const QString& url, QWidget* parent, int browserId)
        : RecordingView(url, parent)
    {
        // Time for the first load to end if anything let it reach this object
        // now; bounded, as the browser is asked for only once the GUI thread is
        // back in its event loop.
        cefsim::SimBrowserControl::WaitForLoadsEnded(browserId, 1, 1000);
        built = true;
    }
    ~LateBuiltView() override { detachBrowserEvents(); }

    void onLoadStart() override
    {
        if (!built)
            ++reachedUnbuilt;
        RecordingView::onLoadStart();
    }

    bool built = false;
    std::atomic<int> reachedUnbuilt{0};
};

TEST_F(ViewTest, ViewIsReachedFromCefThreadsOnlyOnceFullyBuilt)
{
    const int browserId = cefsim::SimBrowserControl::CreatedBrowserCount() + 1;
    auto* view = new LateBuiltView("http://late.test/", top, browserId);
    top->layout()->addWidget(view);
    // The first load's direct hooks all reach the complete object.
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    EXPECT_EQ(view->count("onLoadStart"), 1);
    EXPECT_EQ(view->reachedUnbuilt.load(), 0);

    // A view destroyed before its thread got back to the event loop never
    // asked for a browser and is never called; a CEF thread that tries meanwhile
    // is refused at once.
    const int created = cefsim::SimBrowserControl::CreatedBrowserCount();
    RecordingView* gone = addView("http://gone.test/");
    std::shared_ptr<HovCefViewGuard> guard = HovCefViewGuard::of(gone);
    EXPECT_FALSE(guard->opened());
    std::atomic<int> calls{0};
    std::atomic<bool> refused{false};
    std::thread other([&] { refused = !guard->with([&](HovCefView*) { ++calls; }); });
    other.join();
    delete gone;
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(guard->alive());
    pump(20);
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(10000));
    EXPECT_EQ(cefsim::SimBrowserControl::CreatedBrowserCount(), created);
    delete view;
}

} // namespace
