// Named popups end to end: the popup view's constructors, its host window's
// announcement, registry entry, sizing and runtime user, and the view's popup
// operations that reach the popup by name.
#include "ViewFixture.h"

#include "HovCefPopupView.h"
#include "LoggerCapture.h"
#include "SimBrowserControl.h"

#include <QGuiApplication>
#include <QWindow>

#include <map>

using namespace hovtest;

namespace {

class PopupViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        mainView = addView("http://main.test/");
        // The browser is created asynchronously, and the popup tests count on it: a live count of
        // 1 means the main browser alone.
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        client = sharedClient();
    }

    void TearDown() override
    {
        // Dropped before the base class tears down, so that this fixture's reference does not keep
        // the handler alive.
        client = nullptr;
        ViewTest::TearDown();
    }

    // The main view is a parameter so that a test can pass null. The three flags are, in order:
    // receives broadcasts, popups open externally, links open externally.
    HovCefPopupView* addPopup(const std::string& name, bool broadcast, bool popupsOut, bool linksOut,
                              const QString& url, HovCefView* main)
    {
        // Qt's window container does not make the embedded window a child
        // object of the view: the popup's host window is the one window that
        // its construction added.
        const QWindowList before = QGuiApplication::allWindows();
        auto* popup = new HovCefPopupView(name, broadcast, popupsOut, linksOut, url, main, top);
        // Compares the window list with the one taken before construction and accepts only the
        // popup host class, so other windows Qt may create are not mistaken for it.
        for (QWindow* window : QGuiApplication::allWindows())
            if (!before.contains(window) && window->inherits("CefPopupWindow"))
                hosts[popup] = hwndOf(window);
        return popup;
    }

    HovCefPopupView* addPopup(const std::string& name, bool broadcast, bool popupsOut, bool linksOut,
                              const QString& url)
    {
        return addPopup(name, broadcast, popupsOut, linksOut, url, mainView);
    }

    // The native window of the popup view's own host window; null when unknown.
    HWND popupHost(HovCefPopupView* popup) const
    {
        auto it = hosts.find(popup);
        return it == hosts.end() ? nullptr : it->second;
    }

    RecordingView* mainView = nullptr;
    CefRefPtr<HovCefViewHandler> client;
    // Entries stay after a popup is deleted, so a handle found here does not prove that the window
    // still exists.
    std::map<HovCefPopupView*, HWND> hosts;
};

// Index of the first line that matches module and text exactly, or -1. Comparing two indexes tells
// which event was logged first.
int lineIndex(const LoggerCapture& log, const std::wstring& module, const std::wstring& text)
{
    const std::vector<LogLine> lines = log.lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].module == module && lines[i].text == text)
            return static_cast<int>(i);
    return -1;
}

TEST_F(PopupViewTest, PopupBrowserIsAskedForAsAPluginEnabledChildOfItsHostWindow)
{
    HovCefPopupView* popup = addPopup("asked", false, false, false, "http://popup-asked.test/");
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("asked") != nullptr; }));
    expectHostWindowCreation(client->GetPopupBrowser("asked")->GetIdentifier(), popupHost(popup),
                             "http://popup-asked.test/");
    delete popup;
}

TEST_F(PopupViewTest, UrlPopupIsAnnouncedFiledByNameRegisteredSizedAndEndedWithItsView)
{
    LoggerCapture log;
    HovCefPopupView* popup = addPopup("chat", true, false, true, "http://chat.test/");
    EXPECT_EQ(popup->parentWidget(), nullptr);  // whatever parent was passed
    EXPECT_EQ(popup->name(), "chat");
    HWND host = popupHost(popup);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(findBrowserWindowView(host).data(), mainView);
    EXPECT_EQ(runtimeUsers(), 2);
    EXPECT_TRUE(client->HasPendingPopup(host));

    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("chat") != nullptr; }));
    CefRefPtr<CefBrowser> browser = client->GetPopupBrowser("chat");
    HWND browserWindow = browserWindowOf(browser);
    EXPECT_EQ(GetParent(browserWindow), host);
    PopupBrowserInfo info;
    ASSERT_TRUE(client->GetPopupInfo(browser->GetIdentifier(), &info));
    EXPECT_EQ(info.name, "chat");
    EXPECT_TRUE(info.receivesBroadcast);
    EXPECT_FALSE(info.popupsOpenExternally);
    EXPECT_TRUE(info.linksOpenExternally);

    // Announced (and logged) before the browser was asked for.
    wchar_t expected[256];
    swprintf_s(expected, 256, L"assign_popup_name|ptr=%p, name=%s", host, L"chat");
    const int assigned = lineIndex(log, L"HovCefViewHandler", expected);
    ASSERT_GE(assigned, 0);
    swprintf_s(expected, 256, L"OnAfterCreated: create pop win: %p", host);
    ASSERT_TRUE(log.waitForLine(L"HovCefViewHandler", expected));
    EXPECT_LT(assigned, lineIndex(log, L"HovCefViewHandler", expected));

    // The browser window follows its host window, which fills the view.
    popup->resize(320, 200);
    popup->show();
    ASSERT_TRUE(waitUntil([&] {
        return nativeGeometry(host).size() == QSize(320, 200) &&
               nativeGeometry(browserWindow) == QRect(0, 0, 320, 200);
    }));
    popup->resizeWindow(QSize(200, 100));
    ASSERT_TRUE(waitUntil([&] { return nativeGeometry(browserWindow) == QRect(0, 0, 200, 100); }));

    browser = nullptr;
    delete popup;
    EXPECT_FALSE(BrowserWindowRegistry::instance().contains(host));
    EXPECT_EQ(runtimeUsers(), 1);
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("chat") == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
    EXPECT_FALSE(client->HasPendingPopup(host));
}

TEST_F(PopupViewTest, ClosingThePopupBrowserKeepsTheWindowsUserNameAndEntry)
{
    HovCefPopupView* popup = addPopup("closing", false, false, false, "http://closing.test/");
    HWND host = popupHost(popup);
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("closing") != nullptr; }));
    mainView->closePopupWindowBrowser("closing");
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("closing") == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
    // The user goes with the window, not with its browser.
    EXPECT_EQ(runtimeUsers(), 2);
    EXPECT_EQ(popup->name(), "closing");
    EXPECT_EQ(findBrowserWindowView(host).data(), mainView);
    delete popup;
    EXPECT_EQ(runtimeUsers(), 1);
    EXPECT_FALSE(BrowserWindowRegistry::instance().contains(host));
}

TEST_F(PopupViewTest, TwoPopupsWithOneNameTheFirstHoldsItUntilEitherCloses)
{
    HovCefPopupView* first = addPopup("dup", false, false, false, "http://one.test/");
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("dup") != nullptr; }));
    HovCefPopupView* second = addPopup("dup", false, false, false, "http://two.test/");
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 3; }));
    EXPECT_EQ(GetParent(browserWindowOf(client->GetPopupBrowser("dup"))), popupHost(first));

    delete first;
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));
    EXPECT_EQ(client->GetPopupBrowser("dup"), nullptr);  // the second is reachable by identifier only
    EXPECT_EQ(second->name(), "dup");
    delete second;
}

TEST_F(PopupViewTest, PopupOperationsReachThePopupByNameAndMoveOnlyWithHistory)
{
    HovCefPopupView* popup = addPopup("nav", false, false, false, "http://nav.test/a");
    ASSERT_TRUE(waitUntil([&] {
        std::string url;
        return mainView->getPopupWindowCurrentUrl("nav", url) && url == "http://nav.test/a";
    }));
    // A single loaded page has no history in either direction, and the move calls report false
    // instead of doing nothing silently.
    EXPECT_FALSE(mainView->popupWindowCanGoBack("nav"));
    EXPECT_FALSE(mainView->popupWindowGoBack("nav"));
    EXPECT_FALSE(mainView->popupWindowGoForward("nav"));

    mainView->popupWindowNavigateToUrl("nav", "http://nav.test/b");
    // The new page counts as history only after it has been committed, so going back has to wait
    // for this.
    ASSERT_TRUE(waitUntil([&] { return mainView->popupWindowCanGoBack("nav"); }));
    EXPECT_TRUE(mainView->popupWindowGoBack("nav"));
    std::string url;
    ASSERT_TRUE(waitUntil([&] { return mainView->getPopupWindowCurrentUrl("nav", url) && url == "http://nav.test/a"; }));
    // Going forward becomes possible once the step back to /a is done, so this is polled as well.
    ASSERT_TRUE(waitUntil([&] { return mainView->popupWindowCanGoForward("nav"); }));
    EXPECT_TRUE(mainView->popupWindowGoForward("nav"));
    ASSERT_TRUE(waitUntil([&] { return mainView->getPopupWindowCurrentUrl("nav", url) && url == "http://nav.test/b"; }));

    // The home URL changes nothing observable; returning home loads like a navigation.
    mainView->setPopupHomeUrl("nav", "http://nav.test/home");
    mainView->popupWindowReturnHomeUrl("nav", "http://nav.test/c");
    // The address passed to the call, /c, is what loads, not the /home address set before.
    ASSERT_TRUE(waitUntil([&] { return mainView->getPopupWindowCurrentUrl("nav", url) && url == "http://nav.test/c"; }));
    delete popup;
}

TEST_F(PopupViewTest, OperationsOnAnUnknownPopupNameReturnTheirDefaults)
{
    std::string url = "untouched";
    EXPECT_FALSE(mainView->getPopupWindowCurrentUrl("nobody", url));
    EXPECT_EQ(url, "untouched");
    EXPECT_FALSE(mainView->popupBrowserIsLoading("nobody"));
    EXPECT_FALSE(mainView->popupWindowCanGoBack("nobody"));
    EXPECT_FALSE(mainView->popupWindowCanGoForward("nobody"));
    EXPECT_FALSE(mainView->popupWindowGoBack("nobody"));
    EXPECT_FALSE(mainView->popupWindowGoForward("nobody"));
    mainView->popupBrowserReload("nobody");
    mainView->popupBrowserStopLoad("nobody");
    mainView->popupWindowNavigateToUrl("nobody", "http://x.test/");
    mainView->popupWindowReturnHomeUrl("nobody", "http://x.test/");
    mainView->setPopupHomeUrl("nobody", "http://x.test/");
    mainView->NotifyPopupMoveOrResizeStarted("nobody");
    mainView->closePopupWindowBrowser("nobody");
    // Counted once the main browser's OnAfterCreated has returned.
    EXPECT_TRUE(waitUntil([] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 1; }));
}

TEST_F(PopupViewTest, DefaultPopupWindowIsHandedToOpenPopupWindow)
{
    // Invoked by name on the same thread, so the slot runs before the call returns and the count
    // can be checked at once. No popup of that name exists yet, so nothing is handed over.
    QMetaObject::invokeMethod(mainView, "onPopupNewWindow");
    EXPECT_EQ(mainView->count("openPopupWindow"), 0);

    HovCefPopupView* popup = addPopup("Default_Popup", false, false, false, "http://default.test/");
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("Default_Popup") != nullptr; }));
    QMetaObject::invokeMethod(mainView, "onPopupNewWindow");
    ASSERT_EQ(mainView->count("openPopupWindow"), 1);
    // The window handle travels as an integer and is cast back to HWND for the comparison.
    const quintptr handed = mainView->calls("openPopupWindow")[0].args[0].value<quintptr>();
    EXPECT_EQ(reinterpret_cast<HWND>(handed), browserWindowOf(client->GetPopupBrowser("Default_Popup")));

    // The host wraps it in a popup view of its own.
    HovCefPopupView wrapper("Default_Popup", false, false, false, reinterpret_cast<HWND>(handed), top);
    // Unlike the URL constructor, this one keeps the parent it was given and reports an empty
    // name.
    EXPECT_EQ(wrapper.parentWidget(), top);
    EXPECT_EQ(wrapper.name(), "");
    EXPECT_EQ(wrapper.layout()->count(), 1);
    delete popup;
}

TEST_F(PopupViewTest, EmptyAndWrappingViewsLoadOneWindowAtATime)
{
    QWindow first;
    // Forces the native window into being, so that there is a handle to wrap.
    first.create();
    QWindow second;
    second.create();

    // With neither a URL nor a window, the view starts with an empty layout, and the calls that
    // follow must cope with that.
    HovCefPopupView empty("x", true, true, true, top);
    EXPECT_EQ(empty.parentWidget(), top);
    EXPECT_EQ(empty.name(), "");
    EXPECT_EQ(empty.layout()->count(), 0);
    empty.resizeWindow(QSize(10, 10));  // nothing to resize
    empty.closeBrowser();               // nothing to release
    empty.loadBrowser(nullptr);         // no window: nothing wrapped
    EXPECT_EQ(empty.layout()->count(), 0);
    empty.loadBrowser(hwndOf(&first));
    EXPECT_EQ(empty.layout()->count(), 1);
    empty.loadBrowser(hwndOf(&second));  // already wraps one
    EXPECT_EQ(empty.layout()->count(), 1);
    // Releases the wrapped window, which makes room for the next one. The layout then counts two:
    // the old container and the new one.
    empty.closeBrowser();
    empty.loadBrowser(hwndOf(&second));
    EXPECT_EQ(empty.layout()->count(), 2);  // the released container stays

    // Can wrap first, because the view above has already released it.
    HovCefPopupView wrapping("y", false, false, false, hwndOf(&first), top);
    EXPECT_EQ(wrapping.name(), "");
    EXPECT_EQ(wrapping.layout()->count(), 1);
    wrapping.resizeWindow(QSize(10, 10));

    // closeBrowser never touches the URL view's own popup window.
    HovCefPopupView* popup = addPopup("own", false, false, false, "http://own.test/");
    // This view was built from a URL, so the call leaves it whole: the name and the one layout
    // entry stay, and the browser still arrives afterwards.
    popup->closeBrowser();
    EXPECT_EQ(popup->name(), "own");
    EXPECT_EQ(popup->layout()->count(), 1);
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("own") != nullptr; }));
    delete popup;
}

TEST_F(PopupViewTest, PopupWithoutMainViewStaysEmptyButCountsItsUser)
{
    LoggerCapture log;
    HovCefPopupView* popup = addPopup("orphan", false, false, false, "http://orphan.test/", nullptr);
    EXPECT_EQ(runtimeUsers(), 2);
    EXPECT_EQ(popup->name(), "orphan");
    HWND host = popupHost(popup);
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(BrowserWindowRegistry::instance().contains(host));
    EXPECT_FALSE(client->HasPendingPopup(host));
    wchar_t expected[256];
    swprintf_s(expected, 256, L"popup_without_main_view|ptr=%p, name=%s", host, L"orphan");
    EXPECT_TRUE(log.contains(L"HovCefViewHandler", expected));
    delete popup;
    EXPECT_EQ(runtimeUsers(), 1);
    pump(50);
    EXPECT_EQ(cefsim::SimBrowserControl::AnnouncedBrowserCount(), 1);
}

TEST_F(PopupViewTest, AHandleTheClientStillHoldsIsLoggedKeepsItsAnnouncementAndStillGetsItsBrowser)
{
    // The popup's host window takes its handle from Qt's X connection right
    // after this probe's: hold an announcement for each of the next handles,
    // as the client holds one whose browser never came.
    QWindow probe;
    probe.create();
    // Handles are treated as numbers here: announcements are placed on base + 1 to base + 64, and
    // the host window is expected to get one of them.
    const uintptr_t base = reinterpret_cast<uintptr_t>(hwndOf(&probe));
    const uintptr_t held = 64;
    for (uintptr_t i = 1; i <= held; ++i)
        ASSERT_TRUE(client->RegisterPendingPopup(reinterpret_cast<HWND>(base + i), "holder", true, true, false));

    LoggerCapture log;
    // The flags are the opposite of the holder's in all three places, so the browser's info below
    // shows which announcement it was filed under.
    HovCefPopupView* popup = addPopup("late", false, false, true, "http://late.test/");
    const uintptr_t host = reinterpret_cast<uintptr_t>(popupHost(popup));
    // If the handle fell outside the range there would be no clash to test, so the test stops with
    // a message that says so.
    ASSERT_TRUE(host > base && host <= base + held) << "the host window's handle is not among the held ones";
    bool logged = false;
    for (const LogLine& line : log.lines())
        logged = logged || (line.level == 3 && line.module == L"HovCefViewHandler" && line.text == L"popup_exists");
    EXPECT_TRUE(logged);

    // The browser is still requested and filed under the earlier announcement.
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("holder") != nullptr; }));
    CefRefPtr<CefBrowser> browser = client->GetPopupBrowser("holder");
    PopupBrowserInfo info;
    ASSERT_TRUE(client->GetPopupInfo(browser->GetIdentifier(), &info));
    // The window is the real popup's, while name and flags come from the earlier announcement.
    EXPECT_EQ(info.hostWindow, reinterpret_cast<HWND>(host));
    EXPECT_TRUE(info.receivesBroadcast);
    EXPECT_TRUE(info.popupsOpenExternally);
    EXPECT_FALSE(info.linksOpenExternally);
    // The refused name leads to no browser, yet the view still reports it as its own.
    EXPECT_EQ(client->GetPopupBrowser("late"), nullptr);
    EXPECT_EQ(popup->name(), "late");
    browser = nullptr;
    delete popup;
}

} // namespace
