// Windows' thread rules over X11: a window belongs to the thread that
// registered it (else to the GUI thread), a call that sends to another
// thread's window is handled there while the caller waits, and destroying a
// window sends WM_DESTROY to the registered windows below it first.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <windows.h>

#include "PumpingWait.h"
#include "hovwin32_handles.h"
#include "hovwin32_threads.h"

namespace {

using hovwin32::toHwnd;

using win32_test::waitFor;

// A thread that owns `window` and, while it pumps, waits for sent messages
// as a browser runtime's thread does between tasks.
class OwnerThread
{
public:
    // One message as the owner thread saw it, with whether the window still existed at that
    // moment, which cannot be found out afterwards.
    struct Handled
    {
        UINT message;
        bool windowExisted;
    };

    // Registration happens on the new thread, so the constructor waits for it. Without the wait a
    // test's first call could still find the window belonging to the GUI thread. The wait pumps
    // Qt's events, so it is meant for the GUI thread.
    OwnerThread(HWND window, bool pumps)
        : m_pumping(pumps)
        , m_thread([this, window] { run(window); })
    {
        waitFor([this] { return m_registered.load(); });
    }
    ~OwnerThread()
    {
        // The loop looks at the flag between rounds of about 10 ms at most when idle. The join
        // must end before the members go, since the thread uses them until then.
        m_stop = true;
        m_thread.join();
    }

    // Takes effect at the loop's next round; messages sent while pumping was off are handled from
    // then on.
    void setPumping(bool pumping) { m_pumping = pumping; }
    std::thread::id id() const { return m_thread.get_id(); }
    // Gives a copy made under the lock, because the owner thread may add to the list at any time.
    std::vector<Handled> handled()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handled;
    }

private:
    // The thread's whole life: register as the owner, handle or ignore sent messages until
    // stopped, then give up the window.
    void run(HWND window)
    {
        // The callback runs on this thread, from handleSentMessages, while the test's thread may
        // be reading the list.
        hovwin32::registerWindowOwner(window, [this](HWND hwnd, UINT message) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handled.push_back({message, IsWindow(hwnd) == TRUE});
        });
        m_registered = true;
        while (!m_stop) {
            if (m_pumping)
                hovwin32::handleSentMessages(10);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // From here on the window counts as the GUI thread's again, which the first test relies
        // on.
        hovwin32::forgetWindowOwner(window);
    }

    std::atomic<bool> m_pumping;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_registered{false};
    std::mutex m_mutex;
    std::vector<Handled> m_handled;
    // Declared last, so that the flags, mutex and list it uses are initialised before it starts.
    std::thread m_thread;
};

// Gives each test a shown Qt parent window, an xcb connection of its own to create and destroy
// windows below it, and a record of which thread handled each sent message.
class ThreadRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_connection = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        m_parentWindow = std::make_unique<QWindow>();
        m_parentWindow->setGeometry(0, 0, 300, 200);
        m_parentWindow->show();
        m_parent = static_cast<xcb_window_t>(m_parentWindow->winId());
        // The observer is called on whichever thread handles the message, so the thread id it
        // takes is the handler's, and the list needs the lock.
        hovwin32::setSentMessageObserver([this](HWND, UINT message) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handlers.push_back({message, std::this_thread::get_id()});
        });
    }

    void TearDown() override
    {
        // The observer points into this fixture, so it is removed first. The rules are switched
        // back on for the tests that follow, even when a test stopped early while they were off.
        hovwin32::setSentMessageObserver(nullptr);
        hovwin32::setThreadRulesEnabled(true);
        m_parentWindow.reset();
        xcb_disconnect(m_connection);
    }

    // Creates a 40 by 40 child window that no thread has registered.
    xcb_window_t createChild(xcb_window_t parent)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 40, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        // xcb only queues the create request. Asking for the input focus and waiting for the reply
        // makes sure the server has created the window before Qt's or another connection uses it.
        // The reply is the caller's to free.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return window;
    }

    // The threads that handled each sent message so far.
    std::vector<std::thread::id> handlersOf(UINT message)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::thread::id> threads;
        for (const auto& entry : m_handlers) {
            if (entry.first == message)
                threads.push_back(entry.second);
        }
        return threads;
    }

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QWindow> m_parentWindow;
    xcb_window_t m_parent = 0;
    std::mutex m_mutex;
    std::vector<std::pair<UINT, std::thread::id>> m_handlers;
};

TEST_F(ThreadRulesTest, AWindowBelongsToTheThreadThatRegisteredItElseToTheGuiThread)
{
    // Nobody has registered it, so it counts as the GUI thread's, which is the thread running the
    // test.
    const HWND window = toHwnd(createChild(m_parent));
    EXPECT_TRUE(hovwin32::isWindowOwnedByCurrentThread(window));
    {
        OwnerThread owner(window, true);
        EXPECT_FALSE(hovwin32::isWindowOwnedByCurrentThread(window));
    }
    EXPECT_TRUE(hovwin32::isWindowOwnedByCurrentThread(window)); // forgotten when its thread ended
    bool ownedElsewhere = true;
    // An unregistered window is not simply everyone's: asked from another thread, the answer is
    // no.
    std::thread([&] { ownedElsewhere = hovwin32::isWindowOwnedByCurrentThread(window); }).join();
    EXPECT_FALSE(ownedElsewhere);
}

TEST_F(ThreadRulesTest, AMoveIsHandledOnTheOwnerThreadWhileTheCallerWaits)
{
    const HWND theirs = toHwnd(createChild(m_parent));
    const HWND ours = toHwnd(createChild(m_parent));
    OwnerThread owner(theirs, true);
    // Gone windows: one a thread registered, destroyed and forgot (a closed
    // browser's), one never registered.
    const HWND destroyed = toHwnd(createChild(m_parent));
    {
        OwnerThread ended(destroyed, true);
        xcb_destroy_window(m_connection, hovwin32::toXWindow(destroyed));
    }
    const HWND neverRegistered = toHwnd(createChild(m_parent));
    xcb_destroy_window(m_connection, hovwin32::toXWindow(neverRegistered));
    // Waits for the server's reply, so both windows are really gone before the table's moves are
    // tried.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));

    struct Case
    {
        const char* name;
        bool rules;
        HWND window;
        bool fromOtherThread; // else from the GUI thread
        bool moves;              // else fails at once
        std::thread::id handler; // none: no message handled anywhere
    };
    const std::thread::id gui = std::this_thread::get_id();
    // A default-made id equals that of no running thread, so it can stand for "no message
    // handled".
    const std::thread::id nobody;
    const Case cases[] = {
        {"owner's window", true, theirs, false, true, owner.id()},
        {"GUI's window", true, ours, false, true, gui},
        {"GUI's window from another thread", true, ours, true, true, gui},
        {"rules off: moved where called, nothing sent", false, theirs, false, true, nobody},
        {"destroyed browser window from another thread", true, destroyed, true, false, nobody},
        {"destroyed host window from another thread", true, neverRegistered, true, false, nobody},
    };
    int width = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hovwin32::setThreadRulesEnabled(c.rules);
        // The record grows over all cases, so each one compares against the count before its own
        // move.
        const size_t handledBefore = handlersOf(WM_WINDOWPOSCHANGED).size();
        // The widths run from 51 to 56, so a size left by an earlier case cannot pass: the owner's
        // window gets 51 in the first case and 54 in the fourth.
        ++width;
        BOOL moved = FALSE;
        DWORD error = ERROR_SUCCESS;
        const auto move = [&] {
            SetLastError(ERROR_SUCCESS);
            moved = MoveWindow(c.window, 1, 2, width, 30, FALSE);
            // The last error is kept per thread, so it is read here, on the thread that made the
            // move.
            error = GetLastError();
        };
        if (c.fromOtherThread) {
            std::atomic<bool> returned{false};
            std::thread caller([&] {
                move();
                returned = true;
            });
            // The GUI thread has to pump while the other thread is blocked, or a move of a GUI
            // window could never be handled. If the wait runs out, the blocked send is abandoned
            // so that the join can end.
            const bool finished = waitFor([&] { return returned.load(); });
            if (!finished)
                hovwin32::abandonBlockedSends();
            caller.join();
            // Checked only after the join, because leaving the test with an unjoined std::thread
            // would terminate the program.
            ASSERT_TRUE(finished);
        } else {
            move();
        }
        const std::vector<std::thread::id> handlers = handlersOf(WM_WINDOWPOSCHANGED);
        if (c.handler == nobody) {
            EXPECT_EQ(handlers.size(), handledBefore);
        } else {
            ASSERT_EQ(handlers.size(), handledBefore + 1);
            EXPECT_EQ(handlers.back(), c.handler);
        }
        if (!c.moves) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
            continue;
        }
        ASSERT_TRUE(moved);
        RECT rect{};
        ASSERT_TRUE(GetClientRect(c.window, &rect));
        EXPECT_EQ(rect.right, width); // done by the time the call returns
    }
    hovwin32::setThreadRulesEnabled(true);

    // A window destroyed under its living owner fails at once as well.
    xcb_destroy_window(m_connection, hovwin32::toXWindow(theirs));
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    SetLastError(ERROR_SUCCESS);
    // The owner is still registered and pumping, so it is the missing window, not a missing owner,
    // that makes this fail.
    EXPECT_FALSE(MoveWindow(theirs, 0, 0, 10, 10, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ThreadRulesTest, AbandonedSendReturnsTimeoutAndTheOwnerStillHandlesItLater)
{
    const HWND window = toHwnd(createChild(m_parent));
    OwnerThread owner(window, false); // busy: handles nothing
    std::atomic<bool> abandoned{false};
    // MoveWindow below blocks the GUI thread, so another thread has to notice the waiting send and
    // release it. It abandons even after its deadline, and notes first whether a send was really
    // blocked.
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (hovwin32::blockedSendCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        abandoned = hovwin32::blockedSendCount() > 0;
        hovwin32::abandonBlockedSends();
    });
    // A failed return means only that the caller stopped waiting: the message stays with the
    // owner, and the window takes this size, 77 wide, once the owner pumps.
    EXPECT_FALSE(MoveWindow(window, 0, 0, 77, 33, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    watchdog.join();
    EXPECT_TRUE(abandoned);
    EXPECT_TRUE(owner.handled().empty());

    owner.setPumping(true);
    // The move is done before the window's procedure sees WM_WINDOWPOSCHANGED,
    // so the new size alone does not mean the message has been handled.
    ASSERT_TRUE(waitFor([&] { return !owner.handled().empty(); }));
    RECT rect{};
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_EQ(rect.right, 77);
    // Exactly one: the abandoned message is neither lost nor handled twice.
    ASSERT_EQ(owner.handled().size(), 1u);
    EXPECT_EQ(owner.handled()[0].message, static_cast<UINT>(WM_WINDOWPOSCHANGED));
}

TEST_F(ThreadRulesTest, DestroyingAWindowOrItsAncestorSendsWmDestroyToTheOwnerBeforeItGoes)
{
    struct Case
    {
        const char* name;
        bool rules;
        bool destroyParent; // through Qt, else the window itself with xcb
    };
    const Case cases[] = {
        {"parent through Qt", true, true},
        {"window through xcb", true, false},
        {"rules off", false, true},
    };
    // The first case destroys the parent, so the second makes a new one; the third uses that one
    // again, as the second destroyed only the inner window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hovwin32::setThreadRulesEnabled(c.rules);
        if (!m_parentWindow) {
            m_parentWindow = std::make_unique<QWindow>();
            m_parentWindow->show();
            m_parent = static_cast<xcb_window_t>(m_parentWindow->winId());
        }
        // The registered window sits two levels below the parent, so destroying the parent has to
        // reach it through a window that nobody registered.
        const xcb_window_t middle = createChild(m_parent);
        const HWND window = toHwnd(createChild(middle));
        OwnerThread owner(window, true);
        if (c.destroyParent) {
            m_parentWindow.reset();
        } else {
            xcb_destroy_window(m_connection, hovwin32::toXWindow(window));
            xcb_flush(m_connection);
        }
        // Read at once, without a wait: WM_DESTROY must have been handled by the time the
        // destroying call returned.
        const std::vector<OwnerThread::Handled> handled = owner.handled();
        if (!c.rules) {
            EXPECT_TRUE(handled.empty());
            continue;
        }
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].message, static_cast<UINT>(WM_DESTROY));
        EXPECT_TRUE(handled[0].windowExisted); // handled before the window goes
        EXPECT_FALSE(IsWindow(window));        // gone when the call returns
    }
}

} // namespace
