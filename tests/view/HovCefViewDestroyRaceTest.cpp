// A view that is destroyed while the client is still bound to it (another host
// window keeps the runtime's user count above zero), in the middle of its
// browser's load: no thread may call into it from then on. Run under TSan.
#include "ViewFixture.h"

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
        ASSERT_TRUE(waitUntil([&] { return client->GetLiveBrowserCount() == 2; }));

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
        ASSERT_TRUE(waitUntil([&] { return client->GetLiveBrowserCount() == 1; }));
        keeper->navigateToUrl(QString::fromStdString(url));
        pump(30);
        delete keeper;
        ASSERT_TRUE(waitUntil([&] { return client->GetLiveBrowserCount() == 0; }));
        EXPECT_EQ(runtimeUsers(), 0);
    }
}

} // namespace
