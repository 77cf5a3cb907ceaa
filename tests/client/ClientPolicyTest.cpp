// The navigation and window-request policy against cefsim: no window is
// opened by CEF, window requests go to onLaunchUrl or onLaunchInternalUrl,
// popup links are judged by the URL helper service, and main-frame
// navigations cancel pending queries unless the service keeps them.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefPopupView.h"
#include "ServiceSettings.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

using namespace hovtest;
using cefsim::SimBrowserControl;
using cefsim::SimQueryControl;

namespace {

class ClientPolicyTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        HovServices::reset();
    }
    void TearDown() override
    {
        HovServices::reset();
        ViewTest::TearDown();
    }

    int idOf(const CefRefPtr<CefBrowser>& b) { return b ? b->GetIdentifier() : 0; }

    // A popup view under `main`; returns its browser id once it has loaded.
    int addPopup(RecordingView* main, const std::string& name, bool broadcast, bool popupsOut, bool linksOut)
    {
        auto* popup = new HovCefPopupView(name, broadcast, popupsOut, linksOut, "http://popup.test/" + QString::fromStdString(name), main, nullptr);
        popups.emplace_back(popup);
        popup->show();
        CefRefPtr<HovCefViewHandler> client = sharedClient();
        EXPECT_TRUE(waitUntil([&] { return client->GetPopupBrowser(name) != nullptr; }));
        const int id = idOf(client->GetPopupBrowser(name));
        EXPECT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
        return id;
    }

    // Each opener asks for a window; the case's call must be the first
    // onLaunch* the view receives after it.
    std::string windowRequest(RecordingView* view, int opener, const std::string& target)
    {
        view->clearCalls();
        EXPECT_TRUE(SimBrowserControl::OpenWindow(opener, "http://opened.test/", target, true));
        EXPECT_TRUE(waitUntil([&] { return view->count("onLaunchUrl") + view->count("onLaunchInternalUrl") > 0; }));
        for (const HookCall& call : view->calls())
            if (call.name == "onLaunchUrl" || call.name == "onLaunchInternalUrl") {
                EXPECT_EQ(call.args.value(0).toString(), QString("http://opened.test/"));
                return call.name;
            }
        return "";
    }

    std::vector<std::unique_ptr<HovCefPopupView>> popups;
};

TEST_F(ClientPolicyTest, WindowRequestsAreRefusedAndHandedToTheViewByOpener)
{
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int mainId = idOf(mainBrowser());
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(mainId, 1, 10000));
    const int external = addPopup(view, "ext", false, true, false);
    const int internal = addPopup(view, "int", false, false, false);
    addView("http://second.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return client->GetLiveBrowserCount() == 4; }));
    int nameless = 0;
    for (const auto& b : SimBrowserControl::LiveBrowsers())
        if (b->GetIdentifier() != mainId && b->GetIdentifier() != external && b->GetIdentifier() != internal)
            nameless = b->GetIdentifier();
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(nameless, 1, 10000));

    struct Case {
        const char* label;
        int opener;
        std::string target;
        std::string slot;
    };
    const std::vector<Case> cases = {
        {"main", mainId, "", "onLaunchInternalUrl"},
        {"main _system", mainId, "_system", "onLaunchUrl"},
        {"main _System", mainId, "_System", "onLaunchInternalUrl"},
        {"popup opening externally", external, "", "onLaunchUrl"},
        {"popup opening internally", internal, "win", "onLaunchInternalUrl"},
        {"popup _system", internal, "_system", "onLaunchUrl"},
        {"nameless popup", nameless, "", "onLaunchInternalUrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(windowRequest(view, c.opener, c.target), c.slot);
        const auto requests = SimBrowserControl::PopupRequests(c.opener);
        ASSERT_FALSE(requests.empty());
        EXPECT_TRUE(requests.back().refused);
        EXPECT_TRUE(requests.back().asked_on_io_thread);
        EXPECT_EQ(requests.back().popup_browser_id, 0);
    }
}

TEST_F(ClientPolicyTest, OpenersUnknownToTheClientOrWithoutViewAreRefused)
{
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<CefBrowser> browser = mainBrowser();
    // A client that has no main browser yet and does not know the opener.
    CefRefPtr<HovCefViewHandler> fresh = new HovCefViewHandler(view);
    CefRefPtr<HovCefViewHandler> detached = new HovCefViewHandler(nullptr);
    bool freshAnswer = false, detachedAnswer = false;
    auto ask = [&](CefRefPtr<HovCefViewHandler> client, bool* answer) {
        CefPopupFeatures features;
        CefWindowInfo info;
        CefRefPtr<CefClient> opened;
        CefBrowserSettings settings;
        bool noJs = false;
        *answer = client->OnBeforePopup(browser, browser->GetMainFrame(), "http://opened.test/", "", WOD_NEW_FOREGROUND_TAB,
                                        true, features, info, opened, settings, &noJs);
    };
    struct IoTask : public CefTask {
        std::function<void()> fn;
        std::atomic<bool> done{false};
        void Execute() override { fn(); done = true; }
        IMPLEMENT_REFCOUNTING(IoTask);
    };
    CefRefPtr<IoTask> task = new IoTask;
    task->fn = [&] {
        ask(fresh, &freshAnswer);
        ask(detached, &detachedAnswer);
    };
    ASSERT_TRUE(CefPostTask(TID_IO, task.get()));
    ASSERT_TRUE(waitUntil([&] { return task->done.load(); }));
    EXPECT_TRUE(freshAnswer);
    EXPECT_TRUE(detachedAnswer);
    ASSERT_TRUE(view->waitFor("onLaunchUrl"));
    pump(50);
    EXPECT_EQ(view->count("onLaunchUrl"), 1);  // only the client bound to the view queued
    EXPECT_EQ(view->count("onLaunchInternalUrl"), 0);
}

TEST_F(ClientPolicyTest, PopupLinksLeaveOnlyWhenFlaggedExactLinksAndRefusedByTheService)
{
    HovServices::setInternalUrlRule([](const std::string& url) { return url.find("outside") == std::string::npos; });
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int flagged = addPopup(view, "flagged", false, false, true);
    const int plain = addPopup(view, "plain", false, false, false);

    struct Case {
        const char* label;
        int browser;
        std::string url;
        int transition;
        bool leaves;
    };
    const std::vector<Case> cases = {
        {"flagged link refused", flagged, "http://outside.test/a", TT_LINK, true},
        {"flagged link accepted", flagged, "http://inside.test/a", TT_LINK, false},
        {"flagged back/forward", flagged, "http://outside.test/b", TT_LINK | TT_FORWARD_BACK_FLAG, false},
        {"flagged explicit", flagged, "http://outside.test/c", TT_EXPLICIT, false},
        {"unflagged link refused", plain, "http://outside.test/d", TT_LINK, false},
    };
    int loads[2] = {1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view->clearCalls();
        int& loaded = loads[c.browser == flagged ? 0 : 1];
        ASSERT_TRUE(SimBrowserControl::FollowLink(c.browser, c.url, SimBrowserControl::kMainFrame, c.transition));
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(c.browser, ++loaded, 10000));
        const CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(c.browser);
        if (c.leaves) {
            ASSERT_TRUE(view->waitFor("onLaunchUrl"));
            EXPECT_EQ(view->calls("onLaunchUrl")[0].args.value(0).toString(), QString::fromStdString(c.url));
            EXPECT_NE(browser->GetMainFrame()->GetURL().ToString(), c.url);
        } else {
            EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), c.url);
            EXPECT_EQ(view->count("onLaunchUrl"), 0);
        }
    }
}

TEST_F(ClientPolicyTest, MainFrameNavigationCancelsQueriesUnlessTheServiceKeepsThem)
{
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        HovServices::setKeepsPendingQueriesRule([keeps](const std::string&) { return keeps; });
        RecordingView* view = addView("http://main.test/");
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        const int id = idOf(mainBrowser());
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
        auto query = SimQueryControl::Call(id, "q", false);
        ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
        view->navigateToUrl("http://next.test/");
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 2, 10000));
        HovQueryRequest request = view->queries().at(0);
        EXPECT_EQ(request.request().isEmpty(), !keeps);
        delete view;
        pump(20);
        ASSERT_TRUE(waitUntil([] { return sharedClient() == nullptr; }));
    }
}

} // namespace
