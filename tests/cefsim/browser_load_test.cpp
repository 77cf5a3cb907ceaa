// Loads as CEF orders their callbacks: a page with a sub-frame, a redirect
// chain, failed and cancelled loads, history, LoadString and scripts.
#include <gtest/gtest.h>

#include <mutex>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;

namespace {

// The callbacks whose relative order the sub-frame test compares. The resource callbacks, which
// run on the IO thread, are not among them.
const std::vector<std::string> kLoadEvents = {
    "OnAfterCreated", "OnLoadingStateChange", "OnBeforeBrowse", "OnLoadStart",
    "OnAddressChange", "OnTitleChange",       "OnLoadEnd",      "OnLoadError"};

// The call's parentheses keep the commas of a braced list from splitting the arguments of
// EXPECT_EQ, and the result is a vector that can be compared with Names().
std::vector<std::string> Join(std::initializer_list<std::string> names) {
  return std::vector<std::string>(names);
}

class BrowserLoadTest : public BrowserFixture {};

TEST_F(BrowserLoadTest, PageWithSubFrameFollowsCefOrder) {
  SimPage page;
  page.title = "Main page";
  // The frame's URL gets no SimPage of its own, yet it loads and ends like any other document.
  page.sub_frames.push_back({"child", "http://sub.test/frame"});
  SimPageModel::Set("http://main.test/", page);

  const int id = CreateBrowser("http://main.test/");
  // The first browser after CEF starts has id 1.
  ASSERT_EQ(1, id);
  ASSERT_TRUE(WaitForLoads(id, 1));

  // The document's title as it is parsed, and the title again at the load stop.
  EXPECT_EQ(Join({"OnAfterCreated", "OnLoadingStateChange", "OnBeforeBrowse", "OnLoadStart",
                  "OnAddressChange", "OnTitleChange", "OnBeforeBrowse", "OnLoadStart",
                  "OnLoadEnd", "OnLoadEnd", "OnLoadingStateChange", "OnTitleChange"}),
            client_->Names(kLoadEvents));
  // One copy of the record, so that all the lookups below read the same events.
  const std::vector<Event> events = client_->Events();
  // Finds the event of that name at position n, counting from 0. The && leaves n alone when the
  // name differs. With n = 1 the first match sees 1, lowers it to 0 and goes on; the second match
  // sees 0 and is returned.
  auto nth = [&](const std::string& name, int n) {
    for (const Event& e : events)
      if (e.name == name && n-- == 0)
        return e;
    // A callback that never came gives a blank Event instead of an index past the end.
    return Event();
  };
  // Before the first frame exists: the placeholder main frame.
  EXPECT_EQ(-4, nth("OnAfterCreated", 0).frame_id);
  EXPECT_EQ(0u, nth("OnAfterCreated", 0).frame_count);
  EXPECT_EQ(-4, nth("OnLoadingStateChange", 0).frame_id);
  // For OnLoadingStateChange, flag is isLoading: true here at the start, false in the second event
  // at the stop.
  EXPECT_TRUE(nth("OnLoadingStateChange", 0).flag);
  // The main frame exists in OnBeforeBrowse, its URL still empty.
  const Event main_browse = nth("OnBeforeBrowse", 0);
  EXPECT_TRUE(main_browse.frame_main);
  EXPECT_GE(main_browse.frame_id, 0);
  EXPECT_EQ("", main_browse.frame_url);
  EXPECT_EQ(RT_MAIN_FRAME, main_browse.resource_type);
  EXPECT_EQ(TT_EXPLICIT, main_browse.transition);
  // For OnBeforeBrowse, flag tells whether the navigation is a redirect.
  EXPECT_FALSE(main_browse.flag);
  EXPECT_TRUE(main_browse.flag2);  // read-only request
  EXPECT_EQ("http://main.test/", nth("OnLoadStart", 0).frame_url);
  EXPECT_EQ("http://main.test/", nth("OnAddressChange", 0).url);
  EXPECT_EQ("Main page", nth("OnTitleChange", 0).text);
  EXPECT_EQ("Main page", nth("OnTitleChange", 1).text);
  // The sub-frame: its own navigation, inside the parent's load.
  const Event sub_browse = nth("OnBeforeBrowse", 1);
  EXPECT_FALSE(sub_browse.frame_main);
  EXPECT_EQ("child", sub_browse.frame_name);
  EXPECT_EQ(RT_SUB_FRAME, sub_browse.resource_type);
  EXPECT_EQ(TT_LINK, sub_browse.transition);
  // The first OnLoadEnd is the sub-frame's and the second the main frame's: the page does not end
  // before its child has.
  EXPECT_FALSE(nth("OnLoadEnd", 0).frame_main);
  EXPECT_EQ("http://sub.test/frame", nth("OnLoadEnd", 0).frame_url);
  EXPECT_TRUE(nth("OnLoadEnd", 1).frame_main);
  EXPECT_EQ(200, nth("OnLoadEnd", 1).code);
  EXPECT_FALSE(nth("OnLoadingStateChange", 1).flag);

  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  ASSERT_TRUE(browser);
  EXPECT_EQ(2u, browser->GetFrameCount());
  CefRefPtr<CefFrame> child = browser->GetFrame("child");
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->IsMain());
  // Frames are compared by identifier, so the check does not depend on two calls returning the
  // same CefFrame object.
  EXPECT_EQ(browser->GetMainFrame()->GetIdentifier(), child->GetParent()->GetIdentifier());
  EXPECT_TRUE(child->GetBrowser()->IsSame(browser));
  EXPECT_EQ(child->GetIdentifier(), browser->GetFrame(child->GetIdentifier())->GetIdentifier());

  for (const Event& e : events) {
    // These four are expected on the IO thread and every other recorded event on the UI thread;
    // the streamed name tells which one failed.
    const bool io = e.name == "OnBeforeResourceLoad" || e.name == "GetResourceHandler" ||
                    e.name == "OnResourceResponse" || e.name == "OnResourceRedirect";
    EXPECT_EQ(io ? Thread::kIO : Thread::kUI, e.thread) << e.name;
  }
  // One request for the main document and one for the sub-frame's.
  EXPECT_EQ(2, client_->Count("OnBeforeResourceLoad"));
}

TEST_F(BrowserLoadTest, RedirectChainAsCefReportsIt) {
  // The chain runs from /1 towards /2, is turned by the client to /3, and goes from there to /4.
  // No page is set for /2, as it must never be requested.
  SimPage r1, r3;
  r1.redirect_url = "http://r.test/2";
  r3.redirect_url = "http://r.test/4";
  SimPageModel::Set("http://r.test/1", r1);
  SimPageModel::Set("http://r.test/3", r3);
  // The client sends the first redirect elsewhere.
  client_->resource_redirect = [](CefRefPtr<CefRequest>, CefString& new_url) {
    // The hook runs for the later redirects too; those to /3 and /4 do not match and pass
    // unchanged.
    if (new_url.ToString() == "http://r.test/2")
      new_url = "http://r.test/3";
  };
  const int id = CreateBrowser("http://r.test/1");
  ASSERT_TRUE(WaitForLoads(id, 1));

  std::vector<std::string> loaded;
  // Each hop asks again before its request, but transition and resource type stay those of the
  // original navigation.
  for (const Event& e : client_->EventsNamed("OnBeforeResourceLoad")) {
    loaded.push_back(e.url);
    EXPECT_EQ(TT_EXPLICIT, e.transition);
    EXPECT_EQ(RT_MAIN_FRAME, e.resource_type);
  }
  EXPECT_EQ(Join({"http://r.test/1", "http://r.test/3", "http://r.test/4"}), loaded);
  std::vector<std::string> redirects;
  for (const Event& e : client_->EventsNamed("OnResourceRedirect"))
    redirects.push_back(e.url + ">" + e.text);
  // The client's change shows as a redirect of its own: /1 is first reported with the server's
  // target /2, then with the replacement /3. Three records therefore stand for two hops.
  EXPECT_EQ(Join({"http://r.test/1>http://r.test/2", "http://r.test/1>http://r.test/3",
                  "http://r.test/3>http://r.test/4"}),
            redirects);
  // One call for the first URL and one for each hop actually followed. The target /2 gets none,
  // since the client replaced it before the navigation was asked about.
  const std::vector<Event> browses = client_->EventsNamed("OnBeforeBrowse");
  ASSERT_EQ(3u, browses.size());
  EXPECT_FALSE(browses[0].flag);
  EXPECT_TRUE(browses[1].flag);
  EXPECT_EQ("http://r.test/3", browses[1].url);
  EXPECT_TRUE(browses[2].flag);
  // The redirecting pages commit nothing, so only /4 starts and ends a load.
  ASSERT_EQ(1, client_->Count("OnLoadStart"));
  ASSERT_EQ(1, client_->Count("OnLoadEnd"));
  EXPECT_EQ("http://r.test/4", client_->EventsNamed("OnLoadEnd")[0].frame_url);
}

// How a failed load ends, as CEF reports it.
enum class Ending {
  kNothingCommits,  // aborted before the commit: no page at all
  kErrorPage,       // failed before the commit: Chromium's empty error page commits
  kFailsCommitted,  // the committed document's load failed
};

struct FailureCase {
  // Also the suffix of the test's name, so it must be unique and use only letters, digits and
  // underscores, as GoogleTest demands.
  const char* name;
  const char* url;
  cef_errorcode_t expected_error;
  Ending ending;
};

// GoogleTest finds this through the argument's namespace and prints the case's name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class BrowserFailureTest : public BrowserFixture,
                           public ::testing::WithParamInterface<FailureCase> {};

// Each case sets up all the failures, and its URL alone selects which one it meets.
TEST_P(BrowserFailureTest, FailedLoadReportsCefError) {
  const FailureCase& c = GetParam();
  SimPage unresolved;
  unresolved.load_error = ERR_NAME_NOT_RESOLVED;
  SimPageModel::Set("http://unresolved.test/", unresolved);
  SimPage broken;
  broken.load_error = ERR_CONNECTION_RESET;
  broken.error_after_commit = true;
  SimPageModel::Set("http://broken.test/", broken);
  SimPage loops;
  // The page redirects to itself, so the chain can end only at the redirect limit.
  loops.redirect_url = "http://loops.test/";
  SimPageModel::Set("http://loops.test/", loops);
  // Returning true cancels the navigation before any request is made.
  client_->before_browse = [](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                              CefRefPtr<CefRequest> request, bool) {
    return request->GetURL().ToString() == "http://denied.test/";
  };
  // Cancels one step later than before_browse, when the request is about to be sent; both are
  // expected to end as ERR_ABORTED.
  client_->before_resource_load = [](CefRefPtr<CefRequest> request,
                                     CefRefPtr<CefRequestCallback>) {
    return request->GetURL().ToString() == "http://cancelled.test/" ? RV_CANCEL : RV_CONTINUE;
  };

  const int id = CreateBrowser(c.url);
  // A failed load counts as well: in all three endings the loading state changes back at the end.
  ASSERT_TRUE(WaitForLoads(id, 1));
  const std::vector<Event> errors = client_->EventsNamed("OnLoadError");
  // An ASSERT, because errors[0] is read right after it.
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(c.expected_error, errors[0].code);
  EXPECT_EQ(c.url, errors[0].url);
  const std::vector<std::string> watched = {"OnLoadingStateChange", "OnLoadStart",
                                            "OnAddressChange", "OnLoadError", "OnLoadEnd",
                                            "OnTitleChange"};
  switch (c.ending) {
    case Ending::kNothingCommits:
      // No OnLoadStart, OnAddressChange or OnLoadEnd: a client that waits for OnLoadEnd would wait
      // in vain after an aborted navigation.
      EXPECT_EQ(Join({"OnLoadingStateChange", "OnLoadError", "OnLoadingStateChange",
                      "OnTitleChange"}),
                client_->Names(watched));
      EXPECT_EQ("", errors[0].frame_url);
      // Nothing was ever committed: no title yet.
      EXPECT_EQ("", client_->EventsNamed("OnTitleChange")[0].text);
      break;
    case Ending::kErrorPage: {
      // The error comes before OnLoadStart because it belongs to the failed request. The start,
      // address and end that follow are those of the error page, which commits under the requested
      // URL.
      EXPECT_EQ(Join({"OnLoadingStateChange", "OnLoadError", "OnLoadStart", "OnAddressChange",
                      "OnLoadEnd", "OnLoadingStateChange", "OnTitleChange"}),
                client_->Names(watched));
      // At the time of the error nothing has committed, so the frame has no URL yet; the failed
      // one is in the event's own url.
      EXPECT_EQ("", errors[0].frame_url);
      EXPECT_EQ(c.url, client_->EventsNamed("OnAddressChange")[0].url);
      const Event end = client_->EventsNamed("OnLoadEnd")[0];
      // The error page ends with code 0, neither 200 nor the load's error, so OnLoadEnd alone does
      // not tell what went wrong.
      EXPECT_EQ(0, end.code);
      EXPECT_EQ(c.url, end.frame_url);
      // The untitled error page shows its URL as title.
      EXPECT_EQ(c.url, client_->EventsNamed("OnTitleChange")[0].text);
      EXPECT_EQ(c.url, SimBrowserControl::GetBrowser(id)->GetMainFrame()->GetURL().ToString());
      break;
    }
    case Ending::kFailsCommitted:
      // Here the document itself has started, so the error falls between its OnLoadStart and its
      // OnLoadEnd.
      EXPECT_EQ(Join({"OnLoadingStateChange", "OnLoadStart", "OnAddressChange", "OnLoadError",
                      "OnLoadEnd", "OnLoadingStateChange", "OnTitleChange"}),
                client_->Names(watched));
      // Unlike the error page's 0, the end of a committed document carries the error code itself.
      EXPECT_EQ(c.expected_error, client_->EventsNamed("OnLoadEnd")[0].code);
      break;
  }
  // Only a scheme that CEF does not know is offered to the client for outside handling. The
  // std::string makes == compare text; two char pointers would compare addresses.
  EXPECT_EQ(std::string(c.name) == "UnknownScheme" ? 1 : 0,
            client_->Count("OnProtocolExecution"));
}

// The last argument names each test after its case, as in
// Cases/BrowserFailureTest.FailedLoadReportsCefError/BrowseDenied, so one case can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserFailureTest,
    ::testing::Values(
        FailureCase{"BrowseDenied", "http://denied.test/", ERR_ABORTED, Ending::kNothingCommits},
        FailureCase{"ResourceLoadCancelled", "http://cancelled.test/", ERR_ABORTED,
                    Ending::kNothingCommits},
        FailureCase{"NameNotResolved", "http://unresolved.test/", ERR_NAME_NOT_RESOLVED,
                    Ending::kErrorPage},
        FailureCase{"UnknownScheme", "nosuch://thing", ERR_UNKNOWN_URL_SCHEME,
                    Ending::kErrorPage},
        FailureCase{"TooManyRedirects", "http://loops.test/", ERR_TOO_MANY_REDIRECTS,
                    Ending::kErrorPage},
        FailureCase{"FailsAfterCommit", "http://broken.test/", ERR_CONNECTION_RESET,
                    Ending::kFailsCommitted}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// StopLoad while the committed page still loads a sub-resource: the page's
// load fails after its commit, so OnLoadError(-3) comes with OnLoadEnd(-3).
TEST_F(BrowserLoadTest, StopWhileSubResourcesLoadEndsTheCommittedPage) {
  SimPage page;
  page.sub_resources.push_back({"http://held.test/image.png", RT_IMAGE});
  SimPageModel::Set("http://stopped.test/", page);
  // Set up before the browser exists, so that the image's request cannot slip past the hold.
  std::shared_ptr<cefsim_test::HeldImages> held = cefsim_test::HoldImages(client_.get());
  const int id = CreateBrowser("http://stopped.test/");
  // A held image shows that the page has committed and is still loading. Stopping earlier could
  // abort the load before its commit, which ends without OnLoadEnd.
  ASSERT_TRUE(cefsim_test::WaitUntil([&] { return held->Count() == 1; }));
  ASSERT_EQ(1, client_->Count("OnLoadStart"));
  SimBrowserControl::GetBrowser(id)->StopLoad();
  ASSERT_TRUE(WaitForLoads(id, 1));
  EXPECT_EQ(Join({"OnLoadStart", "OnLoadError", "OnLoadEnd"}),
            client_->Names({"OnLoadStart", "OnLoadError", "OnLoadEnd"}));
  EXPECT_EQ(ERR_ABORTED, client_->EventsNamed("OnLoadError")[0].code);
  EXPECT_EQ(ERR_ABORTED, client_->EventsNamed("OnLoadEnd")[0].code);
  // Let go only now: the load had to end while the image was still unanswered.
  held->Release();
}

TEST_F(BrowserLoadTest, NewNavigationAbortsPausedLoad) {
  CefRefPtr<CefRequestCallback> paused;
  // Guards paused, which the hook writes on CEF's IO thread and the test reads on its own.
  std::mutex mutex;
  client_->before_resource_load = [&](CefRefPtr<CefRequest> request,
                                      CefRefPtr<CefRequestCallback> callback) {
    if (request->GetURL().ToString() != "http://slow.test/")
      return RV_CONTINUE;
    std::lock_guard<std::mutex> lock(mutex);
    paused = callback;
    // The request now stands still until someone calls Continue on the kept callback.
    return RV_CONTINUE_ASYNC;
  };
  const int id = CreateBrowser("http://slow.test/");
  ASSERT_TRUE(client_->WaitForCount("OnBeforeResourceLoad", 1));
  SimBrowserControl::GetBrowser(id)->GetMainFrame()->LoadURL("http://fast.test/");
  // Waits for one load although two navigations were started: the second takes over while the
  // browser is still loading.
  ASSERT_TRUE(WaitForLoads(id, 1));
  {
    // A late answer to the abandoned request changes nothing.
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_TRUE(paused);
    paused->Continue(true);
    paused = nullptr;
  }
  // Gives the late answer time to do harm before the events are counted.
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  const std::vector<Event> errors = client_->EventsNamed("OnLoadError");
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(ERR_ABORTED, errors[0].code);
  EXPECT_EQ("http://slow.test/", errors[0].url);
  ASSERT_EQ(1, client_->Count("OnLoadEnd"));
  EXPECT_EQ("http://fast.test/", client_->EventsNamed("OnLoadEnd")[0].frame_url);
  // One change to loading and one back: the switch from the slow page to the fast one is not
  // reported as a stop and a new start.
  EXPECT_EQ(2, client_->Count("OnLoadingStateChange"));
}

TEST_F(BrowserLoadTest, HistoryMovesAndReload) {
  const int id = CreateBrowser("http://a.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  EXPECT_FALSE(browser->CanGoBack());
  browser->GetMainFrame()->LoadURL("http://b.test/");
  // The number is the total of finished loads for this browser, so it grows by one with each step:
  // 1 for a.test, 2 for b.test, 3 for going back, 4 for the reload.
  ASSERT_TRUE(WaitForLoads(id, 2));
  EXPECT_TRUE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());
  browser->GoBack();
  ASSERT_TRUE(WaitForLoads(id, 3));
  EXPECT_EQ("http://a.test/", browser->GetMainFrame()->GetURL().ToString());
  EXPECT_FALSE(browser->CanGoBack());
  EXPECT_TRUE(browser->CanGoForward());
  browser->Reload();
  ASSERT_TRUE(WaitForLoads(id, 4));

  const std::vector<Event> browses = client_->EventsNamed("OnBeforeBrowse");
  ASSERT_EQ(4u, browses.size());
  EXPECT_EQ(TT_EXPLICIT, browses[1].transition);
  // A move through history adds a flag bit to the transition, so comparing the whole value with
  // TT_EXPLICIT would not match it.
  EXPECT_EQ(TT_EXPLICIT | TT_FORWARD_BACK_FLAG, browses[2].transition);
  EXPECT_EQ(TT_RELOAD, browses[3].transition);
  // The loading-state flags match CanGoBack/CanGoForward at the time.
  const Event last = client_->EventsNamed("OnLoadingStateChange").back();
  // The three flags are isLoading, canGoBack and canGoForward. The browser stands on a.test with
  // b.test ahead, and the reload has kept that forward entry.
  EXPECT_FALSE(last.flag);
  EXPECT_FALSE(last.flag2);
  EXPECT_TRUE(last.flag3);
}

TEST_F(BrowserLoadTest, LoadStringAndScriptsPerFrame) {
  SimPage page;
  page.sub_frames.push_back({"inner", "http://inner.test/"});
  SimPageModel::Set("http://outer.test/", page);
  const int id = CreateBrowser("http://outer.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  // The negative line is recorded as 0, as checked below.
  browser->GetMainFrame()->ExecuteJavaScript("main();", "http://outer.test/", -5);
  browser->GetFrame("inner")->ExecuteJavaScript("inner();", "", 3);
  browser->GetMainFrame()->ExecuteJavaScript("", "", 0);  // ignored

  // Scripts run some time after the call, so the test waits for at least two. The exact count of 2
  // that follows shows that the empty script left no record.
  ASSERT_TRUE(cefsim_test::WaitUntil([&]() { return SimBrowserControl::ScriptsRun(id).size() >= 2; }));
  const std::vector<cefsim::SimScriptRecord> scripts = SimBrowserControl::ScriptsRun(id);
  ASSERT_EQ(2u, scripts.size());
  EXPECT_EQ("main();", scripts[0].code);
  EXPECT_TRUE(scripts[0].main_frame);
  EXPECT_EQ(0, scripts[0].start_line);
  EXPECT_EQ("inner();", scripts[1].code);
  EXPECT_FALSE(scripts[1].main_frame);
  EXPECT_EQ("http://inner.test/", scripts[1].frame_url);

  // Forgets the first page's events, so the counts below cover LoadString alone. WaitForLoads
  // still expects 2, as its total does not start again with the client's record.
  client_->Clear();
  browser->GetMainFrame()->LoadString("<html><title>From text</title></html>",
                                      "http://text.test/");
  ASSERT_TRUE(WaitForLoads(id, 2));
  // Text loaded directly is not offered to the client as a navigation.
  EXPECT_EQ(0, client_->Count("OnBeforeBrowse"));
  EXPECT_EQ("From text", client_->EventsNamed("OnTitleChange").at(0).text);
  EXPECT_EQ(1u, browser->GetFrameCount());  // the old sub-frame went with its page
}

TEST_F(BrowserLoadTest, CertificateErrorAskedAndAnswered) {
  SimPage bad;
  bad.certificate_error = ERR_CERT_AUTHORITY_INVALID;
  SimPageModel::Set("https://bad.test/", bad);
  // Both pages have the same certificate error, so only the client's answer makes their loads end
  // differently.
  SimPageModel::Set("https://kept.test/", bad);
  client_->certificate_error = [](CefRefPtr<CefRequestCallback> callback) {
    // Continue(true) accepts the certificate, and returning true tells CEF that the client has
    // taken the decision on itself.
    callback->Continue(true);
    return true;
  };
  const int id = CreateBrowser("https://kept.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  EXPECT_EQ(200, client_->EventsNamed("OnLoadEnd").at(0).code);

  client_->certificate_error = nullptr;  // CEF's default: false cancels
  SimBrowserControl::GetBrowser(id)->GetMainFrame()->LoadURL("https://bad.test/");
  ASSERT_TRUE(WaitForLoads(id, 2));
  // Index 0 is already bad.test's error, because the accepted page loaded without one.
  EXPECT_EQ(ERR_ABORTED, client_->EventsNamed("OnLoadError").at(0).code);
  const std::vector<cefsim::SimDecisionRecord> decisions = SimBrowserControl::CertificateErrors(id);
  ASSERT_EQ(2u, decisions.size());
  EXPECT_EQ(cefsim::SimDecisionRecord::kAllowed, decisions[0].decision);
  EXPECT_EQ(cefsim::SimDecisionRecord::kDenied, decisions[1].decision);
  // The client returned false and so did not keep the request; the denial is CEF's own.
  EXPECT_FALSE(decisions[1].client_kept_request);
  for (const Event& e : client_->EventsNamed("OnCertificateError"))
    EXPECT_EQ(Thread::kUI, e.thread);
}

}  // namespace
