// The direct hooks run on CEF's UI thread while the GUI thread goes on: a hook
// that takes long, or that waits for the GUI thread, holds up neither a resize
// nor (beyond the hook itself) the view's destruction, and a view built and
// sized before the event loop runs gets its browser and its events.
#include "ViewFixture.h"

#include "HovCefPopupView.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimPageModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QResizeEvent>

#include <atomic>

using namespace hovtest;

namespace {

// The host window's size, once the host window has handled its resize.
bool hostWindowHasViewSize(RecordingView* view)
{
    return view->getCefWindow()->geometry().size() == view->size();
}

bool browserWindowFillsHostWindow(HWND browserWindow, RecordingView* view)
{
    const QRect g = nativeGeometry(browserWindow);
    return g.topLeft() == QPoint(0, 0) && g.size() == view->getCefWindow()->geometry().size();
}

// Sets a load-hook action that runs `action` in the first direct hook after
// now, between `entered` and `left`.
void holdFirstHook(RecordingView* view, Latch& entered, Latch& left, std::function<void()> action)
{
    auto first = std::make_shared<std::atomic<bool>>(true);
    view->setLoadHookAction([first, &entered, &left, action] {
        if (!first->exchange(false))
            return;
        entered.set();
        action();
        left.set();
    });
}

TEST_F(ViewTest, AHookThatWorksLongDoesNotDelayAResize)
{
    RecordingView* view = addView("http://long.test/");
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    const HWND browserWindow = browserWindowOf(mainBrowser());

    // The hook works until the test lets it go (at most ten seconds).
    Latch entered, left, mayEnd;
    holdFirstHook(view, entered, left, [&] { mayEnd.wait(10000); });
    view->navigateToUrl("http://long.test/next");
    ASSERT_TRUE(waitUntil([&] { return entered.isSet(); }));

    QElapsedTimer timer;
    timer.start();
    const QSize before = view->size();
    top->resize(500, 300);
    ASSERT_TRUE(waitUntil([&] { return view->size() != before && hostWindowHasViewSize(view); }));
    const qint64 resizeMs = timer.elapsed();
    // Done while the hook still works, and well before it would have ended.
    EXPECT_FALSE(left.isSet());
    EXPECT_LT(resizeMs, 5000);

    // The browser's window follows once CEF's UI thread is free again.
    mayEnd.set();
    ASSERT_TRUE(left.wait(10000));
    ASSERT_TRUE(waitUntil([&] { return browserWindowFillsHostWindow(browserWindow, view); }));
}

// A direct hook that waits for the GUI thread by a blocking queued call to its
// view, while the GUI thread resizes the view or deletes it. A resize serves
// the call; a deletion drops it (it never runs) and lets the hook return.
// Either way every wait ends.
enum class GuiAction { Resize, Delete };

std::atomic<int> reconnectsOnGui{0};

// The slot that the hook calls; counted where the view's deletion cannot take
// the count with it.
class BlockingCallView : public RecordingView {
public:
    using RecordingView::RecordingView;

protected:
    void onReconnect() override
    {
        ++reconnectsOnGui;
        RecordingView::onReconnect();
    }
};

class HookWaitsForGuiTest : public ViewTest, public ::testing::WithParamInterface<GuiAction> {};

TEST_P(HookWaitsForGuiTest, EveryWaitEnds)
{
    auto* view = new BlockingCallView("http://blocking.test/", top);
    top->layout()->addWidget(view);
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    const HWND browserWindow = browserWindowOf(mainBrowser());

    Latch entered, left;
    holdFirstHook(view, entered, left,
                  [view] { QMetaObject::invokeMethod(view, "onReconnect", Qt::BlockingQueuedConnection); });
    view->navigateToUrl("http://blocking.test/next");
    // Waited for without Qt's event loop, so the GUI thread acts while the
    // hook's call is (about to be) pending.
    ASSERT_TRUE(entered.wait(10000));

    Watchdog watchdog("a hook waiting for the GUI thread");
    if (GetParam() == GuiAction::Resize) {
        const QSize before = view->size();
        top->resize(520, 310);
        ASSERT_TRUE(waitUntil([&] { return left.isSet(); }));
        EXPECT_EQ(reconnectsOnGui.load(), 1);
        ASSERT_TRUE(waitUntil([&] { return view->size() != before && hostWindowHasViewSize(view); }));
        ASSERT_TRUE(waitUntil([&] { return browserWindowFillsHostWindow(browserWindow, view); }));
    } else {
        delete view;
        // The destruction waited for the hook, which returned without its call.
        EXPECT_TRUE(left.isSet());
        pump(20);
        EXPECT_EQ(reconnectsOnGui.load(), 0);
        ASSERT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::LiveBrowsers().empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HookWaitsForGuiTest, ::testing::Values(GuiAction::Resize, GuiAction::Delete),
                         [](const ::testing::TestParamInfo<GuiAction>& info) {
                             return info.param == GuiAction::Resize ? "Resize" : "Delete";
                         });

// What a plain host program does: build its window with a view and a named
// popup, size and show them, and only then return to its event loop.
TEST_F(ViewTest, ViewBuiltResizedAndShownBeforeTheEventLoopRuns)
{
    Watchdog watchdog("a view built before the event loop");
    auto* window = new QWidget();
    window->setLayout(new QGridLayout());
    auto* view = new RecordingView("http://early.test/", window);
    window->layout()->addWidget(view);
    auto* popup = new HovCefPopupView("early_popup", false, false, false, "http://early-popup.test/", view, nullptr);

    // The host's own start-up takes a moment; CEF's threads may run meanwhile.
    const HWND host = hwndOf(view->getCefWindow());
    Latch never;
    for (int i = 0; i < 20 && !FindWindowExW(host, nullptr, L"CefBrowserWindow", nullptr); ++i)
        never.wait(25);

    view->resize(800, 600);
    // On Windows the host window handles its resize inside that call (the
    // message is sent, not posted); Qt's xcb platform delivers it from the event
    // loop. Delivered here at once, as on Windows.
    QResizeEvent resized(QSize(800, 600), view->getCefWindow()->size());
    QCoreApplication::sendEvent(view->getCefWindow(), &resized);
    window->resize(820, 620);
    popup->resizeWindow(QSize(300, 200));
    window->show();
    popup->show();

    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("early_popup") != nullptr; }));
    const HWND browserWindow = browserWindowOf(mainBrowser());
    EXPECT_EQ(GetParent(browserWindow), host);
    EXPECT_NE(GetParent(browserWindowOf(client->GetPopupBrowser("early_popup"))), host);
    // Counted once the popup's OnAfterCreated has returned.
    EXPECT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return browserWindowFillsHostWindow(browserWindow, view); }));

    delete popup;
    delete window;
    ASSERT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::LiveBrowsers().empty(); }));
}

// A host view whose direct hooks use its own members, with no lock between
// them and its constructor or destructor: a hook that ran while the object was
// incomplete, or after its destruction had begun, would find `state` other
// than "built" (and ThreadSanitizer would see the overlap).
std::atomic<int> callsOnIncompleteView{0};

class MemberView : public HovCefView {
public:
    MemberView(const QString& url, QWidget* parent, int browserId)
        : HovCefView(url, parent)
    {
        // The rest of the host's construction takes a moment, long enough for
        // a first load to end if anything let the browser's events in now.
        cefsim::SimBrowserControl::WaitForLoadsEnded(browserId, 1, 200);
        state = "built";
    }
    ~MemberView() override
    {
        detachBrowserEvents();
        state = "destroying";
        seen.clear();
    }

    void onLoadStateChange(bool, bool, bool, bool, std::string&) override { note("state"); }
    void onLoadStart() override { note("start"); }
    void onLoadEnd(bool mainFrame, int, bool, std::string&) override { note(mainFrame ? "end" : "frame"); }
    void onLoadError(int, const QString&, const QString&, bool, std::string&) override { note("error"); }

    int seenCount(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::string& entry : seen)
            n += entry == what;
        return n;
    }

private:
    void note(const char* what)
    {
        if (state != "built")
            ++callsOnIncompleteView;
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(what);
    }

    std::string state = "building";
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(ViewTest, HooksReachASubclassOnlyWhileItIsComplete)
{
    const std::string url = "http://members.test/";
    cefsim::SimPage page;
    for (int i = 0; i < 4; ++i)
        page.sub_frames.push_back({"", url + "frame" + std::to_string(i)});
    cefsim::SimPageModel::Set(url, page);

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        auto* view = new MemberView(QString::fromStdString(url), top,
                                    cefsim::SimBrowserControl::CreatedBrowserCount() + 1);
        top->layout()->addWidget(view);
        ASSERT_TRUE(waitUntil([&] { return view->seenCount("end") >= 1; }));
        // Destroyed while the next load's hooks come, at a point that moves
        // from round to round.
        const int starts = view->seenCount("start");
        view->browserReload();
        ASSERT_TRUE(waitUntil([&] { return view->seenCount("start") >= starts + 1 + round; }));
        delete view;
        ASSERT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::LiveBrowsers().empty(); }));
    }
    EXPECT_EQ(callsOnIncompleteView.load(), 0);
}

} // namespace
