// Both ways a browser ends: CloseBrowser through DoClose and the top-level
// window's close, and the destruction of its window (directly or with the
// parent); calls made on a closed browser are harmless and counted.
#include <gtest/gtest.h>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;
using cefsim_test::WaitUntil;

namespace {

class BrowserCloseTest : public BrowserFixture {};

// The whole unforced path: CloseBrowser, DoClose answering false, the parent's close, the loss of
// the browser's window and at last OnBeforeClose.
TEST_F(BrowserCloseTest, CloseBrowserAsksTopLevelWindowToClose) {
  const int id = CreateBrowser("http://close.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  ASSERT_TRUE(browser->GetHost()->GetWindowHandle());
  EXPECT_EQ(parent_->winId(),
            reinterpret_cast<uintptr_t>(GetParent(browser->GetHost()->GetWindowHandle())));

  browser->GetHost()->CloseBrowser(false);
  // DoClose returned false: the window (Qt's QWindow) gets WM_DELETE_WINDOW,
  // closes and destroys itself, and with it the browser's window.
  ASSERT_TRUE(client_->WaitForCount("OnBeforeClose", 1));
  // Names keeps the recorded order, so this checks both that DoClose came first and that each ran
  // exactly once.
  EXPECT_EQ((std::vector<std::string>{"DoClose", "OnBeforeClose"}),
            client_->Names({"DoClose", "OnBeforeClose"}));
  // QWindow::handle() is null once the platform window is gone; the QWindow object itself still
  // lives in parent_.
  EXPECT_FALSE(parent_->handle());
  for (const Event& e : client_->EventsNamed("OnBeforeClose"))
    EXPECT_EQ(Thread::kUI, e.thread);

  ASSERT_TRUE(SimBrowserControl::WaitForClosed(id, cefsim_test::kWaitMs));
  // Must be read before the calls below, which count themselves: GetWindowHandle, GetMainFrame and
  // CloseBrowser(true) take the number from 0 to 3.
  EXPECT_EQ(0, SimBrowserControl::CallsAfterClose(id));
  // Calls after OnBeforeClose are safe no-ops, and counted.
  EXPECT_EQ(nullptr, browser->GetHost()->GetWindowHandle());
  EXPECT_FALSE(browser->GetMainFrame());
  browser->GetHost()->CloseBrowser(true);
  EXPECT_EQ(3, SimBrowserControl::CallsAfterClose(id));
}

TEST_F(BrowserCloseTest, DoCloseTrueLeavesClosingToTheClient) {
  client_->do_close = [](CefRefPtr<CefBrowser>) { return true; };
  const int id = CreateBrowser("http://keep.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(client_->WaitForCount("DoClose", 1));
  // An event that must not come cannot be waited for. Only when the simulation is idle does a
  // count of 0 show that no close is on its way.
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  EXPECT_EQ(0, client_->Count("OnBeforeClose"));
  EXPECT_TRUE(parent_->handle());

  // The client destroys the window: OnBeforeClose, with no second DoClose.
  parent_->destroy();
  // The count of DoClose below is still the 1 from CloseBrowser, so destroying the window did not
  // ask the client again.
  ASSERT_TRUE(client_->WaitForCount("OnBeforeClose", 1));
  EXPECT_EQ(1, client_->Count("DoClose"));
}

TEST_F(BrowserCloseTest, DestroyedParentEndsBrowserWithoutDoClose) {
  const int id = CreateBrowser("http://gone.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  EXPECT_EQ(1, SimBrowserControl::AnnouncedBrowserCount());
  // Destroys the parent window and the browser's child window with it, without any CloseBrowser
  // call.
  parent_.reset();
  ASSERT_TRUE(client_->WaitForCount("OnBeforeClose", 1));
  EXPECT_EQ(0, client_->Count("DoClose"));
  // OnBeforeClose is recorded while the browser is still closing, so the lists are read only after
  // this wait.
  ASSERT_TRUE(SimBrowserControl::WaitForClosed(id, cefsim_test::kWaitMs));
  EXPECT_TRUE(SimBrowserControl::LiveBrowsers().empty());
  EXPECT_EQ(0, SimBrowserControl::AnnouncedBrowserCount());
  // The test stops CEF itself because BrowsersAliveAtShutdown describes the shutdown, and clears
  // started_ to match.
  cefsim_test::StopCef();
  started_ = false;
  EXPECT_TRUE(SimBrowserControl::BrowsersAliveAtShutdown().empty());
}

// Here the browser still has its window when CEF stops. OnBeforeClose is checked without a wait,
// so the shutdown must have delivered it before StopCef returns.
TEST_F(BrowserCloseTest, ShutdownEndsLiveBrowsers) {
  const int id = CreateBrowser("http://left.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  cefsim_test::StopCef();
  started_ = false;
  EXPECT_EQ(std::vector<int>{id}, SimBrowserControl::BrowsersAliveAtShutdown());
  EXPECT_EQ(1, client_->Count("OnBeforeClose"));
  EXPECT_TRUE(SimBrowserControl::IsClosed(id));
}

TEST_F(BrowserCloseTest, RefusedBeforeUnloadKeepsBrowserUntilForcedClose) {
  cefsim::SimPage page;
  page.before_unload_message = "Leave?";
  cefsim::SimPageModel::Set("http://form.test/", page);
  // Refuses to leave the page, which must stop the unforced close before DoClose.
  SimBrowserControl::SetDefaultDialogAnswer(false);
  const int id = CreateBrowser("http://form.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(WaitUntil([&]() { return SimBrowserControl::Dialogs(id).size() == 1; }));
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  const cefsim::SimDialogRecord dialog = SimBrowserControl::Dialogs(id)[0];
  EXPECT_TRUE(dialog.before_unload);
  EXPECT_EQ("Leave?", dialog.message);
  EXPECT_EQ(cefsim::SimDialogRecord::kDefaultDialog, dialog.outcome);
  EXPECT_EQ(0, client_->Count("DoClose"));

  // Forced: no dialog, DoClose, then the window's close.
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(client_->WaitForCount("OnBeforeClose", 1));
  EXPECT_EQ(1, client_->Count("DoClose"));
  // Still the one dialog from the refused close: the forced one did not ask.
  EXPECT_EQ(1u, SimBrowserControl::Dialogs(id).size());
}

// A plain TEST without the fixture, so it makes the Qt application and starts and stops CEF by
// itself.
TEST(BrowserCreateTest, ParentlessAndWindowlessRequestsFailLoudly) {
  cefsim_test::EnsureQtApp();
  ASSERT_TRUE(cefsim_test::StartCef());
  CefRefPtr<cefsim_test::RecordingClient> client = new cefsim_test::RecordingClient();
  CefBrowserSettings settings;
  CefWindowInfo parentless;
  // Capturing begins after StartCef, which keeps start-up output out of the text searched below.
  // Both refusals go into the same capture.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CefBrowserHost::CreateBrowser(parentless, client.get(), "http://x.test/",
                                             settings, nullptr));
  CefWindowInfo windowless;
  windowless.SetAsWindowless(nullptr, false);
  EXPECT_FALSE(CefBrowserHost::CreateBrowser(windowless, client.get(), "http://x.test/",
                                             settings, nullptr));
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, output.find("parent window"));
  EXPECT_NE(std::string::npos, output.find("windowless"));
  cefsim_test::StopCef();
  // Checked after CEF has stopped, so a browser made late would have been counted too.
  EXPECT_EQ(0, client->Count("OnAfterCreated"));
}

}  // namespace
