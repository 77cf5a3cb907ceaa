// What the page or the user does is asked of the client as CEF asks it, on
// CEF's threads, and the client's answers are observable.
#include <gtest/gtest.h>

#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim::SimDecisionRecord;
using cefsim::SimDialogRecord;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;
using cefsim_test::WaitUntil;

namespace {

// Plays the part of the page and the user through SimBrowserControl and checks what the client was
// asked and what came of its answer. Hooks are set before CreateBrowser, and actions start only
// once the page has loaded. The actions finish asynchronously on other threads, so each test polls
// the simulator's records with WaitUntil before it reads them. The client's recorded events then
// show the thread and arguments of the calls.
class BrowserPageActionsTest : public BrowserFixture {};

// The menu, drag and quota requests get answers from the client; the key, dialog and console
// message have no hook here and show the default outcome.
TEST_F(BrowserPageActionsTest, ClientAnswersDecideWhatHappens) {
  client_->before_context_menu = [](CefRefPtr<CefMenuModel> model) { model->Clear(); };
  client_->refuse_drags = true;
  CefRefPtr<CefRequestCallback> quota;
  std::mutex mutex;
  // Returning true promises a later answer, but the callback is not stored, so its last reference
  // goes away unanswered.
  client_->quota_request = [&](CefRefPtr<CefRequestCallback>) { return true; };  // kept, dropped
  const int id = CreateBrowser("http://actions.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));

  ASSERT_TRUE(SimBrowserControl::OpenContextMenu(id, 10, 20));
  ASSERT_TRUE(SimBrowserControl::StartDrag(id, "http://dragged.test/"));
  CefKeyEvent key;
  key.type = KEYEVENT_RAWKEYDOWN;
  key.windows_key_code = 0x41;
  ASSERT_TRUE(SimBrowserControl::PressKey(id, key));
  ASSERT_TRUE(SimBrowserControl::RaiseDialog(id, JSDIALOGTYPE_CONFIRM, "Sure?"));
  ASSERT_TRUE(SimBrowserControl::RequestQuota(id, "http://actions.test/", 1024));
  ASSERT_TRUE(SimBrowserControl::WriteConsole(id, "hello", "page.js", 12));
  ASSERT_TRUE(client_->WaitForCount("OnKeyEvent", 1));
  // A quota record can exist before its decision does, so the wait also needs it to leave
  // kPending. The size test comes first so that [0] is not read from an empty list.
  ASSERT_TRUE(WaitUntil([&]() {
    return SimBrowserControl::QuotaRequests(id).size() == 1 &&
           SimBrowserControl::QuotaRequests(id)[0].decision != SimDecisionRecord::kPending &&
           SimBrowserControl::ConsoleMessages(id).size() == 1 &&
           SimBrowserControl::Dialogs(id).size() == 1;
  }));

  const auto menus = SimBrowserControl::ContextMenus(id);
  ASSERT_EQ(1u, menus.size());
  // The default items are counted before the client clears the model, so the count is positive
  // although no menu is shown.
  EXPECT_GT(menus[0].default_item_count, 0);
  EXPECT_FALSE(menus[0].shown);
  ASSERT_EQ(1u, SimBrowserControl::Drags(id).size());
  EXPECT_FALSE(SimBrowserControl::Drags(id)[0].accepted);
  const auto keys = SimBrowserControl::KeyEvents(id);
  ASSERT_EQ(1u, keys.size());
  // The client does not consume the key, so it goes on to the page.
  EXPECT_FALSE(keys[0].consumed_before_page);
  EXPECT_TRUE(keys[0].reached_page);
  const auto dialogs = SimBrowserControl::Dialogs(id);
  // With no answer from the client the built-in dialog is used, and it reports success.
  EXPECT_EQ(SimDialogRecord::kDefaultDialog, dialogs[0].outcome);
  EXPECT_TRUE(dialogs[0].success);
  // Kept and released unanswered: CEF denies it.
  const auto quotas = SimBrowserControl::QuotaRequests(id);
  EXPECT_TRUE(quotas[0].client_kept_request);
  EXPECT_EQ(SimDecisionRecord::kDenied, quotas[0].decision);
  EXPECT_TRUE(quotas[0].decided_by_release);
  EXPECT_FALSE(SimBrowserControl::ConsoleMessages(id)[0].suppressed);

  for (const Event& e : client_->Events()) {
    // The quota request is asked on the IO thread together with the resource callbacks; menu,
    // drag, key, dialog and console calls belong to the UI thread.
    const bool io = e.name == "OnQuotaRequest" || e.name == "OnBeforeResourceLoad" ||
                    e.name == "GetResourceHandler" || e.name == "OnResourceResponse";
    EXPECT_EQ(io ? Thread::kIO : Thread::kUI, e.thread) << e.name;
  }
  EXPECT_EQ(1, client_->Count("OnConsoleMessage"));
  EXPECT_EQ("page.js", client_->EventsNamed("OnConsoleMessage")[0].url);
}

// Covers both ways to load a sub-resource: the image is part of the page, the script is requested
// after the page has loaded.
TEST_F(BrowserPageActionsTest, DefaultMenuIsShownAndSubResourcesLoad) {
  cefsim::SimPage page;
  page.sub_resources.push_back({"http://actions.test/logo.png", RT_IMAGE});
  cefsim::SimPage missing;
  missing.load_error = ERR_FILE_NOT_FOUND;
  cefsim::SimPageModel::Set("http://actions.test/missing.js", missing);
  cefsim::SimPageModel::Set("http://actions.test/", page);
  const int id = CreateBrowser("http://actions.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  ASSERT_TRUE(SimBrowserControl::RequestSubResource(id, "http://actions.test/missing.js",
                                                    RT_SCRIPT));
  ASSERT_TRUE(SimBrowserControl::OpenContextMenu(id, 1, 1));
  // The image is recorded during the page load and the script after it, so index 1 is the script.
  // Its outcome must be settled before the error can be read.
  ASSERT_TRUE(WaitUntil([&]() {
    return SimBrowserControl::ContextMenus(id).size() == 1 &&
           SimBrowserControl::SubResources(id).size() == 2 &&
           SimBrowserControl::SubResources(id)[1].outcome != cefsim::SimResourceRecord::kPending;
  }));
  // No hook emptied the model this time, so the default menu appears.
  EXPECT_TRUE(SimBrowserControl::ContextMenus(id)[0].shown);
  const auto resources = SimBrowserControl::SubResources(id);
  EXPECT_EQ(cefsim::SimResourceRecord::kServed, resources[0].outcome);
  EXPECT_EQ(cefsim::SimResourceRecord::kFailed, resources[1].outcome);
  EXPECT_EQ(ERR_FILE_NOT_FOUND, resources[1].error);
  // The image loaded within the page's load, with its own request type.
  bool image_seen = false;
  for (const Event& e : client_->EventsNamed("OnBeforeResourceLoad"))
    image_seen = image_seen || (e.resource_type == RT_IMAGE && e.transition == TT_LINK);
  EXPECT_TRUE(image_seen);
  // The later script request, though it failed, does not count as another page load.
  EXPECT_EQ(1, SimBrowserControl::LoadsEnded(id));
}

}  // namespace
