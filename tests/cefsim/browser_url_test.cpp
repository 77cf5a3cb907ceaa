// URLs as CEF hands them out: canonical (as GURL makes them) in requests,
// frames, address changes and failed loads, LoadURL's "http://" fix-up, and
// the log line for a URL it cannot load.
#include <gtest/gtest.h>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;

namespace {

// One LoadURL call: the text passed in and the canonical URL that the callbacks must report for
// it.
struct UrlCase {
  const char* given;
  const char* loaded;  // empty: nothing loads
};

class BrowserUrlTest : public BrowserFixture {};

TEST_F(BrowserUrlTest, LoadUrlNavigatesToTheCanonicalUrl) {
  // In the second row the default port 80 goes, "./" and "y/../" cancel out and the space becomes
  // %20, while the fragment stays. The "b\xc3\xbc" literal is split because a hex escape takes
  // every hex digit that follows, and the c of "cher" is one.
  const UrlCase cases[] = {
      {"HTTP://Upper.Example.TEST", "http://upper.example.test/"},
      {"http://a.test:80/x/./y/../z?q=1 2#top", "http://a.test/x/z?q=1%202#top"},
      {"https://secure.test:443", "https://secure.test/"},
      {"http://port.test:8080", "http://port.test:8080/"},
      {"http://b\xc3\xbc" "cher.test/\xc3\xa4?\xc3\xb6", "http://xn--bcher-kva.test/%C3%A4?%C3%B6"},
      {"no-scheme.test/path", "http://no-scheme.test/path"},
      {"file:///tmp/a b.html", "file:///tmp/a%20b.html"},
      {"nosuch:Some Thing/\xc3\xbc", "nosuch:Some%20Thing/%C3%BC"},
      {"http://", ""},
      {"http://a b.test/", ""},
      {"", ""},
  };
  const int id = CreateBrowser("http://start.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  // WaitForLoads takes a running total that Clear() does not reset. The start page is load 1, so
  // the first row waits for 2; rows that load nothing leave the total alone.
  int loads = 1;
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.given);
    client_->Clear();
    const std::string loaded = c.loaded;
    // Both branches below must end this capture, because gtest allows only one stderr capture at a
    // time.
    testing::internal::CaptureStderr();
    browser->GetMainFrame()->LoadURL(c.given);
    if (loaded.empty()) {
      // A rejected URL gives no event to wait for. Only once cefsim is idle do the zero counts
      // below prove anything.
      ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
      const std::string log = testing::internal::GetCapturedStderr();
      // The log shows the URL as it was given, not a canonical form. For the empty row the newline
      // follows the colon and space directly.
      EXPECT_NE(std::string::npos,
                log.find("Invalid URL passed to CefBrowserHostImpl::LoadURL: " +
                         std::string(c.given) + "\n"))
          << log;
      EXPECT_EQ(0, client_->Count("OnBeforeBrowse"));
      EXPECT_EQ(0, client_->Count("OnLoadingStateChange"));
      continue;
    }
    ASSERT_TRUE(WaitForLoads(id, ++loads));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(1, client_->Count("OnBeforeBrowse"));
    EXPECT_EQ(loaded, client_->EventsNamed("OnBeforeBrowse")[0].url);
    ASSERT_EQ(1, client_->Count("OnAddressChange"));
    EXPECT_EQ(loaded, client_->EventsNamed("OnAddressChange")[0].url);
    EXPECT_EQ(loaded, browser->GetMainFrame()->GetURL().ToString());
    // This loop and the next accept having no events at all, so a row may end in a finished or a
    // failed load.
    for (const Event& e : client_->EventsNamed("OnBeforeResourceLoad"))
      EXPECT_EQ(loaded, e.url);
    for (const Event& e : client_->EventsNamed("OnLoadError"))
      EXPECT_EQ(loaded, e.url);
  }
}

TEST_F(BrowserUrlTest, StartUrlPageModelAndPageUrlsAreCanonical) {
  // The page model is written loosely; what the browser reports is canonical.
  SimPage page;
  page.title = "Model";
  page.sub_frames.push_back({"inner", "Inner/../frame.html"});
  page.sub_resources.push_back({"IMG.png", RT_IMAGE});
  SimPageModel::Set("HTTP://Model.Test", page);
  SimPage failing;
  failing.load_error = ERR_CONNECTION_REFUSED;
  SimPageModel::Set("http://Refused.Test:80", failing);

  const int id = CreateBrowser("Model.Test");
  ASSERT_TRUE(WaitForLoads(id, 1));
  EXPECT_EQ("http://model.test/", client_->EventsNamed("OnAddressChange").at(0).url);
  EXPECT_EQ("Model", client_->EventsNamed("OnTitleChange").at(0).text);
  std::vector<std::string> requested;
  for (const Event& e : client_->EventsNamed("OnBeforeResourceLoad"))
    requested.push_back(e.url);
  // The main frame comes first, then the sub-frame, then the image. "Inner/../frame.html"
  // collapses to /frame.html, while the path IMG.png keeps its capitals: only scheme and host are
  // lowercased.
  EXPECT_EQ((std::vector<std::string>{"http://model.test/", "http://model.test/frame.html",
                                      "http://model.test/IMG.png"}),
            requested);
  // What the application asked for, unchanged.
  EXPECT_EQ("Model.Test", SimBrowserControl::CreationOf(id).url);

  client_->Clear();
  SimBrowserControl::GetBrowser(id)->GetMainFrame()->LoadURL("HTTP://REFUSED.test");
  // A failed load counts as a load too, so the total goes from 1 to 2.
  ASSERT_TRUE(WaitForLoads(id, 2));
  ASSERT_EQ(1, client_->Count("OnLoadError"));
  EXPECT_EQ("http://refused.test/", client_->EventsNamed("OnLoadError")[0].url);
  EXPECT_EQ(ERR_CONNECTION_REFUSED, client_->EventsNamed("OnLoadError")[0].code);

  // Links and window requests of the page are resolved against it.
  client_->Clear();
  client_->before_popup = [](const Event&) { return true; };
  // The base is now the page that failed to load, so "Popup.html" resolves against refused.test
  // and no longer against model.test.
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "Popup.html", "named", true));
  ASSERT_TRUE(client_->WaitForCount("OnBeforePopup", 1));
  EXPECT_EQ("http://refused.test/Popup.html", client_->EventsNamed("OnBeforePopup")[0].url);
  // "./" is dropped and "b/.." cancels out, which leaves /a/Next.
  ASSERT_TRUE(SimBrowserControl::FollowLink(id, "/a/./b/../Next"));
  ASSERT_TRUE(WaitForLoads(id, 3));
  EXPECT_EQ("http://refused.test/a/Next", client_->EventsNamed("OnBeforeBrowse").at(0).url);
}

}  // namespace
