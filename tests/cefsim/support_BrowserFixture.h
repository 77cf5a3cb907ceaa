// A GoogleTest fixture for cefsim's display suites (header only: Qt): CEF
// started, a recording client, a parent window, and helpers to make browsers
// and wait for their loads. Each test case runs in its own process.
#ifndef CEFSIM_TESTS_SUPPORT_BROWSERFIXTURE_H_
#define CEFSIM_TESTS_SUPPORT_BROWSERFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SimBrowserControl.h"
#include "SimPageModel.h"
#include "include/cef_browser.h"
#include "src/SimLiveCounter.h"
#include "support_CefRuntime.h"
#include "support_RecordingClient.h"
#include "support_TestWindow.h"

namespace cefsim_test {

// Image requests held unanswered (OnBeforeResourceLoad's RV_CONTINUE_ASYNC),
// so that their pages keep loading; released by Release() or with the client.
struct HeldImages {
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return callbacks.size();
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    callbacks.clear();
  }
  std::mutex mutex;
  std::vector<CefRefPtr<CefRequestCallback>> callbacks;
};

inline std::shared_ptr<HeldImages> HoldImages(RecordingClient* client) {
  std::shared_ptr<HeldImages> held = std::make_shared<HeldImages>();
  client->before_resource_load = [held](CefRefPtr<CefRequest> request,
                                        CefRefPtr<CefRequestCallback> callback) {
    if (request->GetResourceType() != RT_IMAGE)
      return RV_CONTINUE;
    std::lock_guard<std::mutex> lock(held->mutex);
    held->callbacks.push_back(callback);
    return RV_CONTINUE_ASYNC;
  };
  return held;
}

class BrowserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ASSERT_TRUE(StartCef(app_));
    started_ = true;
    client_ = new RecordingClient();
    parent_ = MakeParentWindow();
  }

  void TearDown() override {
    if (started_)
      StopCef();
    client_ = nullptr;
    parent_.reset();
    // Every browser-side and renderer-side object is gone after shutdown.
    EXPECT_EQ(0, cefsim::SimLiveCounter::Count(cefsim::SimLiveKind::kBrowser));
    EXPECT_EQ(0, cefsim::SimLiveCounter::Count(cefsim::SimLiveKind::kFrame));
    EXPECT_EQ(0, cefsim::SimLiveCounter::Count(cefsim::SimLiveKind::kRendererObject));
  }

  // Asks for a browser (asynchronously, as the library does) and waits until
  // it exists; its id, 0 on failure.
  int CreateBrowser(const std::string& url, CefRefPtr<CefClient> client = nullptr) {
    const int before = client_->Count("OnAfterCreated");
    CefBrowserSettings settings;
    CefWindowInfo info;
    SetAsChildOf(info, parent_.get());
    if (!CefBrowserHost::CreateBrowser(info, client ? client : client_.get(),
                                       url, settings, nullptr))
      return 0;
    if (client)
      return WaitUntil([]() { return cefsim::SimBrowserControl::CreatedBrowserCount() > 0; })
                 ? cefsim::SimBrowserControl::CreatedBrowserCount()
                 : 0;
    if (!client_->WaitForCount("OnAfterCreated", before + 1))
      return 0;
    return client_->EventsNamed("OnAfterCreated").back().browser_id;
  }

  // Waits until |count| overall loads of the browser have ended.
  bool WaitForLoads(int browser_id, int count) {
    return WaitUntil([&]() {
      return cefsim::SimBrowserControl::LoadsEnded(browser_id) >= count;
    });
  }

  CefRefPtr<CefApp> app_;
  bool started_ = false;
  CefRefPtr<RecordingClient> client_;
  std::unique_ptr<QWindow> parent_;
};

}  // namespace cefsim_test

#endif  // CEFSIM_TESTS_SUPPORT_BROWSERFIXTURE_H_
