// The navigation and window-request policy against cefsim: no window is
// opened by CEF, window requests go to onLaunchUrl or onLaunchInternalUrl,
// popup links are judged by the URL helper service, and main-frame
// navigations cancel pending queries unless the service keeps them.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefPopupView.h"
#include "ServiceSettings.h"

#include "FakeBrowser.h"
#include "FakeRequest.h"

#include "include/cef_resource_handler.h"
#include "include/cef_scheme.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimPageModel.h"
#include "testing/SimQueryControl.h"

#include <atomic>

using namespace hovtest;
using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;
using cefsim::SimQueryControl;
using clienttest::runOnUi;

namespace {

// HovServices rules and SimPageModel pages are set through global calls, so they outlive the test
// that set them. Resetting the services on both sides of a test, and clearing the pages
// afterwards, keeps one test's rule from judging another test's URLs.
class ClientPolicyTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        HovServices::reset();
    }
    void TearDown() override
    {
        // The popups were built with a main view as an argument, so they are destroyed first and
        // the base teardown comes last.
        popups.clear();
        SimPageModel::Clear();
        HovServices::reset();
        ViewTest::TearDown();
    }

    // Zero stands for no browser, the same value a refused window request reports as its
    // popup_browser_id.
    int idOf(const CefRefPtr<CefBrowser>& b) { return b ? b->GetIdentifier() : 0; }

    // A popup view under `main`; returns its browser id once it has loaded.
    int addPopup(RecordingView* main, const std::string& name, bool broadcast, bool popupsOut, bool linksOut)
    {
        auto* popup = new HovCefPopupView(name, broadcast, popupsOut, linksOut, "http://popup.test/" + QString::fromStdString(name), main, nullptr);
        // The vector takes ownership before the popup is shown, so the popup is released in
        // TearDown even when a later wait fails.
        popups.emplace_back(popup);
        popup->show();
        CefRefPtr<HovCefViewHandler> client = sharedClient();
        // EXPECT is used because the ASSERT macros return without a value and can't be used in a
        // function returning int. A failed wait is reported, and the caller goes on with id 0.
        EXPECT_TRUE(waitUntil([&] { return client->GetPopupBrowser(name) != nullptr; }));
        const int id = idOf(client->GetPopupBrowser(name));
        // The popup's own page counts as load 1, so a test that then follows a link waits for load
        // 2.
        EXPECT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
        return id;
    }

    // Each opener asks for a window; the case's call must be the first
    // onLaunch* the view receives after it.
    std::string windowRequest(RecordingView* view, int opener, const std::string& target)
    {
        // Calls from earlier cases have to go first, or the wait below would end at once on an old
        // call and report its name.
        view->clearCalls();
        EXPECT_TRUE(SimBrowserControl::OpenWindow(opener, "http://opened.test/", target, true));
        // The wait ends on either hook. A request sent to the wrong one therefore shows up as a
        // wrong name in the caller's comparison, not as a timeout.
        EXPECT_TRUE(waitUntil([&] { return view->count("onLaunchUrl") + view->count("onLaunchInternalUrl") > 0; }));
        for (const HookCall& call : view->calls())
            if (call.name == "onLaunchUrl" || call.name == "onLaunchInternalUrl") {
                EXPECT_EQ(call.args.value(0).toString(), QString("http://opened.test/"));
                return call.name;
            }
        // Reached when neither hook was called; the empty name matches no expected slot, so the
        // caller's comparison fails as well.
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
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 4; }));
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
        // The out-parameters stay as CEF offered them: a popup window of no
        // parent, the opener's settings (plug-ins enabled) and client.
        const cefsim::SimPopupRecord& asked = requests.back();
        EXPECT_EQ(asked.window_info.style,
                  static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE));
        EXPECT_EQ(asked.window_info.parent_window, nullptr);
        EXPECT_EQ(asked.settings.plugins, STATE_ENABLED);
        EXPECT_FALSE(asked.client_replaced);
    }
}

// Calls OnBeforePopup directly on two clients that did not create the opener: one bound to the
// view, one without a view. Both must answer true, which refuses the window, but just the first
// has a view to hand the URL to.
TEST_F(ClientPolicyTest, OpenersUnknownToTheClientOrWithoutViewAreRefused)
{
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    // A real browser that belongs to the shared client; neither client made below has been told of
    // it through OnAfterCreated.
    CefRefPtr<CefBrowser> browser = mainBrowser();
    // A client that has no main browser yet and does not know the opener.
    CefRefPtr<HovCefViewHandler> fresh = new HovCefViewHandler(view);
    CefRefPtr<HovCefViewHandler> detached = new HovCefViewHandler(nullptr);
    // Both start as false, so a true afterwards can have come just from the callback's answer.
    bool freshAnswer = false, detachedAnswer = false;
    // The structures and out parameters exist to satisfy the signature; the test looks at the
    // return value alone and discards whatever the client writes to them.
    auto ask = [&](CefRefPtr<HovCefViewHandler> client, bool* answer) {
        CefPopupFeatures features;
        CefWindowInfo info;
        CefRefPtr<CefClient> opened;
        CefBrowserSettings settings;
        bool noJs = false;
        *answer = client->OnBeforePopup(browser, browser->GetMainFrame(), "http://opened.test/", "", WOD_NEW_FOREGROUND_TAB,
                                        true, features, info, opened, settings, &noJs);
    };
    // Carries a function to CEF's IO thread. The flag is set after the function has returned and
    // is atomic, so once the test thread reads true, the plain bool answers written by the
    // function are complete and visible to it.
    struct IoTask : public CefTask {
        std::function<void()> fn;
        std::atomic<bool> done{false};
        void Execute() override { fn(); done = true; }
        IMPLEMENT_REFCOUNTING(IoTask);
    };
    // This reference keeps the task alive after CEF has run it and dropped its own, because the
    // wait below still reads the done flag.
    CefRefPtr<IoTask> task = new IoTask;
    // The function captures the locals by reference, so the test has to stay in this scope until
    // the task is done.
    task->fn = [&] {
        ask(fresh, &freshAnswer);
        ask(detached, &detachedAnswer);
    };
    ASSERT_TRUE(CefPostTask(TID_IO, task.get()));
    ASSERT_TRUE(waitUntil([&] { return task->done.load(); }));
    EXPECT_TRUE(freshAnswer);
    EXPECT_TRUE(detachedAnswer);
    ASSERT_TRUE(view->waitFor("onLaunchUrl"));
    // The first call has arrived by now; the extra time lets a second, unwanted one arrive too, so
    // that the exact counts below mean something.
    pump(50);
    EXPECT_EQ(view->count("onLaunchUrl"), 1);  // only the client bound to the view queued
    EXPECT_EQ(view->count("onLaunchInternalUrl"), 0);
}

// Follows real links in a popup with linksOut and in one without. A link leaves for onLaunchUrl
// when three things hold together: the popup is flagged, the transition is exactly TT_LINK, and
// the service refuses the URL. The last four cases each break one of these and must load the page
// in the popup.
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
        // True when the link is expected to go to the view and leave the popup's page as it was.
        bool leaves;
    };
    // The back/forward case still has link as its base type, but the added flag makes the value
    // differ from TT_LINK, so the service's refusal does not matter. The URLs all differ, so a
    // page left by an earlier case can't pass for the expected one.
    const std::vector<Case> cases = {
        {"flagged link refused", flagged, "http://outside.test/a", TT_LINK, true},
        {"flagged link accepted", flagged, "http://inside.test/a", TT_LINK, false},
        {"flagged back/forward", flagged, "http://outside.test/b", TT_LINK | TT_FORWARD_BACK_FLAG, false},
        {"flagged explicit", flagged, "http://outside.test/c", TT_EXPLICIT, false},
        {"unflagged link refused", plain, "http://outside.test/d", TT_LINK, false},
    };
    // Loads ended so far, one counter for the flagged popup and one for the plain one. Both start
    // at 1 for the page addPopup waited for; the four flagged cases then wait for 2, 3, 4 and 5,
    // and the plain case for 2.
    int loads[2] = {1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view->clearCalls();
        int& loaded = loads[c.browser == flagged ? 0 : 1];
        ASSERT_TRUE(SimBrowserControl::FollowLink(c.browser, c.url, SimBrowserControl::kMainFrame, c.transition));
        // The count goes up for a link that leaves as well, so the same wait serves both outcomes
        // and the counter must advance in each case.
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(c.browser, ++loaded, 10000));
        const CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(c.browser);
        if (c.leaves) {
            ASSERT_TRUE(view->waitFor("onLaunchUrl"));
            EXPECT_EQ(view->calls("onLaunchUrl")[0].args.value(0).toString(), QString::fromStdString(c.url));
            // The popup must not also have gone to the URL that was handed out.
            EXPECT_NE(browser->GetMainFrame()->GetURL().ToString(), c.url);
        } else {
            EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), c.url);
            EXPECT_EQ(view->count("onLaunchUrl"), 0);
        }
    }
}

// The service's answer decides whether the router hears of a main-frame
// navigation. A navigation that is aborted before its commit keeps the asking
// page (and its script context), so what the router was told is all that
// matters: kept queries can still be answered there. Any other failure before
// the commit shows Chromium's error page in real CEF, and a navigation that
// commits releases the old page's context either way: the page's own half of
// the router cancels its queries then, whatever the service said.
TEST_F(ClientPolicyTest, MainFrameNavigationCancelsQueriesUnlessTheServiceKeepsThem)
{
    SimPage aborted;
    aborted.load_error = ERR_ABORTED;
    SimPageModel::Set("http://aborted.test/", aborted);
    SimPage unreachable;
    unreachable.load_error = ERR_CONNECTION_REFUSED;
    SimPageModel::Set("http://unreachable.test/", unreachable);
    struct Case {
        const char* label;
        bool keeps;
        std::string target;
        bool survives;
    };
    const std::vector<Case> cases = {
        {"not kept, page stays", false, "http://aborted.test/", false},
        {"kept, page stays", true, "http://aborted.test/", true},
        {"kept, error page replaces it", true, "http://unreachable.test/", false},
        {"kept, page replaced", true, "http://next.test/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HovServices::setKeepsPendingQueriesRule([&c](const std::string&) { return c.keeps; });
        RecordingView* view = addView("http://main.test/");
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        const int id = idOf(mainBrowser());
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
        auto query = SimQueryControl::Call(id, "q", false);
        ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
        const int asked = HovServices::urlQuestions();
        view->navigateToUrl(QString::fromStdString(c.target));
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 2, 10000));
        EXPECT_GT(HovServices::urlQuestions(), asked);
        HovQueryRequest request = view->queries().at(0);
        if (c.survives) {
            EXPECT_EQ(request.request(), QString("q"));
            request.responseSuccess("kept");
            ASSERT_TRUE(query->WaitForAnswers(1));
            EXPECT_TRUE(query->answers()[0].success);
            EXPECT_EQ(query->answers()[0].response, "kept");
        } else {
            // Cancelled, by the router at once or by the released context soon after.
            EXPECT_TRUE(waitUntil([&] { return request.request().isEmpty(); }));
            request.responseSuccess("late");
            ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
            EXPECT_TRUE(query->answers().empty());
        }
        delete view;
        ASSERT_TRUE(waitUntil([] { return sharedClient() == nullptr; }));
    }
}

// The router hears of a popup's main-frame navigation only when it proceeds:
// a link handed to onLaunchUrl leaves the page, and its pending query, in
// place, so the host's answer still reaches the page's callback. The
// proceeding navigation is aborted before its commit: real CEF then shows no
// error page (it would for any other failure, releasing the page's context),
// so only the router's notice can cancel the query there.
TEST_F(ClientPolicyTest, OnlyProceedingPopupNavigationsCancelTheirQueries)
{
    SimPage unreachable;
    unreachable.load_error = ERR_ABORTED;
    SimPageModel::Set("http://inside.test/unreachable", unreachable);
    HovServices::setInternalUrlRule([](const std::string& url) { return url.find("outside") == std::string::npos; });
    HovServices::setKeepsPendingQueriesRule([](const std::string&) { return false; });
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int id = addPopup(view, "links", false, false, true);

    struct Case {
        const char* label;
        std::string link;
        bool handedOut;
    };
    const std::vector<Case> cases = {
        {"handed to the host", "http://outside.test/", true},
        {"proceeds", "http://inside.test/unreachable", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view->clearCalls();
        auto query = SimQueryControl::Call(id, c.label, false);
        ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
        HovQueryRequest request = view->queries().back();
        const int loads = SimBrowserControl::LoadsEnded(id);
        ASSERT_TRUE(SimBrowserControl::FollowLink(id, c.link, SimBrowserControl::kMainFrame, TT_LINK));
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, loads + 1, 10000));
        ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
        if (c.handedOut) {
            ASSERT_TRUE(view->waitFor("onLaunchUrl"));
            EXPECT_EQ(view->calls("onLaunchUrl")[0].args.value(0).toString(), QString::fromStdString(c.link));
            EXPECT_EQ(request.request(), QString(c.label));
            request.responseSuccess("answered");
            ASSERT_TRUE(query->WaitForAnswers(1));
            EXPECT_TRUE(query->answers()[0].success);
            EXPECT_EQ(query->answers()[0].response, "answered");
        } else {
            EXPECT_TRUE(request.request().isEmpty());
            request.responseSuccess("late");
            ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
            pump(20);
            EXPECT_TRUE(query->answers().empty());
            EXPECT_EQ(view->count("onLaunchUrl"), 0);
        }
    }
}

// A sub-frame's navigation never cancels the main frame's queries, even when
// the router is told of it.
TEST_F(ClientPolicyTest, SubFrameNavigationsNeverCancelQueries)
{
    // The page holds one named frame, which lets the test navigate the frame while the main page
    // and its query stay where they are.
    SimPage framed;
    framed.sub_frames = {{"inner", "http://inner.test/"}};
    SimPageModel::Set("http://framed.test/", framed);
    RecordingView* view = addView("http://framed.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const CefRefPtr<CefBrowser> browser = mainBrowser();
    const int id = idOf(browser);
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
    const CefRefPtr<CefFrame> inner = browser->GetFrame("inner");
    ASSERT_TRUE(inner);
    // With false the router is told of the frame's navigation, with true it is not; the query has
    // to survive both, and its text names the case.
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        HovServices::setKeepsPendingQueriesRule([keeps](const std::string&) { return keeps; });
        view->clearCalls();
        auto query = SimQueryControl::Call(id, keeps ? "kept" : "told", false);
        ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
        // Measured and not assumed, because both rounds use the same browser and its count keeps
        // rising.
        const int loads = SimBrowserControl::LoadsEnded(id);
        ASSERT_TRUE(SimBrowserControl::FollowLink(id, keeps ? "http://inner.test/2" : "http://inner.test/1",
                                                  inner->GetIdentifier()));
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, loads + 1, 10000));
        // A cancellation arriving late would be missed by an earlier check, so everything
        // outstanding has to settle first.
        ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
        // The view lives through both rounds, so the newest query is the one asked in this round.
        HovQueryRequest request = view->queries().back();
        EXPECT_FALSE(request.request().isEmpty());
        request.responseSuccess("still here");
        ASSERT_TRUE(query->WaitForAnswers(1));
        EXPECT_EQ(query->answers()[0].response, "still here");
    }
}

// popupRedirectPending is one flag for every popup: after a redirect in any
// popup's main frame, the next non-redirect link of any flagged popup passes
// unchecked, unless a load end, a load error other than -3 or a loading stop
// came in between. Driven by direct calls on CEF's UI thread, in the order
// CEF would make them.
TEST_F(ClientPolicyTest, ARedirectInAnyPopupLetsTheNextLinkPassUntilALoadEventClearsIt)
{
    HovServices::setInternalUrlRule([](const std::string& url) { return url.find("outside") == std::string::npos; });
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    // Both popups have linksOut set, so a refused link leaves from either of them unless the
    // pending flag lets it through.
    const CefRefPtr<CefBrowser> first = SimBrowserControl::GetBrowser(addPopup(view, "first", false, false, true));
    const CefRefPtr<CefBrowser> second = SimBrowserControl::GetBrowser(addPopup(view, "second", false, false, true));
    ASSERT_TRUE(first && second);

    // What happens between the redirect and the link; kNone means the link follows at once.
    enum Event { kNone, kLoadEnd, kAbortedError, kOtherError, kStillLoading, kLoadingStopped };
    struct Case {
        const char* label;
        Event between;
        bool linkInOtherPopup;
        bool linkLeaves;
    };
    // The cases that expect false show the flag surviving, and those that expect true show it
    // cleared. Clearing events are raised for the first popup, yet they also make a link in the
    // second one leave, since both read the same flag.
    const std::vector<Case> cases = {
        {"redirect then link", kNone, false, false},
        {"redirect in one popup, link in the other", kNone, true, false},
        {"load end clears", kLoadEnd, false, true},
        {"aborted load keeps", kAbortedError, true, false},
        {"other load error clears", kOtherError, true, true},
        {"loading start keeps", kStillLoading, false, false},
        {"loading stop clears", kLoadingStopped, true, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view->clearCalls();
        const std::string link = "http://outside.test/" + std::to_string(++serial);
        const CefRefPtr<CefBrowser> linking = c.linkInOtherPopup ? second : first;
        // Each starts as the opposite of what at least one check expects, so a callback that did
        // not run would be noticed.
        bool redirectCancelled = true, linkCancelled = false, nextLinkCancelled = false;
        // One task holds the whole sequence. Real CEF callbacks run on the same thread, so none
        // can slip in between and change the flag.
        ASSERT_TRUE(runOnUi([&] {
            CefRefPtr<CefFrame> frame = first->GetMainFrame();
            client->OnLoadingStateChange(first, false, false, false);  // starts with a clear flag
            // The last argument marks this as a redirect. Its target is accepted by the service,
            // so it is not cancelled, but it leaves the flag set.
            redirectCancelled = client->OnBeforeBrowse(
                first, frame, new clienttest::FakeRequest("http://inside.test/landing", TT_LINK), true);
            switch (c.between) {
            case kNone: break;
            case kLoadEnd: client->OnLoadEnd(first, frame, 200); break;
            // ERR_ABORTED is -3, the one error code that leaves the flag alone.
            case kAbortedError: client->OnLoadError(first, frame, ERR_ABORTED, "aborted", "http://inside.test/landing"); break;
            case kOtherError: client->OnLoadError(first, frame, ERR_FAILED, "failed", "http://inside.test/landing"); break;
            case kStillLoading: client->OnLoadingStateChange(first, true, false, false); break;
            case kLoadingStopped: client->OnLoadingStateChange(first, false, false, false); break;
            }
            linkCancelled = client->OnBeforeBrowse(linking, linking->GetMainFrame(),
                                                   new clienttest::FakeRequest(link, TT_LINK), false);
            // Whatever became of the link, the flag is clear for the next one.
            nextLinkCancelled = client->OnBeforeBrowse(linking, linking->GetMainFrame(),
                                                       new clienttest::FakeRequest(link + "/next", TT_LINK), false);
        }));
        EXPECT_FALSE(redirectCancelled);
        EXPECT_EQ(linkCancelled, c.linkLeaves);
        EXPECT_TRUE(nextLinkCancelled);
        // Two launches are due when the link leaves, otherwise just the one of the following link.
        ASSERT_TRUE(view->waitFor("onLaunchUrl", c.linkLeaves ? 2 : 1));
        std::vector<QString> launched;
        for (const HookCall& call : view->calls("onLaunchUrl"))
            launched.push_back(call.args.value(0).toString());
        // The full list is compared, so order and surplus calls count too. For the first case it
        // is /1/next alone; for the third it is /3 and then /3/next.
        std::vector<QString> expected;
        if (c.linkLeaves)
            expected.push_back(QString::fromStdString(link));
        expected.push_back(QString::fromStdString(link + "/next"));
        EXPECT_EQ(launched, expected);
    }
}

// A redirect with transition TT_LINK is judged like a link; a sub-frame of a
// flagged popup is never judged; a popup of a detached client keeps its link.
TEST_F(ClientPolicyTest, RedirectsAreJudgedSubFramesAndDetachedClientsNever)
{
    HovServices::setInternalUrlRule([](const std::string& url) { return url.find("outside") == std::string::npos; });
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    const CefRefPtr<CefBrowser> popup = SimBrowserControl::GetBrowser(addPopup(view, "flagged", false, false, true));
    ASSERT_TRUE(popup);
    view->clearCalls();
    // It reports that it is not a main frame, and that is what sets this call apart from a link
    // the popup would hand out.
    CefRefPtr<clienttest::FakeFrame> inner = new clienttest::FakeFrame(false, "http://popup.test/inner");
    CefRefPtr<HovCefViewHandler> detached = new HovCefViewHandler(nullptr);
    CefRefPtr<clienttest::FakeBrowser> detachedMain = new clienttest::FakeBrowser(50, nullptr);
    CefRefPtr<clienttest::FakeBrowser> detachedPopup = new clienttest::FakeBrowser(51, nullptr);
    // The flags are registered before the browsers are created. The main browser, 50, is announced
    // first, so that 51 is the one to take the pending popup entry.
    ASSERT_TRUE(detached->RegisterPendingPopup(nullptr, "flagged", false, false, true));
    // The starting values are the opposite of the expected ones, so each of them has to be changed
    // by its call.
    bool redirect = false, subFrame = true, detachedLink = true;
    ASSERT_TRUE(runOnUi([&] {
        client->OnLoadingStateChange(popup, false, false, false);  // a clear flag
        redirect = client->OnBeforeBrowse(popup, popup->GetMainFrame(),
                                          new clienttest::FakeRequest("http://outside.test/redirected", TT_LINK), true);
        subFrame = client->OnBeforeBrowse(popup, inner.get(),
                                          new clienttest::FakeRequest("http://outside.test/framed", TT_LINK), false);
        detached->OnAfterCreated(detachedMain.get());
        detached->OnAfterCreated(detachedPopup.get());
        detachedLink = detached->OnBeforeBrowse(detachedPopup.get(), detachedPopup->GetMainFrame(),
                                                new clienttest::FakeRequest("http://outside.test/kept", TT_LINK), false);
        // Both fake browsers are closed again, popup before main, so the client is not left
        // holding them.
        detached->OnBeforeClose(detachedPopup.get());
        detached->OnBeforeClose(detachedMain.get());
    }));
    EXPECT_TRUE(redirect);
    EXPECT_FALSE(subFrame);
    EXPECT_FALSE(detachedLink);
    ASSERT_TRUE(view->waitFor("onLaunchUrl"));
    // The expected launch is already there; these two waits give a wrongly queued one time to
    // appear before the count is taken.
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    pump(50);
    ASSERT_EQ(view->count("onLaunchUrl"), 1);
    EXPECT_EQ(view->calls("onLaunchUrl")[0].args.value(0).toString(), QString("http://outside.test/redirected"));
}

// A server that takes requests and never answers them: a navigation to it
// stays pending.
class StallingHandler : public CefResourceHandler {
public:
    // Returning true accepts the request, and CEF then waits for the callback. Since it is stored
    // and not continued, the load neither ends nor fails.
    bool ProcessRequest(CefRefPtr<CefRequest>, CefRefPtr<CefCallback> callback) override
    {
        held = callback;  // never continued
        return true;
    }
    // This and ReadResponse describe an empty body; they complete the interface and are not
    // reached while the callback is held.
    void GetResponseHeaders(CefRefPtr<CefResponse>, int64& length, CefString&) override { length = 0; }
    bool ReadResponse(void*, int, int& read, CefRefPtr<CefCallback>) override
    {
        read = 0;
        return false;
    }
    // Drops the callback when CEF gives the request up, for instance as the popup closes.
    void Cancel() override { held = nullptr; }

private:
    CefRefPtr<CefCallback> held;
    IMPLEMENT_REFCOUNTING(StallingHandler);
};

// Makes a new handler for each request and counts them. CEF calls Create on its IO thread while
// the test reads the count from its own, hence the atomic.
class StallingServer : public CefSchemeHandlerFactory {
public:
    CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&,
                                         CefRefPtr<CefRequest>) override
    {
        ++requests;
        return new StallingHandler;
    }
    std::atomic<int> requests{0};
    IMPLEMENT_REFCOUNTING(StallingServer);
};

// The same through real navigations: a link in one popup is redirected to a
// server that keeps it pending; a link to a refused URL in the other popup then
// passes (and clears the flag), the next one leaves.
TEST_F(ClientPolicyTest, AfterARealRedirectInOnePopupTheNextLinkOfAnotherPasses)
{
    HovServices::setInternalUrlRule([](const std::string& url) { return url.find("outside") == std::string::npos; });
    SimPage redirecting;
    // The first popup's link goes to an accepted address that redirects to the stalling server, so
    // the redirect itself is not handed out.
    redirecting.redirect_url = "http://stall.test/wait";
    SimPageModel::Set("http://inside.test/redirect", redirecting);
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<StallingServer> server = new StallingServer;  // once the runtime runs
    // The factory must be in place before the link is followed, or the redirect would not reach
    // the stalling server.
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("http", "stall.test", server.get()));
    const int first = addPopup(view, "first", false, false, true);
    const int second = addPopup(view, "second", false, false, true);
    view->clearCalls();

    ASSERT_TRUE(SimBrowserControl::FollowLink(first, "http://inside.test/redirect", SimBrowserControl::kMainFrame,
                                              TT_LINK));
    // A request at the server proves that the redirect has gone through. As it is not answered, no
    // load end or error from the first popup clears the flag before the second popup's link.
    ASSERT_TRUE(waitUntil([&] { return server->requests.load() == 1; }));
    ASSERT_TRUE(SimBrowserControl::FollowLink(second, "http://outside.test/passes", SimBrowserControl::kMainFrame,
                                              TT_LINK));
    // Load 1 was the popup's own page. That this refused URL loads at all is the effect of the
    // flag set in the other popup.
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(second, 2, 10000));
    const CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(second);
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://outside.test/passes");
    // The first popup is still waiting, but the flag was used up by the previous link, so this one
    // is judged again and refused.
    ASSERT_TRUE(SimBrowserControl::FollowLink(second, "http://outside.test/leaves", SimBrowserControl::kMainFrame,
                                              TT_LINK));
    ASSERT_TRUE(view->waitFor("onLaunchUrl"));
    EXPECT_EQ(view->calls("onLaunchUrl")[0].args.value(0).toString(), QString("http://outside.test/leaves"));
    EXPECT_EQ(view->count("onLaunchUrl"), 1);
    // The link was handed out instead of loaded, so the popup still shows the page that passed
    // before it.
    EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "http://outside.test/passes");
}

} // namespace
