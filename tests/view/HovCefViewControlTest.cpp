// The view's browser-control operations: defaults without a browser, text
// conversions, and closing that returns before any browser has closed.
#include "ViewFixture.h"

#include "LoggerCapture.h"
#include "SimBrowserControl.h"

using namespace hovtest;

namespace {

class ControlTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // CEF runs from here, so its UI thread can be held before a view exists.
        CefManager::GetInstance()->AddBrowserRefCount();
    }

    void TearDown() override
    {
        ViewTest::TearDown();
        CefManager::GetInstance()->ReleaseBrowserRefCount();
    }
};

TEST_F(ControlTest, EveryOperationReturnsItsDefaultBeforeTheBrowserExists)
{
    LoggerCapture log;
    RecordingView* view = nullptr;
    {
        UiThreadHold hold;
        ASSERT_TRUE(hold.holding());
        view = addView("http://later.test/");
        ASSERT_NE(sharedClient().get(), nullptr);
        ASSERT_EQ(mainBrowser().get(), nullptr);

        EXPECT_FALSE(view->browserCanGoBack());
        EXPECT_FALSE(view->browserCanGoForward());
        EXPECT_FALSE(view->browserIsLoading());
        EXPECT_TRUE(view->getCurrentUrl().isEmpty());
        view->navigateToUrl("http://ignored.test/");
        view->navigateToString("<p>x</p>", "http://ignored-string.test/");
        view->browserGoBack();
        view->browserGoForward();
        view->browserReload();
        view->browserStopLoad();
        view->requestActivate();
        view->NotifyMoveOrResizeStarted();
        // Page events with no main browser: nothing sent, unsupported values still logged.
        EXPECT_FALSE(view->triggerEvent("onSomething", {QVariant(qint64(5)), QVariant("s")}));
        EXPECT_EQ(log.count(L"HovCef", L"unknown_type"), 1);
        view->triggerThemeChangedEvent("dark");
        EXPECT_TRUE(hold.holding());
    }
    // The navigations asked for meanwhile were not remembered.
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://later.test/"; }));
    pump(50);
    EXPECT_EQ(view->getCurrentUrl(), "http://later.test/");
}

TEST_F(ControlTest, NonAsciiUrlsRoundTripThroughNavigateAndCurrentUrl)
{
    RecordingView* view = addView("http://start.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const QString url = QString::fromUtf8("http://example.test/\xc3\xbc\x62\xc3\xa9r/\xe6\x97\xa5\xe6\x9c\xac?q=\xf0\x9f\x98\x80");
    view->navigateToUrl(url);
    // Real CEF reports the canonical URL, with the path's and the query's
    // non-ASCII characters escaped as UTF-8: the escapes are exactly those of
    // the characters given, so nothing was lost on the way in, and
    // getCurrentUrl returns CEF's text unchanged.
    const QString reported = "http://example.test/%C3%BCb%C3%A9r/%E6%97%A5%E6%9C%AC?q=%F0%9F%98%80";
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == reported; }));
    EXPECT_EQ(QString::fromStdString(mainBrowser()->GetMainFrame()->GetURL().ToString()), reported);
}

// The host sees URLs as real CEF reports them, canonical: what it gave to
// navigateToUrl comes back from getCurrentUrl and onAddressChange in that
// form, and a page's relative window request arrives resolved.
TEST_F(ControlTest, UrlsComeBackCanonical)
{
    struct Case {
        const char* given;
        const char* reported;
    };
    const Case cases[] = {
        {"Example.TEST/a/../b", "http://example.test/b"},
        {"HTTPS://Secure.Test:443", "https://secure.test/"},
        {"http://spaced.test/x y?q=a b", "http://spaced.test/x%20y?q=a%20b"},
    };
    RecordingView* view = addView("http://start.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int id = mainBrowser()->GetIdentifier();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
    int loads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        view->clearCalls();
        view->navigateToUrl(c.given);
        ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, ++loads, 10000));
        // Queued address changes of the earlier loads may still arrive.
        EXPECT_TRUE(waitUntil([&] {
            for (const HookCall& call : view->calls("onAddressChange"))
                if (call.args[0].toString() == QString(c.reported))
                    return true;
            return false;
        }));
        EXPECT_EQ(view->getCurrentUrl(), QString(c.reported));
    }
    view->clearCalls();
    ASSERT_TRUE(cefsim::SimBrowserControl::OpenWindow(id, "Popup Page.html", "", true));
    ASSERT_TRUE(view->waitFor("onLaunchInternalUrl"));
    EXPECT_EQ(view->calls("onLaunchInternalUrl")[0].args[0].toString(),
              QString("http://spaced.test/Popup%20Page.html"));
}

TEST_F(ControlTest, BrowserGoBackWithoutHistoryStillAsksAndHistoryMovesWork)
{
    RecordingView* view = addView("http://one.test/");
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://one.test/"; }));
    EXPECT_FALSE(view->browserCanGoBack());
    view->browserGoBack();  // no history: nothing to move to
    view->navigateToUrl("http://two.test/");
    ASSERT_TRUE(waitUntil([&] { return view->browserCanGoBack(); }));
    view->browserGoBack();
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://one.test/"; }));
    ASSERT_TRUE(waitUntil([&] { return view->browserCanGoForward(); }));
    view->browserGoForward();
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://two.test/"; }));
    view->navigateToString("<html></html>", "http://string.test/");
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://string.test/"; }));
}

TEST_F(ControlTest, CloseAllBrowsersReturnsBeforeAnyBrowserClosed)
{
    RecordingView* view = addView("http://close.test/");
    // The browser is recorded before its first navigation commits.
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://close.test/"; }));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    {
        UiThreadHold hold;
        view->closeAllBrowsers();
        // Still the main browser: the close waits for CEF's UI thread.
        EXPECT_NE(mainBrowser().get(), nullptr);
        EXPECT_EQ(view->getCurrentUrl(), "http://close.test/");
        EXPECT_EQ(cefsim::SimBrowserControl::AnnouncedBrowserCount(), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0; }));
    EXPECT_EQ(mainBrowser().get(), nullptr);
    EXPECT_FALSE(view->browserIsLoading());
    EXPECT_TRUE(view->getCurrentUrl().isEmpty());
}

} // namespace
