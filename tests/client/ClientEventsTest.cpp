// Display, load and console events and the fixed answers, against cefsim.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefPopupView.h"
#include "LoggerCapture.h"

#include "FakeBrowser.h"
#include "FakeRequest.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimPageModel.h"

using namespace hovtest;
using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;

namespace {

// The tests compare this text exactly with what the frames receive, so its tabs and spaces count.
// The adjacent literals join without line breaks.
const std::string kStyleScript =
    "function addScrollbarStyle(){\tvar css='"
    "\t\t::-webkit-scrollbar{width: 14px;height: 14px;} "
    "\t\t::-webkit-scrollbar-track{background-color: #1d1d1d;} "
    "\t\t::-webkit-scrollbar-thumb{border: 2px solid #1d1d1d;background-color: #565656;} "
    "\t\t::-webkit-scrollbar-corner{background-color: #1d1d1d;} "
    "\t';\tvar head = document.head || document.getElementsByTagName('head')[0];"
    "\tvar style = document.createElement('style');\tstyle.type='text/css';"
    "\tif (style.styleSheet){\t\tstyle.styleSheet.cssText=css;\t}else{"
    "\t\tstyle.appendChild(document.createTextNode(css));\t}"
    "\thead.appendChild(style);\t}\taddScrollbarStyle();";

class ClientEventsTest : public ViewTest {
protected:
    // Page models are set through static calls and belong to no view, so one left behind could
    // still answer for its address in a later test.
    void TearDown() override
    {
        SimPageModel::Clear();
        ViewTest::TearDown();
    }
    // Waits for the first load to end, so that later waits can count on from it: the next
    // navigation is awaited as load 2. The checks are EXPECT because gtest's ASSERT macros return
    // without a value, which a function returning int does not allow.
    int start(RecordingView** view, const std::string& url)
    {
        *view = addView(QString::fromStdString(url));
        EXPECT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        const int id = mainBrowser()->GetIdentifier();
        EXPECT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
        return id;
    }

    // For calling the client directly on CEF's UI thread: the view on
    // "http://main.test/", the shared client, its main browser and a recording
    // sub-frame of that page.
    struct DirectCalls {
        RecordingView* view = nullptr;
        CefRefPtr<HovCefViewHandler> client;
        CefRefPtr<CefBrowser> browser;
        CefRefPtr<clienttest::FakeFrame> inner;
    };
    // The browser comes from the simulator, but the frame is not part of its page. What the client
    // does to the frame lands in the fake alone, where the test can inspect it without other loads
    // interfering.
    DirectCalls startForDirectCalls()
    {
        DirectCalls calls;
        start(&calls.view, "http://main.test/");
        calls.client = sharedClient();
        calls.browser = mainBrowser();
        calls.inner = new clienttest::FakeFrame(false, "http://main.test/inner");
        return calls;
    }
};

TEST_F(ClientEventsTest, EveryFrameGetsTheStyleScriptThenItsLoadEnd)
{
    SimPage page;
    page.title = "Framed";
    page.sub_frames = {{"a", "http://framed.test/a"}, {"b", "http://framed.test/b"}};
    SimPageModel::Set("http://framed.test/", page);
    RecordingView* view = nullptr;
    const int id = start(&view, "http://framed.test/");

    // Guards the expected text itself: a tab lost in an edit of the constant fails here, before
    // the comparison with the client's script.
    ASSERT_EQ(kStyleScript.size(), 585u);
    // The scripts are recorded when each frame's renderer runs them.
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    const auto scripts = SimBrowserControl::ScriptsRun(id);
    // The main frame and its two sub-frames make 3, and the same number of load ends is expected
    // below.
    ASSERT_EQ(scripts.size(), 3u);
    for (const auto& script : scripts) {
        EXPECT_EQ(script.code, kStyleScript);
        EXPECT_EQ(script.script_url, "");
        EXPECT_EQ(script.start_line, 0);
    }
    const auto ends = view->calls("onLoadEnd");
    ASSERT_EQ(ends.size(), 3u);
    // No order of the frames is assumed, so main-frame ends are counted instead of looked up by
    // position: each true flag adds 1, and exactly one of the three may be true.
    int mainEnds = 0;
    for (const HookCall& end : ends) {
        mainEnds += end.args[0].toBool();
        // The hook is called off the GUI thread, so the view's override must not touch widgets
        // directly.
        EXPECT_FALSE(end.onGuiThread);
        EXPECT_FALSE(end.args[2].toBool());  // not a popup
        EXPECT_EQ(end.args[3].toString(), QString());
    }
    EXPECT_EQ(mainEnds, 1);
    // The default body reports the main frame's end only.
    EXPECT_EQ(view->count("onMainPageLoadEnd"), 1);
    EXPECT_EQ(view->count("onLoadStateChange"), 0);  // never for the main browser
    ASSERT_TRUE(view->waitFor("onAddressChange"));
    ASSERT_TRUE(view->waitFor("onTitleChange"));
    EXPECT_EQ(view->calls("onAddressChange")[0].args.value(0).toString(), QString("http://framed.test/"));
    EXPECT_FALSE(view->calls("onAddressChange")[0].args.value(1).toBool());
}

// Called directly on CEF's UI thread with a frame that records what it is
// given: the script reaches the frame before the hook runs; without a view
// nothing is injected.
TEST_F(ClientEventsTest, StyleScriptReachesTheFrameBeforeItsLoadEndHook)
{
    const DirectCalls direct = startForDirectCalls();
    RecordingView* view = direct.view;
    const CefRefPtr<clienttest::FakeFrame>& frame = direct.inner;
    // The start page has already reported load ends to this view, so the test measures from this
    // count instead of from zero.
    const int before = view->count("onLoadEnd");
    // A call count is never -1, so the comparison below also fails if no script reaches the frame.
    int endsAtScript = -1;
    frame->onScript = [&] { endsAtScript = view->count("onLoadEnd"); };
    // With a null view this client has nobody to report to, and it must leave even a main frame
    // that ended with status 200 untouched.
    CefRefPtr<HovCefViewHandler> detached = new HovCefViewHandler(nullptr);
    CefRefPtr<clienttest::FakeFrame> unseen = new clienttest::FakeFrame(true, "http://main.test/");
    ASSERT_TRUE(clienttest::runOnUi([&] {
        direct.client->OnLoadEnd(direct.browser, frame.get(), 404);
        detached->OnLoadEnd(direct.browser, unseen.get(), 200);
    }));
    EXPECT_EQ(frame->scripts(), std::vector<std::string>{kStyleScript + "||0"});
    EXPECT_EQ(endsAtScript, before);
    const auto ends = view->calls("onLoadEnd");
    // Just one more than before: the direct call on the shared client adds it, and the detached
    // client's call adds nothing to this view.
    ASSERT_EQ(int(ends.size()), before + 1);
    EXPECT_FALSE(ends.back().args[0].toBool());  // a sub-frame
    EXPECT_EQ(ends.back().args[1].toInt(), 404);
    EXPECT_TRUE(unseen->scripts().empty());
}

// The address change carries the redirect flag of the latest navigation of any
// browser or frame.
TEST_F(ClientEventsTest, AddressChangeReportsTheLatestNavigationsRedirectFlag)
{
    const DirectCalls direct = startForDirectCalls();
    RecordingView* view = direct.view;
    // The start page's own change has to arrive before the list is cleared, or it could turn up
    // among the changes under test.
    ASSERT_TRUE(view->waitFor("onAddressChange"));
    view->clearCalls();
    ASSERT_TRUE(clienttest::runOnUi([&] {
        for (bool redirect : {true, false}) {
            // False lets the navigation go on. The flag is handed in with a sub-frame but shows up
            // in the main frame's address change, so the client keeps one flag, not one per frame.
            EXPECT_FALSE(direct.client->OnBeforeBrowse(direct.browser, direct.inner.get(),
                                                       new clienttest::FakeRequest("http://sub.test/", TT_LINK),
                                                       redirect));
            direct.client->OnAddressChange(direct.browser, direct.browser->GetMainFrame(),
                                           redirect ? "http://a.test/" : "http://b.test/");
        }
    }));
    // The changes may reach the view after the direct calls have returned, so they are polled for.
    // Addresses containing "main" are left out, in case the start page reports once more.
    ASSERT_TRUE(waitUntil([&] {
        int ours = 0;
        for (const HookCall& call : view->calls("onAddressChange"))
            ours += call.args.value(0).toString().endsWith(".test/") && !call.args.value(0).toString().contains("main");
        return ours == 2;
    }));
    std::vector<HookCall> changes;
    for (const HookCall& call : view->calls("onAddressChange"))
        if (!call.args.value(0).toString().contains("main"))
            changes.push_back(call);
    ASSERT_EQ(changes.size(), 2u);
    // The last argument is the redirect flag: true was passed before a.test and false before
    // b.test, so a flag that stuck at true would fail the second check.
    EXPECT_EQ(changes[0].args, (QVariantList{QString("http://a.test/"), false, true}));
    EXPECT_EQ(changes[1].args, (QVariantList{QString("http://b.test/"), false, false}));
}

TEST_F(ClientEventsTest, AbortedLoadsAreNeverReportedOtherErrorsAlways)
{
    SimPage aborted;
    aborted.load_error = ERR_ABORTED;
    SimPageModel::Set("http://aborted.test/", aborted);
    SimPage refused;
    refused.load_error = ERR_CONNECTION_REFUSED;
    SimPageModel::Set("http://refused.test/", refused);
    SimPage framed;
    framed.sub_frames = {{"bad", "http://refused.test/"}};
    SimPageModel::Set("http://framed-error.test/", framed);

    RecordingView* view = nullptr;
    // An aborted load still counts as ended in the simulator. The wait in start() therefore covers
    // it, and the zero below is not just read too early.
    const int id = start(&view, "http://aborted.test/");
    EXPECT_EQ(view->count("onLoadError"), 0);

    view->navigateToUrl("http://framed-error.test/");
    // The aborted start page was load 1, so this page is load 2. The page itself loads; only its
    // sub-frame is refused, which gives the single error expected next.
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 2, 10000));
    ASSERT_EQ(view->count("onLoadError"), 1);
    const HookCall error = view->calls("onLoadError")[0];
    EXPECT_EQ(error.args[0].toInt(), int(ERR_CONNECTION_REFUSED));
    EXPECT_EQ(error.args[2].toString(), QString("http://refused.test/"));
    // The default load-error body reports a failed end, whichever frame failed.
    bool failedEnd = false;
    // The main frame's successful end may be reported as well, so one false flag anywhere in the
    // list is enough.
    for (const HookCall& call : view->calls("onMainPageLoadEnd"))
        failedEnd |= !call.args[0].toBool();
    EXPECT_TRUE(failedEnd);
}

TEST_F(ClientEventsTest, ConsoleMessagesAreLoggedOnlyWithMessageAndSource)
{
    LoggerCapture log;
    RecordingView* view = nullptr;
    const int id = start(&view, "http://console.test/");
    // The two UTF-8 bytes C3 A9 must come out in the wide log line as the single character U+00E9.
    ASSERT_TRUE(SimBrowserControl::WriteConsole(id, "hello \xC3\xA9", "page.js", 3));
    ASSERT_TRUE(SimBrowserControl::WriteConsole(id, "no source", "", 4));
    ASSERT_TRUE(log.waitForLine(L"HovCefViewHandler", L"console_msg|msg=hello \u00e9"));
    // A missing line proves something only once the simulator has no work left; before that, the
    // second message might still be on its way.
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    EXPECT_EQ(log.count(L"HovCefViewHandler", L"console_msg|msg=no source"), 0);
    // Logging does not swallow a message: the client leaves both unsuppressed, including the one
    // without a source that it does not log.
    for (const auto& record : SimBrowserControl::ConsoleMessages(id))
        EXPECT_FALSE(record.suppressed);
}

TEST_F(ClientEventsTest, MenusDragsCertificateErrorsAndQuotaGetTheFixedAnswers)
{
    SimPage badCert;
    badCert.certificate_error = ERR_CERT_AUTHORITY_INVALID;
    SimPageModel::Set("https://badcert.test/", badCert);
    RecordingView* view = nullptr;
    const int id = start(&view, "http://fixed.test/");

    ASSERT_TRUE(SimBrowserControl::OpenContextMenu(id, 10, 10));
    ASSERT_TRUE(SimBrowserControl::StartDrag(id, "http://dragged.test/"));
    ASSERT_TRUE(SimBrowserControl::RequestQuota(id, "http://fixed.test/", 1024));
    ASSERT_TRUE(SimBrowserControl::RaiseDialog(id, JSDIALOGTYPE_PROMPT, "name?", "me"));
    CefKeyEvent key;
    key.type = KEYEVENT_RAWKEYDOWN;
    key.windows_key_code = 0x41;
    ASSERT_TRUE(SimBrowserControl::PressKey(id, key));
    // This navigation comes last because the earlier requests are meant for the start page. It
    // counts as load 2 although its certificate is refused.
    view->navigateToUrl("https://badcert.test/");
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(id, 2, 10000));
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));

    const auto menus = SimBrowserControl::ContextMenus(id);
    ASSERT_EQ(menus.size(), 1u);
    // The menu is emptied, not replaced: no items remain, so nothing is shown.
    EXPECT_FALSE(menus[0].shown);
    EXPECT_EQ(menus[0].item_count, 0);
    const auto drags = SimBrowserControl::Drags(id);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_FALSE(drags[0].accepted);
    const auto quota = SimBrowserControl::QuotaRequests(id);
    ASSERT_EQ(quota.size(), 1u);
    // The client takes the request but neither grants nor refuses it, so the decision falls when
    // the request is released.
    EXPECT_TRUE(quota[0].client_kept_request);
    EXPECT_TRUE(quota[0].decided_by_release);
    const auto dialogs = SimBrowserControl::Dialogs(id);
    ASSERT_EQ(dialogs.size(), 1u);
    // The client shows no dialog of its own and leaves the prompt to the browser's default one.
    EXPECT_EQ(dialogs[0].outcome, cefsim::SimDialogRecord::kDefaultDialog);
    const auto keys = SimBrowserControl::KeyEvents(id);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_FALSE(keys[0].consumed_before_page);
    EXPECT_TRUE(keys[0].reached_page);
    const auto certs = SimBrowserControl::CertificateErrors(id);
    ASSERT_EQ(certs.size(), 1u);
    EXPECT_EQ(certs[0].decision, cefsim::SimDecisionRecord::kDenied);
    // The refused page must not become the main frame's address either.
    EXPECT_NE(mainBrowser()->GetMainFrame()->GetURL().ToString(), "https://badcert.test/");
}

TEST_F(ClientEventsTest, PopupLoadStateReportsItsNameAndIsPopup)
{
    RecordingView* view = nullptr;
    start(&view, "http://main.test/");
    // Drops the main browser's load end, so that the first onLoadEnd recorded from here on is the
    // popup's.
    view->clearCalls();
    // The popup reports to the same view as the main browser, so only the flag and the name in the
    // arguments tell the two apart. As a local it is destroyed before the fixture's TearDown runs.
    HovCefPopupView popup("named", false, false, false, "http://popup.test/", view, nullptr);
    popup.show();
    ASSERT_TRUE(view->waitFor("onLoadEnd"));
    ASSERT_TRUE(waitUntil([&] { return view->count("onLoadStateChange") >= 2; }));
    // Every recorded call can be checked, since the main browser reports no load states to this
    // hook.
    for (const HookCall& call : view->calls("onLoadStateChange")) {
        EXPECT_TRUE(call.args[3].toBool());
        EXPECT_EQ(call.args[4].toString(), QString("named"));
    }
    const HookCall end = view->calls("onLoadEnd")[0];
    EXPECT_TRUE(end.args[2].toBool());
    EXPECT_EQ(end.args[3].toString(), QString("named"));
}

} // namespace
