// The custom scheme "hov": every request of it, from any frame of any of the
// library's browsers, queues one processHovUrlRequest on the view under which
// the browser's host window is registered, and is cancelled.
#include "RuntimeTestSupport.h"

#include "BrowserWindowRegistry.h"
#include "CefWindow.h"
#include "HovCefViewDefaultSchemeHandler.h"

#include "HovCefPopupView.h"

#include "SimBrowserControl.h"
#include "SimPageModel.h"
#include "SimRuntimeControl.h"
#include "SimSchemeControl.h"
#include "support/HostApp.h"
#include "support/RecordingView.h"

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using cefsim::SimBrowserControl;
using cefsim::SimResourceRequest;
using cefsim::SimSchemeControl;

// Filters a fresh read of the simulator's request list on each call, so callers polling it see
// requests that arrived since. The comparison is of exact text: a caller must pass the URL as the
// request carries it, with the escapes and the letter case it has there.
std::vector<SimResourceRequest> requestsFor(const std::string& url)
{
    std::vector<SimResourceRequest> found;
    for (const SimResourceRequest& request : SimSchemeControl::Requests()) {
        if (request.url == url)
            found.push_back(request);
    }
    return found;
}

// Every request of the URL reached the library's handler, which cancelled it.
void expectCancelledByTheLibrary(const std::string& url, size_t count)
{
    // Requests are counted once they are no longer pending, whatever their outcome. The wait
    // accepts more than `count`, so a surplus request ends it at once and is reported by the exact
    // comparison of the size below instead of by a timeout.
    ASSERT_TRUE(hovtest::waitUntil([&] {
        size_t ended = 0;
        for (const SimResourceRequest& request : requestsFor(url))
            ended += request.outcome != SimResourceRequest::kPending ? 1 : 0;
        return ended >= count;
    }));
    const auto requests = requestsFor(url);
    ASSERT_EQ(requests.size(), count) << url;
    for (const SimResourceRequest& request : requests) {
        // A handler refuses a request by returning false from ProcessRequest, which CEF treats as
        // a cancel. The request must therefore have come through the factory, and carry neither a
        // status nor a body: a handler that answered with an empty page would fail here.
        EXPECT_TRUE(request.from_factory) << url;
        EXPECT_FALSE(request.process_request_result) << url;
        EXPECT_EQ(request.outcome, SimResourceRequest::kCancelled) << url;
        EXPECT_EQ(request.status, 0) << url;
        EXPECT_TRUE(request.body.empty()) << url;
    }
}

std::vector<QString> urlsReceived(const hovtest::RecordingView& view)
{
    // Gives the URLs in the order calls() returns them. The thread check sits in this loop, so
    // each test that compares URLs also checks that the hook ran on the GUI thread. value(0)
    // yields an empty string for a call recorded without arguments, which then shows up as a
    // mismatch.
    std::vector<QString> urls;
    for (const hovtest::HookCall& call : view.calls("processHovUrlRequest")) {
        EXPECT_TRUE(call.onGuiThread);
        urls.push_back(call.args.value(0).toString());
    }
    return urls;
}

// Each test starts with one visible view whose first page has finished loading. That view is the
// one expected to receive, or not to receive, processHovUrlRequest.
class SchemeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hovruntimetest::useFreshProgramData();
        hovtest::app();
        hovtest::registerHostMetaTypes();
        // The page must be known to the simulator before the view is made, because the view gets
        // this URL in its constructor.
        cefsim::SimPageModel::Set("http://page.test/", cefsim::SimPage());
        view = std::make_unique<hovtest::RecordingView>("http://page.test/");
        view->resize(400, 300);
        view->show();
        // Waiting for the first load keeps it from overlapping the navigation a test starts. The
        // view's browser is taken to have id 1, so no other browser may be created before it.
        ASSERT_TRUE(hovtest::waitUntil([] { return SimBrowserControl::LoadsEnded(1) >= 1; }));
        browserId = 1;
    }

    void TearDown() override
    {
        view.reset();
    }

    std::unique_ptr<hovtest::RecordingView> view;
    int browserId = 0;
};

TEST_F(SchemeHandlerTest, MainFrameNavigationQueuesOneCallAndIsCancelled)
{
    const std::string url = "hov://open/settings?tab=2&x=%E2%9C%93";
    view->navigateToUrl(QString::fromStdString(url));
    ASSERT_TRUE(view->waitFor("processHovUrlRequest"));
    expectCancelledByTheLibrary(url, 1);
    const auto request = requestsFor(url)[0];
    EXPECT_EQ(request.resource_type, RT_MAIN_FRAME);
    EXPECT_TRUE(request.main_frame);
    // waitFor is satisfied by the first call, so a second one could still be on its way. The extra
    // pumping gives it time to arrive, and the comparison with a list of one element then fails.
    hovtest::pump(100);
    EXPECT_EQ(urlsReceived(*view), std::vector<QString>({QString::fromStdString(url)}));
}

// The host gets the URL as real CEF hands it to the handler: "hov" is not a
// standard scheme, so its text stays as written except that spaces and
// non-ASCII characters arrive escaped (UTF-8).
TEST_F(SchemeHandlerTest, HostGetsTheUrlAsCefGivesIt)
{
    struct Case {
        const char* given;
        const char* received;
    };
    // In the first case only the scheme becomes lower case, while "Open", "Settings" and "Tab"
    // keep their capitals. In the second the space becomes %20 and the two bytes of each é become
    // %C3%A9. The third has no "//", and its ".." and "." segments are not resolved.
    const Case cases[] = {
        {"HOV://Open/Settings?Tab=2", "hov://Open/Settings?Tab=2"},
        {"hov://launch/My App?name=\xc3\xa9t\xc3\xa9", "hov://launch/My%20App?name=%C3%A9t%C3%A9"},
        {"hov:relative/../kept/./as/is", "hov:relative/../kept/./as/is"},
    };
    int calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        view->navigateToUrl(QString::fromUtf8(c.given));
        // The view's log is not cleared between cases, so the count to wait for grows by one each
        // time: 1, 2, then 3. The newest call is the last entry.
        ASSERT_TRUE(view->waitFor("processHovUrlRequest", ++calls));
        EXPECT_EQ(urlsReceived(*view).back(), QString(c.received));
    }
}

TEST_F(SchemeHandlerTest, EverySubResourceAndFrameRequestQueuesOneCall)
{
    cefsim::SimPage page;
    page.sub_resources.push_back({"hov://image.png", RT_IMAGE});
    page.sub_frames.push_back({"inner", "hov://frame"});
    cefsim::SimPageModel::Set("http://resources.test/", page);
    view->navigateToUrl("http://resources.test/");
    // The page itself is plain http and adds nothing to the count; the two calls are the image and
    // the inner frame.
    ASSERT_TRUE(view->waitFor("processHovUrlRequest", 2));
    expectCancelledByTheLibrary("hov://image.png", 1);
    expectCancelledByTheLibrary("hov://frame", 1);

    // Two requests of one URL: two calls.
    ASSERT_TRUE(SimBrowserControl::RequestSubResource(browserId, "hov://twice", RT_XHR));
    ASSERT_TRUE(SimBrowserControl::RequestSubResource(browserId, "hov://twice", RT_SCRIPT));
    // The total includes the two calls of the page above: 2 + 2 = 4.
    ASSERT_TRUE(view->waitFor("processHovUrlRequest", 4));
    expectCancelledByTheLibrary("hov://twice", 2);
    hovtest::pump(100);

    std::vector<QString> urls = urlsReceived(*view);
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, std::vector<QString>({"hov://frame", "hov://image.png", "hov://twice", "hov://twice"}));
}

TEST_F(SchemeHandlerTest, PopupRequestReachesTheMainView)
{
    cefsim::SimPage page;
    page.sub_resources.push_back({"hov://from-popup", RT_IMAGE});
    cefsim::SimPageModel::Set("http://popup.test/", page);
    // The popup names the fixture's view as its main view, and the call is expected there. As a
    // local object it is destroyed when the test body ends, before TearDown destroys the view it
    // points to.
    HovCefPopupView popup("Named", false, false, false, "http://popup.test/", view.get(), nullptr);
    popup.resize(200, 150);
    popup.show();
    ASSERT_TRUE(view->waitFor("processHovUrlRequest"));
    expectCancelledByTheLibrary("hov://from-popup", 1);
    EXPECT_EQ(urlsReceived(*view), std::vector<QString>({"hov://from-popup"}));
}

// A browser of a client of its own, in a window the registry does not know.
class PlainClient : public CefClient {
    IMPLEMENT_REFCOUNTING(PlainClient);
};

TEST_F(SchemeHandlerTest, RequestFromAnUnregisteredHostWindowQueuesNothing)
{
    QWindow window;
    window.resize(200, 150);
    window.show();
    const HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(window.winId()));
    // Precondition of the test: with a registered window, the zero count below would prove
    // nothing.
    EXPECT_TRUE(findBrowserWindowView(parent).isNull());

    cefsim::SimPage page;
    page.sub_resources.push_back({"hov://stray", RT_IMAGE});
    cefsim::SimPageModel::Set("http://stray.test/", page);
    CefWindowInfo info;
    RECT rect = {0, 0, 200, 150};
    info.SetAsChild(parent, rect);
    CefBrowserSettings settings;
    // The client brings none of the library's handlers, yet the request still has to reach the
    // library: a scheme handler factory is registered for a scheme and not for a client.
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, new PlainClient(), "http://stray.test/", settings,
                                              nullptr));
    expectCancelledByTheLibrary("hov://stray", 1);
    hovtest::pump(100);
    EXPECT_EQ(view->count("processHovUrlRequest"), 0);

    // Destroying its window ends the stray browser.
    window.destroy();
    // The fixture's view has browser 1, so this one is number 2. Waiting for its close keeps it
    // from outliving the test.
    EXPECT_TRUE(hovtest::waitUntil([] { return SimBrowserControl::IsClosed(2); }));
}

TEST_F(SchemeHandlerTest, RequestWithoutABrowserOrWithItsViewGoneQueuesNothing)
{
    // The host window of a view that is then destroyed.
    auto doomed = std::make_unique<hovtest::RecordingView>("http://page.test/");
    doomed->show();
    // The handle has to be read while the view lives. Afterwards it serves only as a key that once
    // led to a view, which the assertion below confirms.
    const HWND doomedWindow = reinterpret_cast<HWND>(
        static_cast<uintptr_t>(static_cast<QWindow*>(doomed->getCefWindow())->winId()));
    ASSERT_FALSE(findBrowserWindowView(doomedWindow).isNull());
    // A popup host window registered under the view outlives it: its entry
    // stays, but the view behind it is gone.
    const HWND popupWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7ffe0001));
    BrowserWindowRegistry::instance().insert(popupWindow, doomed.get());
    doomed.reset();
    // Without this check the popup handle could simply be missing from the registry, and the case
    // of an entry whose view is gone would go untested.
    ASSERT_TRUE(BrowserWindowRegistry::instance().contains(popupWindow));

    // Both flags start as failures, so the expectations below can pass only if the function really
    // ran and cleared them.
    bool withoutBrowser = true;
    bool viewGone = true;
    ASSERT_TRUE(cefsim::SimRuntimeControl::RunOnIo(
        [&] {
            CefRefPtr<CefSchemeHandlerFactory> factory =
                new HovCefViewDefaultSchemeHandler::SchemeHandlerFactory();
            CefRefPtr<CefRequest> request = CefRequest::Create();
            request->SetURL("hov://nobody");
            CefRefPtr<CefResourceHandler> handler = factory->Create(nullptr, nullptr, "hov", request);
            // Two outcomes are accepted for a request without a browser: the factory gives no
            // handler, or the handler refuses the request. Either one leaves the flag false.
            withoutBrowser = handler && handler->ProcessRequest(request, nullptr);
            CefRefPtr<CefResourceHandler> orphan =
                new HovCefViewDefaultSchemeHandler::SchemeHandler(doomedWindow);
            viewGone = orphan->ProcessRequest(request, nullptr);
            CefRefPtr<CefResourceHandler> stale =
                new HovCefViewDefaultSchemeHandler::SchemeHandler(popupWindow);
            // The results are joined with "or", so one handler that accepts its request is enough
            // to fail the test.
            viewGone = viewGone || stale->ProcessRequest(request, nullptr);
        },
        10000));
    EXPECT_FALSE(withoutBrowser);
    EXPECT_FALSE(viewGone);
    hovtest::pump(50);
    // The fixture's view is alive throughout, so this also shows that a request without a view of
    // its own is not handed to another one.
    EXPECT_EQ(view->count("processHovUrlRequest"), 0);
    // The registry is one shared instance and this entry was inserted by hand, so it is removed
    // here instead of staying for later tests.
    unregisterBrowserWindow(popupWindow);
}

} // namespace
