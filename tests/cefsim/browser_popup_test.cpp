// Window requests of the page reach OnBeforePopup on the IO thread, with the
// target name and CEF's disposition; refusing creates nothing.
#include <gtest/gtest.h>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;

namespace {

// Has the page ask for two windows, refuses both in OnBeforePopup, and checks the arguments, the
// thread and that no second browser appears.
class BrowserPopupTest : public BrowserFixture {};

TEST_F(BrowserPopupTest, WindowOpenAskedOnIoAndRefused) {
  // Returning true refuses the popup.
  client_->before_popup = [](const Event&) { return true; };
  const int id = CreateBrowser("http://opener.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  // The last argument arrives as flag in the event: false for this call, true for the next.
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "http://popup.test/", "helper", false));
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "http://link.test/", "_blank", true));
  ASSERT_TRUE(client_->WaitForCount("OnBeforePopup", 2));

  const std::vector<Event> popups = client_->EventsNamed("OnBeforePopup");
  EXPECT_EQ(Thread::kIO, popups[0].thread);
  EXPECT_EQ("http://popup.test/", popups[0].url);
  EXPECT_EQ("helper", popups[0].text);
  EXPECT_EQ(WOD_NEW_FOREGROUND_TAB, popups[0].code);
  EXPECT_FALSE(popups[0].flag);
  EXPECT_TRUE(popups[0].frame_main);
  EXPECT_EQ(id, popups[0].browser_id);
  EXPECT_TRUE(popups[1].flag);

  // A popup browser would be created after the callback returns, so the count is read only once
  // the simulator is idle.
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  EXPECT_EQ(1, SimBrowserControl::CreatedBrowserCount());
  const std::vector<cefsim::SimPopupRecord> records = SimBrowserControl::PopupRequests(id);
  ASSERT_EQ(2u, records.size());
  EXPECT_TRUE(records[0].refused);
  EXPECT_TRUE(records[0].asked_on_io_thread);
  // 0 means that no browser belongs to this request.
  EXPECT_EQ(0, records[0].popup_browser_id);
}

}  // namespace
