// The view's hooks as the browser client reaches them: direct load hooks on
// CEF's UI thread with their default bodies, queued slots on the GUI thread,
// and slots carrying std::wstring held back until the host registers it.
#include "ViewFixture.h"

#include "HovCefViewJsMsgHandler.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimRuntimeControl.h"
#include "testing/SimPageModel.h"
#include "testing/SimQueryControl.h"

#include <QCoreApplication>

#include "include/cef_resource_handler.h"
#include "include/cef_scheme.h"

using namespace hovtest;

namespace {

// Checks which hooks of the view run, with what arguments and on which thread, as simulated pages
// load, fail and send queries. RecordingView notes each call, and the tests wait for a hook's
// count before they read its arguments through this comparison. One fixture leaves the host's
// types unregistered to show what that does to queued slots. The last test uses a plain
// HovCefView, so the default hook bodies are what handles the query.
bool sameCall(const HookCall& call, const QVariantList& args)
{
    return call.args == args;
}

TEST_F(ViewTest, OnlyTheMainFrameEndsThePageButAnyFrameErrorDoes)
{
    cefsim::SimPage framed;
    framed.sub_frames.push_back({"child", "http://child.test/"});
    cefsim::SimPageModel::Set("http://framed.test/", framed);
    cefsim::SimPage broken;
    broken.load_error = ERR_CONNECTION_REFUSED;
    cefsim::SimPageModel::Set("http://broken-child.test/", broken);
    cefsim::SimPage withBrokenFrame;
    withBrokenFrame.sub_frames.push_back({"bad", "http://broken-child.test/"});
    cefsim::SimPageModel::Set("http://broken-frame.test/", withBrokenFrame);

    RecordingView* view = addView("http://framed.test/");
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    ASSERT_TRUE(view->waitFor("onLoadEnd", 2));  // sub-frame and main frame
    // Time for a surplus onMainPageLoadEnd to show up; the sub-frame also ended its load, and that
    // must not count as the page's end.
    pump(50);
    ASSERT_EQ(view->count("onMainPageLoadEnd"), 1);
    EXPECT_TRUE(sameCall(view->calls("onMainPageLoadEnd")[0], {true, false, QString()}));
    for (const HookCall& call : view->calls()) {
        // rfind with position 0 is a prefix test, so this takes in onLoadStart, onLoadEnd and
        // onLoadError alike.
        if (call.name.rfind("onLoad", 0) == 0 || call.name == "onMainPageLoadEnd") {
            EXPECT_FALSE(call.onGuiThread) << call.name;  // CEF's UI thread, directly
        }
    }

    // Start counting from zero again, or the first page's end would satisfy part of the wait for 2
    // below.
    view->clearCalls();
    view->navigateToUrl("http://broken-frame.test/");
    ASSERT_TRUE(view->waitFor("onLoadError"));
    // One page gives two ends here: the failing sub-frame reports false first, then the main
    // frame, which loaded, reports true.
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd", 2));
    const std::vector<HookCall> ends = view->calls("onMainPageLoadEnd");
    EXPECT_TRUE(sameCall(ends[0], {false, false, QString()}));
    EXPECT_TRUE(sameCall(ends[1], {true, false, QString()}));
    EXPECT_EQ(view->calls("onLoadError")[0].args[0].toInt(), int(ERR_CONNECTION_REFUSED));
}

// A failed main page ends once, as failed. Real CEF ends a failed load too:
// a failure before the commit (other than -3) with Chromium's error page
// (OnLoadStart, OnLoadEnd with status 0), a failure of the committed page
// with OnLoadEnd carrying the error code; that end is no second, successful
// end for the host. An aborted load (-3) is no error and never commits.
TEST_F(ViewTest, AFailedMainPageEndsOnceAsFailed)
{
    cefsim::SimPage refused;
    refused.load_error = ERR_CONNECTION_REFUSED;
    cefsim::SimPageModel::Set("http://refused.test/", refused);
    cefsim::SimPage reset;
    reset.load_error = ERR_CONNECTION_RESET;
    reset.error_after_commit = true;
    cefsim::SimPageModel::Set("http://reset.test/", reset);
    cefsim::SimPage aborted;
    aborted.load_error = ERR_ABORTED;
    cefsim::SimPageModel::Set("http://aborted.test/", aborted);
    struct Case {
        const char* url;
        int error;              // 0: none reported
        const char* failedUrl;  // as CEF reports it: canonical
        std::vector<bool> ends; // onMainPageLoadEnd's loadSucess, in order
    };
    const Case cases[] = {
        {"http://loaded.test/", 0, "", {true}},
        {"HTTP://Refused.Test", ERR_CONNECTION_REFUSED, "http://refused.test/", {false}},
        {"http://reset.test/", ERR_CONNECTION_RESET, "http://reset.test/", {false}},
        {"http://aborted.test/", 0, "", {}},
        {"http://loaded-again.test/", 0, "", {true}},
    };
    RecordingView* view = addView("http://first.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int id = mainBrowser()->GetIdentifier();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
    int loads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        view->clearCalls();
        view->navigateToUrl(c.url);
        ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, ++loads, 10000));
        std::vector<bool> ends;
        for (const HookCall& call : view->calls("onMainPageLoadEnd"))
            ends.push_back(call.args[0].toBool());
        EXPECT_EQ(ends, c.ends);
        const std::vector<HookCall> errors = view->calls("onLoadError");
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_EQ(errors[0].args[0].toInt(), c.error);
            EXPECT_EQ(errors[0].args[2].toString(), QString(c.failedUrl));
            EXPECT_EQ(view->count("onLoadEnd"), 0);
        }
    }
}

// Answers nothing: a request it takes stays pending.
class HeldHandler : public CefResourceHandler {
public:
    bool ProcessRequest(CefRefPtr<CefRequest>, CefRefPtr<CefCallback>) override { return true; }
    void GetResponseHeaders(CefRefPtr<CefResponse>, int64&, CefString&) override {}
    bool ReadResponse(void*, int, int&, CefRefPtr<CefCallback>) override { return false; }
    void Cancel() override {}
    IMPLEMENT_REFCOUNTING(HeldHandler);
};

class HeldFactory : public CefSchemeHandlerFactory {
public:
    CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&,
                                         CefRefPtr<CefRequest>) override
    {
        return new HeldHandler();
    }
    IMPLEMENT_REFCOUNTING(HeldFactory);
};

// Stopping a committed page that still loads: real CEF reports OnLoadError(-3)
// and OnLoadEnd(-3). A stop is no error for the view, so the page's load end
// goes to the host as it comes, with the status -3.
TEST_F(ViewTest, AStoppedMainPageEndsWithTheAbortCode)
{
    cefsim::SimPage page;
    page.sub_resources.push_back({"held://image.png", RT_IMAGE});
    cefsim::SimPageModel::Set("http://stopped.test/", page);
    RecordingView* view = addView("http://first.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int id = mainBrowser()->GetIdentifier();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("held", "", new HeldFactory()));
    view->clearCalls();
    view->navigateToUrl("http://stopped.test/");
    ASSERT_TRUE(waitUntil([] {
        for (const cefsim::SimResourceRecord& r : cefsim::SimBrowserControl::SubResources(1))
            if (r.url == "held://image.png")
                return true;
        return false;
    }));
    ASSERT_TRUE(view->waitFor("onLoadStart"));
    view->browserStopLoad();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, 2, 10000));
    EXPECT_EQ(view->count("onLoadError"), 0);
    ASSERT_EQ(view->count("onLoadEnd"), 1);
    EXPECT_EQ(view->calls("onLoadEnd")[0].args[1].toInt(), int(ERR_ABORTED));
    ASSERT_EQ(view->count("onMainPageLoadEnd"), 1);
    EXPECT_TRUE(view->calls("onMainPageLoadEnd")[0].args[0].toBool());
    EXPECT_TRUE(CefClearSchemeHandlerFactories());
}

class UnregisteredHostTest : public ViewTest {
protected:
    // Does not call ViewTest::SetUp but builds the window itself, so that the test decides when
    // the host's types get registered. Qt's type registry is shared by the whole process, so the
    // test needs one in which nothing has registered them yet.
    void SetUp() override
    {
        app();
        top = new QWidget();
        top->setLayout(new QGridLayout());
        top->resize(400, 300);
        top->show();
    }
};

TEST_F(UnregisteredHostTest, WideStringSlotsWaitForTheHostsTypeRegistration)
{
    RecordingView* view = addView("http://titled.test/");
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    pump(100);
    EXPECT_EQ(view->count("onAddressChange"), 0);
    EXPECT_EQ(view->count("onTitleChange"), 0);

    registerHostMetaTypes();
    // Calls missed before the registration are not made up for: the first recorded address is this
    // second URL, not the one loaded earlier.
    view->navigateToUrl("http://titled-again.test/");
    ASSERT_TRUE(view->waitFor("onAddressChange"));
    const HookCall call = view->calls("onAddressChange")[0];
    EXPECT_TRUE(call.onGuiThread);
    EXPECT_EQ(call.args[0].toString(), "http://titled-again.test/");
}

TEST_F(ViewTest, WithNoOverrideAQueryIsDroppedUnansweredAndStaysPendingUntilCancelled)
{
    // A host view that overrides none of the hooks.
    auto* view = new HovCefView("http://quiet.test/", top);
    top->layout()->addWidget(view);
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    const int id = mainBrowser()->GetIdentifier();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id, 1, 10000));

    std::shared_ptr<cefsim::SimQueryHandle> query = cefsim::SimQueryControl::Call(id, "ping", false);
    ASSERT_TRUE(query->WaitForCall());
    ASSERT_TRUE(query->exception().empty());
    // The query has reached the client and its slot call is queued: deliver it.
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(10000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(10000));
    EXPECT_TRUE(query->answers().empty());
    // Pending in the page; that the query handler holds an unanswered query
    // until its cancel is checked with the query values in JsMsgHandlerTest.
    EXPECT_EQ(cefsim::SimQueryControl::PendingCount(id), 1);

    ASSERT_TRUE(cefsim::SimQueryControl::Cancel(query));
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(10000));
    EXPECT_EQ(cefsim::SimQueryControl::PendingCount(id), 0);
    EXPECT_TRUE(query->answers().empty());
    delete view;
}

} // namespace
