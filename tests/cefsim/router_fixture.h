// Fixture of the router and scheme tests: CEF started with an application that
// registers custom schemes, one browser in a real parent window, the shared
// recording client wired to a browser-side message router as CEF's samples
// wire it, and a recording query handler.
#ifndef TESTS_CEFSIM_ROUTER_FIXTURE_H_
#define TESTS_CEFSIM_ROUTER_FIXTURE_H_

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "SimBrowserControl.h"
#include "SimPageModel.h"
#include "SimQueryControl.h"
#include "SimSchemeControl.h"
#include "include/cef_app.h"
#include "support_BrowserFixture.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/wrapper/cef_helpers.h"
#include "include/wrapper/cef_message_router.h"
#include "src/SimLiveCounter.h"

namespace router_test {

const int kTimeoutMs = 10000;

// Waits for a condition over state guarded by |mutex|, with a time-out.
class Waitable {
 public:
  template <typename Pred>
  bool WaitFor(Pred pred, int timeout_ms = kTimeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), pred);
  }
  void Notify() { cv_.notify_all(); }
  std::mutex& mutex() { return mutex_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
};

// The browser-process application: registers the schemes it is given.
class TestApp : public CefApp {
 public:
  struct Scheme {
    std::string name;
    bool is_standard, is_local, is_display_isolated;
  };
  explicit TestApp(std::vector<Scheme> schemes) : schemes_(std::move(schemes)) {}

  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override {
    for (const Scheme& s : schemes_)
      results.push_back(registrar->AddCustomScheme(s.name, s.is_standard, s.is_local, s.is_display_isolated));
  }

  std::vector<bool> results;  // written inside CefInitialize, read after it

 private:
  std::vector<Scheme> schemes_;
  IMPLEMENT_REFCOUNTING(TestApp);
};

// A process message the client received that the router did not take.
struct ReceivedMessage {
  std::string name;
  CefRefPtr<CefListValue> args;  // a copy
  bool on_ui = false;
};

// A query handler that records every call and answers as told.
class RecordingHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  struct Query {
    int64 query_id = 0;
    std::string request;
    bool persistent = false;
    bool main_frame = false;
    bool on_ui = false;
  };
  struct Canceled {
    int64 query_id = 0;
    bool on_ui = false;
  };

  // Whether OnQuery takes the query, and an answer to give from inside it.
  bool accept = true;
  std::function<void(CefRefPtr<Callback>)> answer_inline;
  // Appended to on every OnQuery (any handler), to see who was asked first.
  std::vector<RecordingHandler*>* ask_order = nullptr;

  bool OnQuery(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> frame, int64 query_id,
               const CefString& request, bool persistent, CefRefPtr<Callback> callback) override {
    {
      std::lock_guard<std::mutex> lock(waitable.mutex());
      queries.push_back(Query{query_id, request.ToString(), persistent, frame && frame->IsMain(),
                              CefCurrentlyOn(TID_UI)});
      if (ask_order)
        ask_order->push_back(this);
      if (accept)
        callbacks[query_id] = callback;
      waitable.Notify();
    }
    if (accept && answer_inline)
      answer_inline(callback);
    return accept;
  }

  void OnQueryCanceled(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                       int64 query_id) override {
    std::lock_guard<std::mutex> lock(waitable.mutex());
    canceled.push_back(Canceled{query_id, CefCurrentlyOn(TID_UI)});
    waitable.Notify();
  }

  CefRefPtr<Callback> CallbackFor(int64 query_id) {
    std::lock_guard<std::mutex> lock(waitable.mutex());
    auto it = callbacks.find(query_id);
    return it == callbacks.end() ? nullptr : it->second;
  }
  bool WaitForQueries(size_t count) {
    return waitable.WaitFor([&] { return queries.size() >= count; });
  }
  bool WaitForCanceled(size_t count) {
    return waitable.WaitFor([&] { return canceled.size() >= count; });
  }
  void ReleaseCallbacks() {
    std::lock_guard<std::mutex> lock(waitable.mutex());
    callbacks.clear();
  }

  Waitable waitable;
  std::vector<Query> queries;
  std::vector<Canceled> canceled;
  std::map<int64, CefRefPtr<Callback>> callbacks;
};

// Starts CEF (hov registered as the library registers it), makes a router
// with the sub-process's function names, wires the recording client to it as
// CEF's sample client does, and makes one browser.
class RouterFixture : public cefsim_test::BrowserFixture {
 protected:
  virtual std::vector<TestApp::Scheme> Schemes() { return {{"hov", false, false, false}}; }
  virtual std::string StartUrl() { return "http://example.test/"; }

  void SetUp() override {
    // Requests an earlier test in this process recorded are not this test's.
    cefsim::SimSchemeControl::ClearRequests();
    test_app_ = new TestApp(Schemes());
    app_ = test_app_.get();
    BrowserFixture::SetUp();
    if (HasFatalFailure())
      return;

    CefMessageRouterConfig config;
    config.js_query_function = "HovClientQuery";
    config.js_cancel_function = "HovClientQueryCancel";
    router_ = CefMessageRouterBrowserSide::Create(config);
    ASSERT_TRUE(router_);
    CefRefPtr<CefMessageRouterBrowserSide> router = router_;
    client_->before_browse = [router](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefRequest>, bool) {
      router->OnBeforeBrowse(browser, frame);
      return false;
    };
    client_->before_close = [router](CefRefPtr<CefBrowser> browser) { router->OnBeforeClose(browser); };
    client_->render_process_terminated = [router](CefRefPtr<CefBrowser> browser, cef_termination_status_t) {
      router->OnRenderProcessTerminated(browser);
    };
    client_->process_message = [this, router](CefRefPtr<CefBrowser> browser, CefRefPtr<CefProcessMessage> message) {
      if (router->OnProcessMessageReceived(browser, PID_RENDERER, message))
        return true;
      std::lock_guard<std::mutex> lock(messages_.mutex());
      received_.push_back(ReceivedMessage{message->GetName().ToString(), message->GetArgumentList()->Copy(),
                                          CefCurrentlyOn(TID_UI)});
      messages_.Notify();
      return true;
    };
    OnUi([this] { router_->AddHandler(&handler_, false); });
    id_ = CreateBrowser(StartUrl());
    ASSERT_NE(0, id_);
    ASSERT_TRUE(WaitForLoads(id_, 1));
    browser_ = cefsim::SimBrowserControl::GetBrowser(id_);
    ASSERT_TRUE(browser_);
  }

  void TearDown() override {
    if (started_ && router_) {
      OnUi([this] {
        router_->RemoveHandler(&handler_);
        router_->RemoveHandler(&second_);
        client_->before_browse = nullptr;
        client_->before_close = nullptr;
        client_->render_process_terminated = nullptr;
        client_->process_message = nullptr;
      });
    }
    handler_.ReleaseCallbacks();
    second_.ReleaseCallbacks();
    browser_ = nullptr;
    BrowserFixture::TearDown();
    router_ = nullptr;
    test_app_ = nullptr;
    app_ = nullptr;
    // The router's, the scheme code's and the renderer half's objects are all
    // gone (cefsim's observation records keep copies of messages and values).
    {
      std::lock_guard<std::mutex> lock(messages_.mutex());
      received_.clear();
    }
    for (auto kind : {cefsim::SimLiveKind::kRouter, cefsim::SimLiveKind::kResourceJob,
                      cefsim::SimLiveKind::kCallback, cefsim::SimLiveKind::kRequest,
                      cefsim::SimLiveKind::kResponse, cefsim::SimLiveKind::kRendererObject,
                      cefsim::SimLiveKind::kBrowser, cefsim::SimLiveKind::kFrame})
      EXPECT_EQ(0, cefsim::SimLiveCounter::Count(kind)) << cefsim::SimLiveCounter::Report();
  }

  // Runs |fn| on CEF's UI thread and waits.
  void OnUi(std::function<void()> fn) { ASSERT_TRUE(cefsim_test::RunOn(TID_UI, fn)); }

  int UiPendingCount(CefRefPtr<CefBrowser> browser = nullptr,
                     CefMessageRouterBrowserSide::Handler* handler = nullptr) {
    int count = -1;
    OnUi([&] { count = router_->GetPendingCount(browser, handler); });
    return count;
  }

  // Answers (index 2 true) the browser's renderer received on the query channel.
  int SuccessMessagesSent(int browser_id) {
    int n = 0;
    for (const auto& m : cefsim::SimBrowserControl::RendererReceivedMessages(browser_id)) {
      CefRefPtr<CefListValue> args = m->GetArgumentList();
      if (m->GetName().ToString() == "HovClientQueryMsg" && args->GetSize() == 4 && args->GetBool(2))
        ++n;
    }
    return n;
  }

  std::vector<cefsim_test::Event> LoadErrors() { return client_->EventsNamed("OnLoadError"); }

  CefRefPtr<TestApp> test_app_;
  CefRefPtr<CefMessageRouterBrowserSide> router_;
  RecordingHandler handler_;
  RecordingHandler second_;
  CefRefPtr<CefBrowser> browser_;
  int id_ = 0;
  Waitable messages_;
  std::vector<ReceivedMessage> received_;  // guarded by messages_.mutex()
};

}  // namespace router_test

#endif  // TESTS_CEFSIM_ROUTER_FIXTURE_H_
