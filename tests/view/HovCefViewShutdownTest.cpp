// The shutdown's wait for the browsers: an ordinary shutdown finds every
// browser closed before CEF's own shutdown begins, and a browser that outlives
// its host window (a popup's window that the host wrapped elsewhere) delays
// the application's exit only for a bounded time.
#include "ViewFixture.h"

#include "HovCefPopupView.h"
#include "LoggerCapture.h"

#include "SimBrowserControl.h"
#include "SimRuntimeControl.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace hovtest;
using cefsim::SimBrowserControl;
using cefsim::SimRuntimeControl;

namespace {

// Ends the process when the test has not finished in time: a hang fails the
// test at once with a clear line instead of running into CTest's time-out.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!changed.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "watchdog: the test hung\n");
                  std::fflush(stderr);
                  std::_Exit(2);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        changed.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread thread;
};

class ShutdownTest : public ViewTest {
protected:
    // A main view with a "Default_Popup" popup view, both browsers up.
    void SetUp() override
    {
        ViewTest::SetUp();
        mainView = addView("http://main.test/");
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        popup = new HovCefPopupView("Default_Popup", false, false, false, "http://popup.test/", mainView, top);
        CefRefPtr<HovCefViewHandler> client = sharedClient();
        ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("Default_Popup") != nullptr; }));
        popupBrowserId = client->GetPopupBrowser("Default_Popup")->GetIdentifier();
    }

    int level3Lines(const LoggerCapture& log, const std::wstring& module) const
    {
        int n = 0;
        for (const LogLine& line : log.lines())
            if (line.level == 3 && line.module == module)
                ++n;
        return n;
    }

    RecordingView* mainView = nullptr;
    HovCefPopupView* popup = nullptr;
    int popupBrowserId = 0;
};

// CEF's UI thread is held while the host windows go, so the browsers can only
// close once it is released, a moment later: CEF's shutdown finds them closed
// only when the shutdown waited for them.
TEST_F(ShutdownTest, OrdinaryShutdownFindsEveryBrowserClosed)
{
    Watchdog watchdog(std::chrono::seconds(60));
    LoggerCapture log;
    UiThreadHold hold;
    ASSERT_TRUE(hold.holding());
    std::thread releaser([&hold] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hold.release();
    });
    HovCefView::shutdownCef();
    delete popup;
    delete mainView;
    releaser.join();
    EXPECT_EQ(SimRuntimeControl::ShutdownCount(), 1);
    EXPECT_TRUE(SimBrowserControl::BrowsersAliveAtShutdown().empty());
    EXPECT_EQ(level3Lines(log, L"HovCefViewHandler"), 0);
}

// The host wraps the popup's browser window (handed to openPopupWindow) in a
// popup view of its own, which re-parents it: destroying the runtime's host
// windows no longer ends that browser, and the wrapper is no runtime user. The shutdown waits a bounded time, logs the
// browser still alive, and CEF's shutdown ends it.
TEST_F(ShutdownTest, BrowserOutlivingItsHostWindowDelaysTheExitOnlyBoundedly)
{
    Watchdog watchdog(std::chrono::seconds(60));
    QMetaObject::invokeMethod(mainView, "onPopupNewWindow");
    ASSERT_EQ(mainView->count("openPopupWindow"), 1);
    const HWND handed = reinterpret_cast<HWND>(mainView->calls("openPopupWindow")[0].args[0].value<quintptr>());
    auto* wrapper = new HovCefPopupView("Default_Popup", false, false, false, handed, top);
    pump(20);

    LoggerCapture log;
    HovCefView::shutdownCef();
    delete popup;
    delete mainView;

    EXPECT_EQ(SimRuntimeControl::ShutdownCount(), 1);
    EXPECT_FALSE(SimRuntimeControl::IsInitialized());
    EXPECT_EQ(SimBrowserControl::BrowsersAliveAtShutdown(), std::vector<int>{popupBrowserId});
    EXPECT_TRUE(SimBrowserControl::IsClosed(popupBrowserId));
    wchar_t expected[256];
    swprintf_s(expected, 256, L"browser_alive_at_shutdown|name=%s", L"Default_Popup");
    EXPECT_EQ(log.count(L"HovCefViewHandler", expected), 1);
    EXPECT_EQ(level3Lines(log, L"HovCefViewHandler"), 1);
    delete wrapper;
}

} // namespace
