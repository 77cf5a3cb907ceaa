// Window requests of the page reach OnBeforePopup on the IO thread, with the
// target name and CEF's disposition; refusing creates nothing.
#include <gtest/gtest.h>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;

namespace {

// These tests trigger window requests through SimBrowserControl and let a lambda in client_ answer
// them. They then compare two sources: the events client_ recorded and the records cefsim kept for
// the opener.
class BrowserPopupTest : public BrowserFixture {};

TEST_F(BrowserPopupTest, WindowOpenAskedOnIoAndRefused) {
  // Returning true cancels the popup. The answer is installed before the first OpenWindow, so both
  // requests get it.
  client_->before_popup = [](const Event&) { return true; };
  const int id = CreateBrowser("http://opener.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "http://popup.test/", "helper", false));
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "http://link.test/", "_blank", true));
  // The callbacks run on the IO thread, so a true result from OpenWindow does not mean they are
  // done. Without this wait, popups[0] and popups[1] could be read before they exist.
  ASSERT_TRUE(client_->WaitForCount("OnBeforePopup", 2));

  const std::vector<Event> popups = client_->EventsNamed("OnBeforePopup");
  EXPECT_EQ(Thread::kIO, popups[0].thread);
  EXPECT_EQ("http://popup.test/", popups[0].url);
  EXPECT_EQ("helper", popups[0].text);
  EXPECT_EQ(WOD_NEW_FOREGROUND_TAB, popups[0].code);
  // The flag repeats the last argument of OpenWindow: false for the first request, true for the
  // second.
  EXPECT_FALSE(popups[0].flag);
  EXPECT_TRUE(popups[0].frame_main);
  EXPECT_EQ(id, popups[0].browser_id);
  EXPECT_TRUE(popups[1].flag);

  // Once cefsim is idle, a browser created in spite of the refusal would already be counted. The
  // one browser left is the opener.
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  EXPECT_EQ(1, SimBrowserControl::CreatedBrowserCount());
  const std::vector<cefsim::SimPopupRecord> records = SimBrowserControl::PopupRequests(id);
  ASSERT_EQ(2u, records.size());
  EXPECT_TRUE(records[0].refused);
  EXPECT_TRUE(records[0].asked_on_io_thread);
  EXPECT_EQ(0, records[0].popup_browser_id);
}

// cefsim keeps what each browser was created with, as the application gave
// it, and what OnBeforePopup left in its out-parameters.
TEST_F(BrowserPopupTest, CreationArgumentsAreRecordedAsGiven) {
  CefWindowInfo info;
  // A RECT holds edges, not a size: 103 - 3 gives the width 100 and 54 - 4 the height 50 that are
  // compared below.
  RECT rect = {3, 4, 103, 54};
  info.SetAsChild(cefsim_test::HwndOf(parent_.get()), rect);
  CefBrowserSettings settings;
  settings.plugins = STATE_ENABLED;
  CefString(&settings.default_encoding) = "UTF-8";
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client_.get(), "Creation.test", settings, nullptr));
  ASSERT_TRUE(client_->WaitForCount("OnAfterCreated", 1));
  // CreateBrowser returns only success or failure, so the id has to come from the OnAfterCreated
  // event.
  const int id = client_->EventsNamed("OnAfterCreated")[0].browser_id;
  ASSERT_TRUE(WaitForLoads(id, 1));

  const cefsim::SimBrowserCreation creation = SimBrowserControl::CreationOf(id);
  ASSERT_TRUE(creation.known);
  EXPECT_FALSE(creation.popup);
  EXPECT_EQ("Creation.test", creation.url);
  EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE),
            creation.window_info.style);
  EXPECT_EQ(cefsim_test::HwndOf(parent_.get()), creation.window_info.parent_window);
  EXPECT_EQ((std::vector<int>{3, 4, 100, 50}),
            (std::vector<int>{creation.window_info.x, creation.window_info.y,
                              creation.window_info.width, creation.window_info.height}));
  EXPECT_EQ(STATE_ENABLED, creation.settings.plugins);
  // Never set above, so the record must show the default and not a value copied from plugins.
  EXPECT_EQ(STATE_DEFAULT, creation.settings.javascript);
  EXPECT_EQ("UTF-8", CefString(&creation.settings.default_encoding).ToString());
  // An id that no browser has must be reported as unknown instead of yielding some other browser's
  // record.
  EXPECT_FALSE(SimBrowserControl::CreationOf(id + 1).known);

  // A window request: CEF offers a popup window with the opener's settings.
  client_->before_popup = [](const Event&) { return true; };
  ASSERT_TRUE(SimBrowserControl::OpenWindow(id, "http://popup.test/", "named", true));
  ASSERT_TRUE(client_->WaitForCount("OnBeforePopup", 1));
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  const std::vector<cefsim::SimPopupRecord> popups = SimBrowserControl::PopupRequests(id);
  ASSERT_EQ(1u, popups.size());
  // The opener is a child window, but its popup is offered as a top-level one: an overlapped style
  // and no parent.
  EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE),
            popups[0].window_info.style);
  EXPECT_EQ(nullptr, popups[0].window_info.parent_window);
  EXPECT_EQ(STATE_ENABLED, popups[0].settings.plugins);
  EXPECT_FALSE(popups[0].client_replaced);
}

}  // namespace
