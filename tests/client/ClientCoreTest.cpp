// The browser client's bookkeeping against cefsim: the router's life with the
// live-browser count, closing from the GUI thread, popup announcements.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefViewJsMsgHandler.h"
#include "SimBrowserControl.h"

using namespace hovtest;
using clienttest::runOnUi;

namespace {

class ClientCoreTest : public ViewTest {
protected:
    bool routerExists(const CefRefPtr<HovCefViewHandler>& client)
    {
        bool exists = false;
        EXPECT_TRUE(runOnUi([&] { exists = client->HasMessageRouter() && client->GetJsMsgHandler(); }));
        return exists;
    }
};

TEST_F(ClientCoreTest, RouterIsTornDownAndRebuiltEachTimeTheCountReturnsToZero)
{
    RecordingView* view = addView("http://first.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(client);
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
    EXPECT_TRUE(routerExists(client));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The view stays (the runtime keeps its client); its browsers go.
        view->closeAllBrowsers();
        ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0; }));
        EXPECT_FALSE(routerExists(client));
        EXPECT_FALSE(client->GetMainBrowser());

        // A new browser of the same client brings a new router and handler.
        RecordingView* next = addView("http://next.test/");
        ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
        EXPECT_EQ(sharedClient().get(), client.get());
        EXPECT_TRUE(routerExists(client));
        view = next;
    }
}

TEST_F(ClientCoreTest, CloseFromTheGuiThreadReturnsBeforeAnyBrowserCloses)
{
    addView("http://main.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return client->GetMainBrowser() != nullptr; }));
    const int mainId = client->GetMainBrowserId();
    EXPECT_GT(mainId, 0);

    {
        // With CEF's UI thread held, nothing can have closed when the call returns.
        UiThreadHold hold;
        ASSERT_TRUE(hold.holding());
        client->CloseAllBrowsers(true);
        EXPECT_TRUE(client->GetMainBrowser());
        EXPECT_EQ(cefsim::SimBrowserControl::AnnouncedBrowserCount(), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0; }));
    EXPECT_FALSE(client->GetMainBrowser());
    // The identifier of the closed main browser stays.
    EXPECT_EQ(client->GetMainBrowserId(), mainId);
    // The wait returns at once with no live browser.
    client->WaitForAllBrowsersClosed();
}

TEST_F(ClientCoreTest, AnnouncementWithoutBrowserStaysAndKeepsItsFirstRecord)
{
    addView("http://main.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    const HWND window = reinterpret_cast<HWND>(uintptr_t(0x7f00001));
    EXPECT_TRUE(client->RegisterPendingPopup(window, "first", true, false, true));
    EXPECT_FALSE(client->RegisterPendingPopup(window, "second", false, true, false));
    EXPECT_TRUE(client->HasPendingPopup(window));
    EXPECT_FALSE(client->GetPopupBrowser("first"));
    EXPECT_FALSE(client->GetPopupBrowser(""));
    EXPECT_FALSE(client->PopupCanGoBack("first"));
}

TEST_F(ClientCoreTest, ClientThatNeverSawABrowserIsDestroyedWithItsHandler)
{
    // Made and dropped on the GUI thread without CEF ever seeing it; ASan
    // reports the query handler if it leaks.
    CefRefPtr<HovCefViewHandler> client = new HovCefViewHandler(nullptr);
    EXPECT_EQ(client->GetMainBrowserId(), HovCefViewHandler::kNoBrowserId);
    client->WaitForAllBrowsersClosed();  // returns at once: no browser counted
}

} // namespace
