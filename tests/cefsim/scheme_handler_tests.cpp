// Custom schemes end to end: registration flags in both processes, and
// scheme handler factories serving or cancelling navigations and
// sub-resources on the IO thread.
#include <algorithm>
#include <functional>
#include <thread>

#include "include/cef_scheme.h"
#include "router_fixture.h"

using namespace router_test;
using cefsim::SimResourceRequest;
using cefsim::SimSchemeControl;

namespace {

// What the factory and its handlers saw, in order.
struct SchemeLog {
  struct Created {
    bool on_io = false;
    bool has_browser = false;
    bool main_frame = false;
    std::string scheme;
    std::string url;
    cef_resource_type_t type = RT_SUB_RESOURCE;
    bool read_only = false;
  };
  // Its mutex covers the records below, which the IO thread writes while the test thread may read.
  // The two hooks are outside it and have to be set before the request that runs them starts.
  Waitable waitable;
  std::vector<Created> created;
  std::vector<std::string> calls;  // handler methods, in order
  bool all_on_io = true;
  // Asked at each ReadResponse: how many responses the client has seen.
  std::function<int()> responses_seen;
  std::vector<int> responses_at_read;
  // Run by the factory before it returns its handler.
  std::function<void()> before_handler;

  void Call(const char* name) {
    std::lock_guard<std::mutex> lock(waitable.mutex());
    calls.push_back(name);
    // Sticks at false after the first call made off the IO thread, so one check at the end covers
    // the whole run.
    all_on_io = all_on_io && CefCurrentlyOn(TID_IO);
    waitable.Notify();
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(waitable.mutex());
    return calls;
  }
};

enum class Mode { kRefuse, kServe, kCancelThroughCallback };

class ScriptedHandler : public CefResourceHandler {
 public:
  ScriptedHandler(Mode mode, SchemeLog* log) : mode_(mode), log_(log) {}

  bool ProcessRequest(CefRefPtr<CefRequest> /*request*/, CefRefPtr<CefCallback> callback) override {
    log_->Call("ProcessRequest");
    switch (mode_) {
      case Mode::kRefuse:
        return false;
      case Mode::kServe:
        callback->Continue();
        return true;
      case Mode::kCancelThroughCallback:
        // The cancel comes from a thread other than IO, and the join has it issued before
        // ProcessRequest returns. The result is true all the same: the request was accepted and is
        // ended through its callback.
        std::thread([callback] { callback->Cancel(); }).join();
        return true;
    }
    return false;
  }
  void GetResponseHeaders(CefRefPtr<CefResponse> response, int64& response_length,
                          CefString& /*redirectUrl*/) override {
    log_->Call("GetResponseHeaders");
    response->SetStatus(200);
    response->SetMimeType("text/html");
    // -1 means that the length is unknown, so reading goes on until ReadResponse returns false.
    // This is why a served request shows two reads.
    response_length = -1;
  }
  bool ReadResponse(void* data_out, int bytes_to_read, int& bytes_read,
                    CefRefPtr<CefCallback> /*callback*/) override {
    log_->Call("ReadResponse");
    if (log_->responses_seen) {
      // Asked before the lock is taken, so the client's count is not fetched while the log's mutex
      // is held.
      const int seen = log_->responses_seen();
      std::lock_guard<std::mutex> lock(log_->waitable.mutex());
      log_->responses_at_read.push_back(seen);
    }
    // The first read hands over the body and the second ends it by returning false. The factory
    // makes a new handler for each request, so the flag is never reset.
    if (sent_)
      return false;
    const std::string body = "hello";
    bytes_read = std::min(bytes_to_read, static_cast<int>(body.size()));
    body.copy(static_cast<char*>(data_out), static_cast<size_t>(bytes_read));
    sent_ = true;
    return true;
  }
  void Cancel() override { log_->Call("Cancel"); }

 private:
  const Mode mode_;
  // Not owned: the log is a member of the fixture and has to outlive the factory and its handlers.
  SchemeLog* log_;
  bool sent_ = false;
  IMPLEMENT_REFCOUNTING(ScriptedHandler);
};

class ScriptedFactory : public CefSchemeHandlerFactory {
 public:
  ScriptedFactory(Mode mode, SchemeLog* log) : mode_(mode), log_(log) {}

  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name,
                                       CefRefPtr<CefRequest> request) override {
    {
      // The lock ends with this block, before the hook runs. A hook that blocks would otherwise
      // keep the test thread and the handlers out of the log.
      std::lock_guard<std::mutex> lock(log_->waitable.mutex());
      SchemeLog::Created c;
      c.on_io = CefCurrentlyOn(TID_IO);
      c.has_browser = browser != nullptr;
      c.main_frame = frame && frame->IsMain();
      c.scheme = scheme_name.ToString();
      c.url = request->GetURL().ToString();
      c.type = request->GetResourceType();
      c.read_only = request->IsReadOnly();
      log_->created.push_back(c);
    }
    if (log_->before_handler)
      log_->before_handler();
    return new ScriptedHandler(mode_, log_);
  }

 private:
  const Mode mode_;
  SchemeLog* log_;
  IMPLEMENT_REFCOUNTING(ScriptedFactory);
};

class SchemeTest : public RouterFixture {
 protected:
  std::vector<TestApp::Scheme> Schemes() override {
    // The expected results are true, true, false, false. The second "hov" carries the opposite
    // flags, so reading back all false shows that the first registration stands.
    return {{"hov", false, false, false},
            {"Std-X", true, true, false},
            {"hov", true, true, true},  // already registered
            {"http", false, false, false}};  // built in
  }
  void Register(Mode mode) {
    // Registered in capitals although the scheme is "hov": names match without regard to case.
    // When it fails, the ASSERT leaves this helper while the test carries on.
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("HOV", "", new ScriptedFactory(mode, &log_)));
  }
  std::vector<SimResourceRequest> RequestsFor(const std::string& url) {
    std::vector<SimResourceRequest> result;
    for (const auto& r : SimSchemeControl::Requests()) {
      if (r.url == url)
        result.push_back(r);
    }
    return result;
  }

  SchemeLog log_;
};

TEST_F(SchemeTest, RegistrationFlagsReadBackInBothProcesses) {
  // The extra parentheses keep the commas of the initializer from splitting the macro's arguments.
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), test_app_->results);
  auto browser_side = SimSchemeControl::CustomSchemes(PID_BROWSER);
  ASSERT_EQ(2u, browser_side.size());
  EXPECT_EQ("hov", browser_side[0].scheme_name);
  EXPECT_FALSE(browser_side[0].is_standard || browser_side[0].is_local || browser_side[0].is_display_isolated);
  EXPECT_EQ("std-x", browser_side[1].scheme_name) << "names are lower-cased";
  EXPECT_TRUE(browser_side[1].is_standard);
  EXPECT_TRUE(browser_side[1].is_local);
  EXPECT_FALSE(browser_side[1].is_display_isolated);

  // The sub-process registers "hov" with the same flags as its render process
  // starts, before that process commits its first document: the fixture's
  // first load has ended, so the registration is already there.
  auto renderer_side = SimSchemeControl::CustomSchemes(PID_RENDERER);
  ASSERT_EQ(1u, renderer_side.size());
  EXPECT_EQ("hov", renderer_side[0].scheme_name);
  EXPECT_FALSE(renderer_side[0].is_standard || renderer_side[0].is_local || renderer_side[0].is_display_isolated);
}

TEST_F(SchemeTest, RefusedNavigationEndsAsCancelled) {
  Register(Mode::kRefuse);
  const std::string url = "hov://open/page?x=1";
  browser_->GetMainFrame()->LoadURL(url);
  ASSERT_TRUE(client_->WaitForCount("OnLoadError", 1));
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  auto errors = LoadErrors();
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(ERR_ABORTED, errors[0].code);
  EXPECT_EQ(url, errors[0].url);
  EXPECT_TRUE(errors[0].frame_main);
  for (const auto& start : client_->EventsNamed("OnLoadStart"))
    EXPECT_NE(url, start.frame_url) << "a cancelled navigation never commits";
  {
    std::lock_guard<std::mutex> lock(log_.waitable.mutex());
    ASSERT_EQ(1u, log_.created.size());
    const auto& c = log_.created[0];
    EXPECT_TRUE(c.on_io);
    EXPECT_TRUE(c.has_browser);
    EXPECT_TRUE(c.main_frame);
    EXPECT_EQ("hov", c.scheme);
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(RT_MAIN_FRAME, c.type);
    EXPECT_TRUE(c.read_only);
  }
  EXPECT_EQ((std::vector<std::string>{"ProcessRequest", "Cancel"}), log_.Calls());
  EXPECT_TRUE(log_.all_on_io);
  auto records = RequestsFor(url);
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(SimResourceRequest::kCancelled, records[0].outcome);
  EXPECT_TRUE(records[0].from_factory);
  // Tells a refusal from a cancel through the callback: the outcome is kCancelled for both, but in
  // the latter ProcessRequest returns true.
  EXPECT_FALSE(records[0].process_request_result);
}

// A sub-resource of the scheme fails alone; how it failed does not matter.
struct SubResourceCase {
  Mode mode;
  const char* name;
  std::vector<std::string> calls;
};

void PrintTo(const SubResourceCase& c, std::ostream* os) { *os << c.name; }

class SchemeSubResourceTest : public SchemeTest, public ::testing::WithParamInterface<SubResourceCase> {};

TEST_P(SchemeSubResourceTest, CancelledSubResourceFailsAlone) {
  Register(GetParam().mode);
  const std::string url = "hov://img/a.png";
  ASSERT_TRUE(cefsim::SimBrowserControl::RequestSubResource(id_, url, RT_IMAGE));
  ASSERT_TRUE(SimSchemeControl::WaitForFinished(1, url));
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));

  auto records = RequestsFor(url);
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(SimResourceRequest::kCancelled, records[0].outcome);
  EXPECT_EQ(RT_IMAGE, records[0].resource_type);
  EXPECT_TRUE(records[0].main_frame);
  EXPECT_EQ(id_, records[0].browser_id);
  EXPECT_TRUE(records[0].cancel_called);
  EXPECT_EQ(GetParam().calls, log_.Calls());
  EXPECT_TRUE(log_.all_on_io);
  EXPECT_TRUE(LoadErrors().empty()) << "the page's load is not affected";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SchemeSubResourceTest,
    ::testing::Values(SubResourceCase{Mode::kRefuse, "ProcessRequestFalse", {"ProcessRequest", "Cancel"}},
                      SubResourceCase{Mode::kCancelThroughCallback, "CallbackCancel", {"ProcessRequest", "Cancel"}}),
    [](const ::testing::TestParamInfo<SubResourceCase>& info) { return std::string(info.param.name); });

TEST_F(SchemeTest, ServedNavigationLoads) {
  Register(Mode::kServe);
  const std::string url = "hov://serve/";
  // The fixture's first load may already have brought responses, so later counts are taken
  // relative to this one.
  const int responses_before = client_->Count("OnResourceResponse");
  log_.responses_seen = [this]() { return client_->Count("OnResourceResponse"); };
  browser_->GetMainFrame()->LoadURL(url);
  // Two loads in all: the fixture's start page and this one.
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(id_, 2, kTimeoutMs));
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));

  EXPECT_EQ((std::vector<std::string>{"ProcessRequest", "GetResponseHeaders", "ReadResponse", "ReadResponse"}),
            log_.Calls());
  // The client sees the response once, after the headers and before the body.
  EXPECT_EQ((std::vector<int>{responses_before + 1, responses_before + 1}),
            log_.responses_at_read);
  EXPECT_EQ(responses_before + 1, client_->Count("OnResourceResponse"));
  auto records = RequestsFor(url);
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(SimResourceRequest::kServed, records[0].outcome);
  EXPECT_EQ(200, records[0].status);
  EXPECT_EQ("text/html", records[0].mime_type);
  EXPECT_EQ("hello", records[0].body);
  EXPECT_FALSE(records[0].cancel_called);
  EXPECT_TRUE(LoadErrors().empty());
  bool ended = false;
  for (const auto& end : client_->EventsNamed("OnLoadEnd"))
    ended = ended || (end.frame_url == url && end.code == 200);
  EXPECT_TRUE(ended);
}

// A scheme registered as not standard keeps its text after the colon, with
// only spaces and non-ASCII characters escaped; a standard custom scheme is
// made canonical like http.
TEST_F(SchemeTest, SchemeUrlsReachTheFactoryCanonical) {
  Register(Mode::kRefuse);
  struct Case {
    const char* given;
    const char* seen;
    // False for "std-x", since the factory is registered for "hov" alone. That load still ends in
    // an error, but the factory's log is not checked for it.
    bool by_factory;
  };
  // The scheme goes to lower case in each row. In the "hov" rows a space becomes %20 and the bytes
  // c3 bc become %C3%BC, while capitals, the backslash and "/../" stay. In the "std-x" row the
  // host is lower-cased and "a/../b" folds to "b"; ":80" is kept, as a custom scheme has no
  // default port to drop.
  const Case cases[] = {
      {"HOV://Open/Page?X=1 2", "hov://Open/Page?X=1%202", true},
      {"hov:Launch\\Thing/\xc3\xbc", "hov:Launch\\Thing/%C3%BC", true},
      {"hov://a/../b/./c#Frag ment", "hov://a/../b/./c#Frag%20ment", true},
      {"STD-X://Host.Test:80/a/../b", "std-x://host.test:80/b", false},
  };
  size_t created = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Has to come before the load: the wait for one error and the at(0) lookups then refer to this
    // case. The factory's log is not cleared, hence the running count in created.
    client_->Clear();
    browser_->GetMainFrame()->LoadURL(c.given);
    ASSERT_TRUE(client_->WaitForCount("OnLoadError", 1));
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
    EXPECT_EQ(c.seen, client_->EventsNamed("OnBeforeBrowse").at(0).url);
    EXPECT_EQ(c.seen, LoadErrors().at(0).url);
    if (c.by_factory) {
      std::lock_guard<std::mutex> lock(log_.waitable.mutex());
      ASSERT_EQ(++created, log_.created.size());
      EXPECT_EQ(c.seen, log_.created.back().url);
    }
  }
}

// cefsim's own bookkeeping of a request never counts as the client's call on
// a browser that closed while its factory ran: the factory holds the IO
// thread until the browser's window is gone and the browser closed.
TEST_F(SchemeTest, RequestOfABrowserClosedMeanwhileCountsNoCallOfTheClient) {
  Register(Mode::kRefuse);
  Waitable closed;
  bool done = false;
  bool entered = false;
  // Runs on the IO thread, inside the factory. It captures the locals by reference, so it must
  // have finished, and is reset, before the test function ends.
  log_.before_handler = [&]() {
    {
      // The flag is changed under the mutex the waiter uses, so the notification that follows
      // cannot slip in between its check and its sleep.
      std::lock_guard<std::mutex> lock(closed.mutex());
      entered = true;
    }
    closed.Notify();
    closed.WaitFor([&] { return done; });
  };
  ASSERT_TRUE(cefsim::SimBrowserControl::RequestSubResource(id_, "hov://closing/x", RT_XHR));
  // The window is destroyed once the factory is known to be inside the hook; any earlier, the
  // browser could close before the request reached it.
  ASSERT_TRUE(closed.WaitFor([&] { return entered; }));
  parent_.reset();
  const int id = id_;
  ASSERT_TRUE(cefsim_test::WaitUntil([id] { return cefsim::SimBrowserControl::IsClosed(id); }, kTimeoutMs));
  {
    // Releases the IO thread now that the browser is closed. The wait for idle has to come after,
    // as the request cannot finish while its factory is held.
    std::lock_guard<std::mutex> lock(closed.mutex());
    done = true;
  }
  closed.Notify();
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  EXPECT_EQ(0, cefsim::SimBrowserControl::CallsAfterClose(id_));
  log_.before_handler = nullptr;
}

TEST_F(SchemeTest, ClearedFactoriesServeNothing) {
  Register(Mode::kServe);
  EXPECT_TRUE(CefClearSchemeHandlerFactories());
  // The factory registered above would serve this request; an empty log after idle shows that it
  // was not even asked to create a handler.
  ASSERT_TRUE(cefsim::SimBrowserControl::RequestSubResource(id_, "hov://gone/x", RT_XHR));
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  std::lock_guard<std::mutex> lock(log_.waitable.mutex());
  EXPECT_TRUE(log_.created.empty());
}

}  // namespace
