// The application's browser delegates, seen through recording delegates that
// this program links in place of the library's default one: none before CEF's
// context exists, then one, which each browser-process event reaches once on
// its thread, and which goes with the application after the shutdown.
#include "RecordingBrowserDelegate.h"
#include "RuntimeTestSupport.h"

#include "HovCefView.h"
#include "HovCefViewApp.h"

#include "SimBrowserControl.h"
#include "support/HostApp.h"
#include "support/RecordingView.h"

#include "include/cef_command_line.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using hovruntimetest::RecordingBrowserDelegate;

TEST(BrowserDelegateTest, ForwardingBeforeTheContextReachesNoDelegate)
{
    CefRefPtr<HovCefViewApp> app = new HovCefViewApp();
    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
    app->OnBeforeChildProcessLaunch(commandLine);
    EXPECT_EQ(RecordingBrowserDelegate::created(), 0);
    EXPECT_TRUE(RecordingBrowserDelegate::calls().empty());
    EXPECT_FALSE(commandLine->HasSwitches());
    app = nullptr;
    EXPECT_EQ(RecordingBrowserDelegate::destroyed(), 0);
}

TEST(BrowserDelegateTest, OneDelegateSeesEachEventOnceAndGoesWithTheApp)
{
    hovruntimetest::useFreshProgramData();
    hovtest::app();
    hovtest::registerHostMetaTypes();
    auto view = std::make_unique<hovtest::RecordingView>("about:blank");
    view->resize(320, 240);
    view->show();

    // The browser's render process: one launch and one thread, after the context.
    ASSERT_TRUE(hovtest::waitUntil([] { return RecordingBrowserDelegate::calls().size() >= 3; }));
    hovtest::pump(100);
    EXPECT_EQ(RecordingBrowserDelegate::created(), 1);
    const auto calls = RecordingBrowserDelegate::calls();
    ASSERT_EQ(calls.size(), 3u);
    struct Expected {
        const char* operation;
        bool onUiThread;
        bool onIoThread;
    };
    const Expected expected[] = {
        {"OnContextInitialized", true, false},
        {"OnBeforeChildProcessLaunch", true, false},  // a render process: UI thread
        {"OnRenderProcessThreadCreated", false, true},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].operation);
        EXPECT_EQ(calls[i].operation, expected[i].operation);
        EXPECT_EQ(calls[i].onUiThread, expected[i].onUiThread);
        EXPECT_EQ(calls[i].onIoThread, expected[i].onIoThread);
        EXPECT_TRUE(calls[i].argumentGiven);
        EXPECT_NE(calls[i].app, nullptr);
        EXPECT_EQ(calls[i].app, calls[0].app);  // the one application object
    }

    // CEF's shutdown drops the application's last references, and its set
    // releases the delegate.
    HovCefView::shutdownCef();
    view.reset();
    ASSERT_TRUE(hovtest::waitUntil([] { return RecordingBrowserDelegate::destroyed() == 1; }));
    EXPECT_EQ(RecordingBrowserDelegate::created(), 1);
    EXPECT_EQ(RecordingBrowserDelegate::calls().size(), 3u);
    EXPECT_TRUE(cefsim::SimBrowserControl::LiveBrowsers().empty());
}

} // namespace
