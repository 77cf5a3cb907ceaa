/*
 * Checks the Windows window calls on HWNDs converted from X window ids, against windows whose X
 * state the test sets and reads itself. SetUp opens a separate X connection and shows a Qt window
 * as the parent; createWindow then adds windows over that connection and ends in sync(), so the
 * server has them before the call under test looks for them. Effects that arrive later, such as an
 * expose event or the loss of a parent closed through Qt, are polled for with waitFor instead of
 * being checked at once. The last test makes the same calls from eight threads while the GUI
 * thread keeps pumping.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <windows.h>

#include "PumpingWait.h"
#include "hovwin32_handles.h"

namespace {

using hovwin32::toHwnd;

using win32_test::waitFor;

// A Qt window as the parent, and windows of the test's own X connection in it,
// as a browser runtime makes them.
class WindowCallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Null arguments take the display from the environment. xcb_connect returns an object even
        // when it fails, so the error has to be asked for separately.
        m_connection = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_parentWindow = std::make_unique<QWindow>();
        m_parentWindow->setGeometry(0, 0, 400, 300);
        m_parentWindow->show();
        // winId() makes the native window if there is none yet. Qt creates it over its own
        // connection, so the id can be known here before the server has handled the request; the
        // wait below closes that gap, as children cannot be made in a window the server does not
        // know.
        m_parent = static_cast<xcb_window_t>(m_parentWindow->winId());
        ASSERT_TRUE(waitFor([this] { return exists(m_parent); }));
    }

    // The parent may already be gone, since one test resets it early; a second reset does nothing.
    // Disconnecting then makes the server destroy the windows this connection created and still
    // has.
    void TearDown() override
    {
        m_parentWindow.reset();
        xcb_disconnect(m_connection);
    }

    // Uses a geometry request as a probe: the server answers an unknown or destroyed id with an
    // error and no reply.
    bool exists(xcb_window_t window)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), &error);
        std::free(error);
        std::free(reply);
        return reply != nullptr;
    }

    // Makes a mapped 50 by 50 window with the given class and, unless title is null, a WM_NAME. A
    // new window goes on top of its siblings, so the order of the calls is the stacking order the
    // search tests rely on.
    xcb_window_t createWindow(xcb_window_t parent, const char* windowClass, const char* title,
                              uint32_t eventMask = 0)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t values[] = {eventMask};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
        // WM_CLASS is two strings, instance then class, each with its own terminating zero. For
        // "Frame" that is 9 + 6 = 15 bytes, so the size comes from the std::string; strlen would
        // stop after the instance.
        const std::string wmClass = std::string("instance") + '\0' + windowClass + '\0';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(wmClass.size()), wmClass.data());
        if (title)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<uint32_t>(std::strlen(title)), title);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }

    // Requests are buffered and have no reply of their own here. Waiting for the reply to a
    // harmless query flushes them and proves that the server has processed everything sent before
    // it.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    // The 0 asks the server to create the atom if it does not exist, so this also works where no
    // window manager has introduced the name.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply->atom;
        std::free(reply);
        return result;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::unique_ptr<QWindow> m_parentWindow;
    // The plain id stays usable as a value after m_parentWindow is reset.
    xcb_window_t m_parent = 0;
};

TEST_F(WindowCallsTest, FindWindowExWalksChildrenTopmostFirstByClassAndTitle)
{
    // Stacking after creation, bottom to top: first, other, second.
    const HWND first = toHwnd(createWindow(m_parent, "CefBrowserWindow", "Browser"));
    const HWND other = toHwnd(createWindow(m_parent, "OtherClass", "Browser"));
    const HWND second = toHwnd(createWindow(m_parent, "CefBrowserWindow", "Second"));
    const HWND parent = toHwnd(m_parent);

    // One search: after is the child to continue below, or null to start at the top; a null class
    // or title matches any.
    struct Case
    {
        HWND after;
        const wchar_t* windowClass;
        const wchar_t* title;
        HWND expected;
    };
    // With second on top, then other, then first, the class search gives second; continuing after
    // second skips other and gives first; after first nothing is left. The lower-case row shows
    // that class and title ignore case, and only first fits both. An empty title is a real
    // condition, unlike null: both windows of that class have titles, so the last row finds none.
    const Case cases[] = {
        {nullptr, L"CefBrowserWindow", nullptr, second},
        {second, L"CefBrowserWindow", nullptr, first},
        {first, L"CefBrowserWindow", nullptr, nullptr},
        {nullptr, L"cefbrowserwindow", L"browser", first},
        {nullptr, L"OtherClass", nullptr, other},
        {nullptr, nullptr, L"Second", second},
        {nullptr, nullptr, nullptr, second},
        {nullptr, L"NoSuchClass", nullptr, nullptr},
        {nullptr, L"CefBrowserWindow", L"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWindowExW(parent, c.after, c.windowClass, c.title), c.expected)
            << "class " << (c.windowClass ? QString::fromWCharArray(c.windowClass).toStdString() : "(any)")
            << ", title " << (c.title ? QString::fromWCharArray(c.title).toStdString() : "(any)");
    }
    EXPECT_EQ(FindWindowExW(parent, toHwnd(m_parent), L"CefBrowserWindow", nullptr), nullptr); // not a child
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowCallsTest, FindWindowExWithoutParentSearchesTheDesktop)
{
    // A child of the root window, with a class name of its own so that other windows on the
    // display cannot match. Continuing after it must therefore find nothing.
    const HWND topLevel = toHwnd(createWindow(m_root, "HovWin32DesktopProbe", "Probe"));
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, L"HovWin32DesktopProbe", L"Probe"), topLevel);
    EXPECT_EQ(FindWindowExW(nullptr, topLevel, L"HovWin32DesktopProbe", nullptr), nullptr);
}

TEST_F(WindowCallsTest, GetParentGivesTheParentAndNullForTopLevelOrUnknownWindows)
{
    const xcb_window_t child = createWindow(m_parent, "CefBrowserWindow", nullptr);
    EXPECT_EQ(GetParent(toHwnd(child)), toHwnd(m_parent));
    EXPECT_EQ(GetParent(toHwnd(m_parent)), nullptr);

    // A client window inside a window manager's frame is still top-level.
    const xcb_window_t frame = createWindow(m_root, "Frame", nullptr);
    const xcb_window_t client = createWindow(frame, "Client", nullptr);
    // A window manager puts WM_STATE on the client windows it manages. Setting it by hand gives
    // the frame-and-client arrangement without a manager running; the value is two 32-bit items, a
    // state and an icon window.
    const xcb_atom_t wmState = atom("WM_STATE");
    const uint32_t state[] = {1, 0};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, client, wmState, wmState, 32, 2, state);
    sync();
    EXPECT_EQ(GetParent(toHwnd(client)), nullptr);

    // Destroying the frame destroys the client inside it too, so the client's HWND is now stale.
    xcb_destroy_window(m_connection, frame);
    sync();
    // Null is also the correct answer for a top-level window, so only the last error tells the two
    // apart. It is cleared first so that an older error cannot pass for this one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetParent(toHwnd(client)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetParent(nullptr), nullptr);
}

TEST_F(WindowCallsTest, MoveWindowSetsTheGeometryAndRepaints)
{
    // The exposure mask makes the server send this connection the Expose events that the repaint
    // check below counts on.
    const xcb_window_t child = createWindow(m_parent, "CefBrowserWindow", nullptr, XCB_EVENT_MASK_EXPOSURE);
    ASSERT_TRUE(MoveWindow(toHwnd(child), 10, 20, 300, 200, TRUE));
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, child), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->x, 10);
    EXPECT_EQ(geometry->y, 20);
    EXPECT_EQ(geometry->width, 300);
    EXPECT_EQ(geometry->height, 200);
    std::free(geometry);

    // Same geometry again: only the repaint can make the server expose it.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
    ASSERT_TRUE(MoveWindow(toHwnd(child), 10, 20, 300, 200, TRUE));
    EXPECT_TRUE(waitFor([this] {
        bool exposed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit of response_type marks events sent by another client, so it is masked
            // off before comparing. The loop empties the queue even after a match.
            exposed = exposed || (event->response_type & 0x7f) == XCB_EXPOSE;
            std::free(event);
        }
        return exposed;
    }));

    RECT rect{};
    // Width 0 and height -5 are both raised to 1, which the client rectangle then shows as right 1
    // and bottom 1.
    ASSERT_TRUE(MoveWindow(toHwnd(child), 0, 0, 0, -5, FALSE)); // X11 has no empty windows
    ASSERT_TRUE(GetClientRect(toHwnd(child), &rect));
    EXPECT_EQ(rect.right, 1);
    EXPECT_EQ(rect.bottom, 1);

    xcb_destroy_window(m_connection, child);
    sync();
    EXPECT_FALSE(MoveWindow(toHwnd(child), 0, 0, 10, 10, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsWindow(toHwnd(child)));
}

TEST_F(WindowCallsTest, DestroyingTheParentLeavesTheChildWithoutParent)
{
    const HWND child = toHwnd(createWindow(m_parent, "CefBrowserWindow", nullptr));
    ASSERT_EQ(GetParent(child), toHwnd(m_parent));
    // Closing the Qt window destroys its X window and, with it, the child made over the other
    // connection. The request travels on Qt's connection, so the result is polled for.
    m_parentWindow.reset();
    EXPECT_TRUE(waitFor([child] { return GetParent(child) == nullptr; }));
    EXPECT_FALSE(IsWindow(child));
}

// The GUI thread and the browser runtime's threads all call in at once. The
// window belongs to the GUI thread (nobody registered it), so every move from
// another thread waits until the GUI thread handles it: the GUI thread keeps
// its event loop running meanwhile, as a Windows GUI thread must.
TEST_F(WindowCallsTest, CallsFromManyThreadsAtOnce)
{
    const xcb_window_t browser = createWindow(m_parent, "CefBrowserWindow", nullptr);
    const HWND parent = toHwnd(m_parent);
    std::atomic<int> faults{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (GetParent(toHwnd(browser)) != parent)
                    ++faults;
                if (FindWindowExW(parent, nullptr, L"CefBrowserWindow", nullptr) != toHwnd(browser))
                    ++faults;
                // Position and size differ by thread and round: thread 7 in round 49 asks for 107
                // by 149 at (7, 49). Odd rounds also repaint. No move may disturb the parent or
                // the search result.
                if (!MoveWindow(toHwnd(browser), t, i, 100 + t, 100 + i, i % 2))
                    ++faults;
                // The last error belongs to the calling thread, so the other threads' calls must
                // not change what is read here.
                if (LoadLibraryW(L"hovwin32-missing.dll") || GetLastError() != ERROR_MOD_NOT_FOUND)
                    ++faults;
            }
            ++finished;
        });
    }
    // This has to come before the joins: join() would block the GUI thread without handling
    // events, and the moves waiting for it could not finish.
    EXPECT_TRUE(waitFor([&] { return finished == 8; }));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
}

} // namespace
