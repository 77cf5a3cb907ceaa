// What CEF reports about navigations beyond their loads: titles at every
// load stop, same-document navigations, and the transition type of each kind
// of navigation and request.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;

namespace {

class BrowserNavigationTest : public BrowserFixture {
 protected:
  // Titles reported since the last client_->Clear(), oldest first. Repeats are kept, because the
  // steps below tell one report from two.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const Event& e : client_->EventsNamed("OnTitleChange"))
      titles.push_back(e.text);
    return titles;
  }
};

TEST_F(BrowserNavigationTest, TitleComesAtEveryLoadStop) {
  SimPage titled;
  titled.title = "Titled";
  SimPageModel::Set("http://titled.test/", titled);
  // Returning true from OnBeforeBrowse cancels the navigation before any request is made. The next
  // hook cancels one stage later, at the resource request, so both ways of stopping a navigation
  // are covered.
  client_->before_browse = [](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                              CefRefPtr<CefRequest> request, bool) {
    return request->GetURL().ToString() == "http://refused.test/";
  };
  client_->before_resource_load = [](CefRefPtr<CefRequest> request,
                                     CefRefPtr<CefRequestCallback>) {
    return request->GetURL().ToString() == "http://cancelled.test/" ? RV_CANCEL : RV_CONTINUE;
  };
  struct Step {
    const char* url;
    std::vector<std::string> titles;
  };
  // The order matters: the refused and cancelled steps expect "Titled" because titled.test is the
  // page still showing from the step before. The file step shows the last part of the path with
  // %20 decoded to a space.
  const Step steps[] = {
      {"http://untitled.test/", {"http://untitled.test/"}},  // its URL, at the stop only
      {"http://titled.test/", {"Titled", "Titled"}},          // as parsed, then at the stop
      {"http://refused.test/", {"Titled"}},                   // the page that stays
      {"http://cancelled.test/", {"Titled"}},
      {"file:///tmp/some%20page.html", {"some page.html"}},   // a file shows its name
  };
  const int id = CreateBrowser("");
  ASSERT_NE(0, id);
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  int loads = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.url);
    client_->Clear();
    browser->GetMainFrame()->LoadURL(step.url);
    // A refused or cancelled navigation also ends in a load stop, so the expected total rises by
    // one at each step, up to five.
    ASSERT_TRUE(WaitForLoads(id, ++loads));
    EXPECT_EQ(step.titles, Titles());
    // Looks at all recorded events, not just titles: nothing may be recorded after the title that
    // follows the stop.
    EXPECT_EQ("OnTitleChange", client_->Events().back().name) << "it follows the load stop";
  }
}

TEST_F(BrowserNavigationTest, SameDocumentNavigationsCommitWithoutALoad) {
  struct Case {
    const char* name;
    std::function<bool(int id, CefRefPtr<CefBrowser>)> act;
    const char* url;
  };
  // The cases run in one browser and build on each other: each starts at the URL the previous one
  // left. Reordering them changes the expected URLs.
  const Case cases[] = {
      {"fragment", [](int id, CefRefPtr<CefBrowser>) {
         // The space is escaped, giving #part%202, while path and query stay as they were.
         return SimBrowserControl::ChangeFragment(id, "part 2");
       }, "http://doc.test/page?q=1#part%202"},
      {"pushState", [](int id, CefRefPtr<CefBrowser>) {
         // Resolved against the current URL: "page" and its query and fragment are replaced and
         // the "." segment drops out, which leaves /other/state?x=1.
         return SimBrowserControl::PushState(id, "other/./state?x=1");
       }, "http://doc.test/other/state?x=1"},
      {"LoadURL to a fragment", [](int, CefRefPtr<CefBrowser> browser) {
         // The upper-case host is normalised before comparing, so this differs from the current
         // URL by its fragment alone and stays in the document.
         browser->GetMainFrame()->LoadURL("http://DOC.test/other/state?x=1#end");
         return true;
       }, "http://doc.test/other/state?x=1#end"},
  };
  const int id = CreateBrowser("http://doc.test/page?q=1");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  // Includes the events of a real load, so that the exact comparison below fails if a browse, a
  // request, a loading-state change, a title or a load end slips in.
  const std::vector<std::string> watched = {
      "OnBeforeBrowse", "OnBeforeResourceLoad", "OnLoadingStateChange", "OnLoadStart",
      "OnAddressChange", "OnTitleChange",       "OnLoadEnd",            "OnLoadError"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client_->Clear();
    ASSERT_TRUE(c.act(id, browser));
    ASSERT_TRUE(client_->WaitForCount("OnAddressChange", 1));
    // The address change may not be the last event, so the test waits until all is quiet before it
    // claims that nothing else came.
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
    EXPECT_EQ((std::vector<std::string>{"OnLoadStart", "OnAddressChange"}),
              client_->Names(watched));
    EXPECT_EQ(c.url, client_->EventsNamed("OnAddressChange")[0].url);
    EXPECT_EQ(c.url, client_->EventsNamed("OnLoadStart")[0].frame_url);
    EXPECT_EQ(c.url, browser->GetMainFrame()->GetURL().ToString());
    // The browser began with a single history entry, so going back is possible only if the
    // same-document navigation added one.
    EXPECT_TRUE(browser->CanGoBack());
  }
  // After three navigations the count is still that of the initial load, and the same render
  // process served them all.
  EXPECT_EQ(1, SimBrowserControl::LoadsEnded(id));
  EXPECT_EQ(1, SimBrowserControl::RenderProcessStarts(id));
}

// The transition type CEF passes, unmasked, for each kind of navigation.
TEST_F(BrowserNavigationTest, TransitionTypesAsCefGivesThem) {
  SimPage framed;
  framed.sub_frames.push_back({"inner", "http://inner.test/"});
  framed.sub_resources.push_back({"http://framed.test/style.css", RT_STYLESHEET});
  SimPageModel::Set("http://framed.test/", framed);
  SimPage scripted;
  scripted.script_navigation_url = "http://after-script.test/";
  SimPageModel::Set("http://scripted.test/", scripted);
  SimPage refreshing;
  refreshing.refresh_url = "/refreshed";
  SimPageModel::Set("http://refreshing.test/", refreshing);
  SimPage held;
  held.sub_resources.push_back({"http://held.test/slow.png", RT_IMAGE});
  SimPageModel::Set("http://held.test/", held);
  std::shared_ptr<cefsim_test::HeldImages> paused = cefsim_test::HoldImages(client_.get());

  struct Case {
    const char* name;
    // A null act means the row performs nothing and checks further events of the row before it.
    // The return type stays void because ASSERT_TRUE, used in the last case, needs a function
    // returning void.
    std::function<void(int id, CefRefPtr<CefBrowser>)> act;
    // Two where the first page finishes its load and then leads to a second one. In the last case
    // the held page is left while still loading, so both navigations share a single stop.
    int loads;  // overall loads (loading-state stops) it ends
    const char* url;
    int resource_type;
    int transition;
  };
  // The core type is a link; the flag is a qualifier bit on top. The comparison below is unmasked,
  // so a missing or extra bit fails.
  const int kClientRedirect = TT_LINK | TT_CLIENT_REDIRECT_FLAG;
  // Rows depend on their order. The sub-frame link needs the "inner" frame of framed.test, and
  // "back" returns to framed.test because linked.test was opened from it.
  const Case cases[] = {
      {"LoadURL", [](int, CefRefPtr<CefBrowser> b) { b->GetMainFrame()->LoadURL("http://framed.test/"); },
       1, "http://framed.test/", RT_MAIN_FRAME, TT_EXPLICIT},
      {"sub-frame", nullptr, 0, "http://inner.test/", RT_SUB_FRAME, TT_LINK},
      {"sub-resource", nullptr, 0, "http://framed.test/style.css", RT_STYLESHEET, TT_LINK},
      {"link in a sub-frame",
       [](int id, CefRefPtr<CefBrowser> b) {
         // The frame identifier directs the link to the sub-frame; the "link" case leaves it out
         // and navigates the main frame.
         SimBrowserControl::FollowLink(id, "http://inner2.test/", b->GetFrame("inner")->GetIdentifier());
       },
       1, "http://inner2.test/", RT_SUB_FRAME, TT_LINK},
      {"link", [](int id, CefRefPtr<CefBrowser>) { SimBrowserControl::FollowLink(id, "http://linked.test/"); },
       1, "http://linked.test/", RT_MAIN_FRAME, TT_LINK},
      {"back", [](int, CefRefPtr<CefBrowser> b) { b->GoBack(); },
       1, "http://framed.test/", RT_MAIN_FRAME, TT_EXPLICIT | TT_FORWARD_BACK_FLAG},
      {"script after the load",
       [](int id, CefRefPtr<CefBrowser>) { SimBrowserControl::NavigateByScript(id, "http://by-script.test/"); },
       1, "http://by-script.test/", RT_MAIN_FRAME, TT_LINK},
      {"script while the page loads",
       [](int, CefRefPtr<CefBrowser> b) { b->GetMainFrame()->LoadURL("http://scripted.test/"); },
       2, "http://after-script.test/", RT_MAIN_FRAME, kClientRedirect},
      {"meta refresh",
       [](int, CefRefPtr<CefBrowser> b) { b->GetMainFrame()->LoadURL("http://refreshing.test/"); },
       2, "http://refreshing.test/refreshed", RT_MAIN_FRAME, kClientRedirect},
      {"script action while the page loads",
       [&](int id, CefRefPtr<CefBrowser> b) {
         b->GetMainFrame()->LoadURL("http://held.test/");
         // Waits for the pending image so that the script acts while the page is loading. The same
         // call after a finished load gives plain TT_LINK, as the "script after the load" case
         // shows.
         ASSERT_TRUE(cefsim_test::WaitUntil([&] { return paused->Count() == 1; }));
         SimBrowserControl::NavigateByScript(id, "http://from-held.test/");
       },
       1, "http://from-held.test/", RT_MAIN_FRAME, kClientRedirect},
  };
  const int id = CreateBrowser("http://first.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  int loads = 1;
  // Declared outside the loop so that rows without an act still see the events of the last
  // navigation.
  std::vector<Event> browses, requests;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.act) {
      client_->Clear();
      c.act(id, browser);
      // A running total, starting from the initial load: 2 after the first row, 8 after "script
      // while the page loads", 11 at the end.
      loads += c.loads;
      ASSERT_TRUE(WaitForLoads(id, loads));
      ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
      browses = client_->EventsNamed("OnBeforeBrowse");
      requests = client_->EventsNamed("OnBeforeResourceLoad");
    }
    // Whether the events name the case's URL, each with its type and transition.
    auto check = [&](const std::vector<Event>& events) {
      bool found = false;
      for (const Event& e : events) {
        // Other URLs are skipped, since one act can record several navigations, such as
        // scripted.test before after-script.test.
        if (e.url != c.url)
          continue;
        found = true;
        EXPECT_EQ(c.transition, e.transition);
        EXPECT_EQ(c.resource_type, e.resource_type);
      }
      return found;
    };
    // OnBeforeBrowse is for frames: the two frame types must be found there and the stylesheet
    // must not. Each row has to appear among the resource requests as well.
    EXPECT_EQ(c.resource_type == RT_MAIN_FRAME || c.resource_type == RT_SUB_FRAME, check(browses));
    EXPECT_TRUE(check(requests));
  }
  // Releases the image request that the last case left pending.
  paused->Release();
}

}  // namespace
