// The view and its main host window: the browser as a child of the host
// window, the shared client, runtime users, the window registry and sizing.
#include "ViewFixture.h"

#include "HovCefViewGuard.h"

#include "testing/SimBrowserControl.h"

using namespace hovtest;

namespace {

TEST_F(ViewTest, BrowserBecomesMainChildOfHostWindowAndIsKeptSized)
{
    RecordingView* view = addView("http://main.test/");
    HWND host = hwndOf(view->getCefWindow());
    EXPECT_EQ(runtimeUsers(), 1);
    EXPECT_EQ(findBrowserWindowView(host).data(), view);

    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    HWND browserWindow = browserWindowOf(mainBrowser());
    EXPECT_EQ(GetParent(browserWindow), host);
    EXPECT_TRUE(view->isMainBrowser(browserWindow));
    EXPECT_FALSE(view->isMainBrowser(host));
    EXPECT_FALSE(view->isMainBrowser(nullptr));

    // Placed at the view's rectangle, then kept at the host window's size.
    ASSERT_TRUE(waitUntil([&] { return nativeGeometry(browserWindow).size() == view->size(); }));
    top->resize(500, 300);
    ASSERT_TRUE(waitUntil([&] {
        const QRect g = nativeGeometry(browserWindow);
        return g.topLeft() == QPoint(0, 0) && g.size() == view->getCefWindow()->geometry().size() &&
               g.width() < 500;
    }));
}

TEST_F(ViewTest, BrowserIsAskedForAsAPluginEnabledChildOfTheHostWindow)
{
    RecordingView* view = addView(QString::fromUtf8("http://asked.test/\xc3\xa9"));
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    expectHostWindowCreation(mainBrowser()->GetIdentifier(), hwndOf(view->getCefWindow()),
                             "http://asked.test/\xc3\xa9");
}

TEST_F(ViewTest, SecondViewSharesTheClientAndItsBrowserIsANamelessPopup)
{
    RecordingView* first = addView("http://first.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    const int mainId = mainBrowser()->GetIdentifier();

    RecordingView* second = addView("http://second.test/");
    EXPECT_EQ(sharedClient().get(), client.get());
    EXPECT_EQ(runtimeUsers(), 2);
    // Counted on arrival, then filed.
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupInfo(mainId + 1, nullptr); }));
    // The client files the browser inside OnAfterCreated; cefsim counts it
    // once that call has returned.
    EXPECT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));
    PopupBrowserInfo info;
    ASSERT_TRUE(client->GetPopupInfo(mainId + 1, &info));
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.hostWindow, hwndOf(second->getCefWindow()));
    EXPECT_FALSE(info.receivesBroadcast || info.popupsOpenExternally || info.linksOpenExternally);

    // Both views' main-browser operations reach the first view's browser.
    ASSERT_TRUE(waitUntil([&] { return second->getCurrentUrl() == "http://first.test/"; }));
    EXPECT_EQ(first->getCurrentUrl(), "http://first.test/");
    second->navigateToUrl("http://moved.test/");
    ASSERT_TRUE(waitUntil([&] { return first->getCurrentUrl() == "http://moved.test/"; }));
    EXPECT_EQ(mainBrowser()->GetIdentifier(), mainId);

    // With every host window gone the next view gets a client of its own.
    delete second;
    delete first;
    EXPECT_EQ(runtimeUsers(), 0);
    EXPECT_EQ(sharedClient().get(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0; }));
    RecordingView* third = addView("http://third.test/");
    EXPECT_NE(sharedClient().get(), nullptr);
    EXPECT_NE(sharedClient().get(), client.get());
    ASSERT_TRUE(waitUntil([&] { return third->isMainBrowser(browserWindowOf(mainBrowser())); }));
}

TEST_F(ViewTest, DestroyingAViewErasesItsEntryAndReleasesItsUserEvenBeforeItsBrowser)
{
    // Round 0: destroyed in the same turn as it was made, before the event
    // loop ran, so before it asked for its browser. Round 1: destroyed right
    // after the request, before CEF's UI thread has had a chance to report
    // the browser. Round 2: once the browser is there.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        RecordingView* view = addView("http://short.test/");
        HWND host = hwndOf(view->getCefWindow());
        CefRefPtr<HovCefViewHandler> client = sharedClient();
        ASSERT_TRUE(client);
        if (round == 1) {
            ASSERT_TRUE(waitUntil([&] { return HovCefViewGuard::of(view)->opened(); }));
        }
        if (round == 2) {
            ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
        }
        delete view;
        EXPECT_FALSE(BrowserWindowRegistry::instance().contains(host));
        EXPECT_EQ(runtimeUsers(), 0);
        // The browser, created or not, ends with the native window. In round 1
        // CEF's UI thread may not have taken the request up yet: once it has,
        // either no browser was made or its window is already going.
        pump(1);
        ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(10000));
        ASSERT_TRUE(waitUntil([&] {
            return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 0 && cefsim::SimBrowserControl::LiveBrowsers().empty();
        }));
    }
}

TEST_F(ViewTest, RegistryReplacesEntriesAndForgetsDestroyedViews)
{
    RecordingView* view = addView("http://registry.test/");
    RecordingView* other = addView("http://other.test/");
    HWND fake = reinterpret_cast<HWND>(uintptr_t(0x7fff0001));

    other->getCefWindow()->registerPopupWindow(fake);
    EXPECT_EQ(findBrowserWindowView(fake).data(), other);
    view->getCefWindow()->registerPopupWindow(fake);  // replaces
    EXPECT_EQ(findBrowserWindowView(fake).data(), view);
    EXPECT_TRUE(findBrowserWindowViewGuard(fake)->alive());

    unregisterBrowserWindow(reinterpret_cast<HWND>(uintptr_t(0x7fff0002)));  // unknown: nothing
    EXPECT_TRUE(BrowserWindowRegistry::instance().contains(fake));

    std::shared_ptr<HovCefViewGuard> guard = findBrowserWindowViewGuard(fake);
    delete view;
    // The entry stays until its popup window goes, but finds no view.
    EXPECT_EQ(findBrowserWindowView(fake).data(), nullptr);
    EXPECT_FALSE(guard->alive());
    EXPECT_FALSE(guard->with([](HovCefView*) {}));
    unregisterBrowserWindow(fake);
    EXPECT_FALSE(BrowserWindowRegistry::instance().contains(fake));
    EXPECT_EQ(findBrowserWindowView(fake).data(), nullptr);
}

TEST_F(ViewTest, ShutdownWaitsForTheLastHostWindow)
{
    RecordingView* view = addView("http://shutdown.test/");
    // The browser is recorded before its first navigation commits.
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://shutdown.test/"; }));
    HovCefView::shutdownCef();
    // Still running while a host window lives.
    EXPECT_NE(sharedClient().get(), nullptr);
    view->navigateToUrl("http://after.test/");
    ASSERT_TRUE(waitUntil([&] { return view->getCurrentUrl() == "http://after.test/"; }));
    delete view;
    EXPECT_EQ(sharedClient().get(), nullptr);
    EXPECT_EQ(runtimeUsers(), 0);
}

} // namespace
