/*
 * Carries a message to the thread that owns a window and brings the answer back. One process-wide
 * map, guarded by a mutex, links each X11 window id to its owner's inbox and procedure. Sending
 * looks up the owner, then either runs the work in place or queues it in that inbox and waits; on
 * the owner's side the work runs first, then the procedure and the observer. The functions at the
 * end apply this to the calling thread's own inbox or to the shared map.
 */
#include "WindowOwners.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hovwin32_handles.h"
#include "LastError.h"
#include "ThreadInbox.h"

namespace hovwin32 {

namespace {

std::atomic<bool>& rulesFlag()
{
    // Read once, on first use. Only the exact value "0" turns the rules off; unset, empty or "00"
    // leaves them on.
    static std::atomic<bool> enabled{[] {
        const char* value = std::getenv("HOVWIN32_THREAD_RULES");
        return !(value && std::strcmp(value, "0") == 0);
    }()};
    return enabled;
}

} // namespace

WindowOwners& WindowOwners::instance()
{
    static WindowOwners* owners = new WindowOwners(); // used until the process ends
    return *owners;
}

bool WindowOwners::rulesEnabled()
{
    return rulesFlag().load();
}

void WindowOwners::setRulesEnabled(bool enabled)
{
    rulesFlag().store(enabled);
}

void WindowOwners::setOwner(std::uint32_t window, std::shared_ptr<ThreadInbox> owner, WindowProcedure procedure)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The entry holds the inbox weakly, so a registration does not keep it alive, and an expired
    // pointer later tells that the owner is gone. Registering a window again replaces owner and
    // procedure.
    m_windows[window] = Entry{owner, std::move(procedure)};
}

void WindowOwners::forget(std::uint32_t window)
{
    // Declared before the lock so that it is destroyed after the unlock: destructors of what the
    // procedure captured may call back into this class, and the mutex is not recursive.
    WindowProcedure released;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    released = std::move(it->second.procedure);
    m_windows.erase(it);
}

// An unregistered window counts as the GUI thread's; one whose owner has ended belongs to no
// thread.
bool WindowOwners::ownedByCurrentThread(std::uint32_t window)
{
    std::shared_ptr<ThreadInbox> owner;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            owner = ThreadInbox::gui();
        else
            owner = it->second.owner.lock();
    }
    return owner && owner->isCurrent();
}

std::vector<std::uint32_t> WindowOwners::registered()
{
    std::vector<std::uint32_t> windows;
    std::lock_guard<std::mutex> lock(m_mutex);
    windows.reserve(m_windows.size());
    for (const auto& entry : m_windows)
        windows.push_back(entry.first);
    return windows;
}

void WindowOwners::setObserver(WindowProcedure observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

void WindowOwners::dispatch(std::uint32_t window, UINT message)
{
    // Copies, called after the unlock: a procedure may itself send, or forget its own window,
    // without deadlock and without destroying the function that is running.
    WindowProcedure procedure;
    WindowProcedure observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_windows.find(window);
        if (it != m_windows.end())
            procedure = it->second.procedure;
        observer = m_observer;
    }
    if (procedure)
        procedure(toHwnd(window), message);
    if (observer)
        observer(toHwnd(window), message);
}

LRESULT WindowOwners::send(std::uint32_t window, UINT message, std::function<LRESULT()> work)
{
    // Read once per call, so switching the rules off does not release a send that is already
    // waiting.
    if (!rulesEnabled())
        return work();
    std::shared_ptr<ThreadInbox> owner;
    bool ownerEnded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_windows.find(window);
        if (it == m_windows.end()) {
            owner = ThreadInbox::gui();
        } else {
            owner = it->second.owner.lock();
            ownerEnded = !owner;
        }
    }
    // A window whose thread has ended has nobody to handle its messages.
    if (ownerEnded)
        return work();
    const auto handle = [this, window, message, work] {
        const LRESULT result = work();
        // Saved because the procedure and observer may change the last error, while the sender
        // must see the one `work` left.
        const DWORD error = LastError::get();
        dispatch(window, message);
        LastError::set(error);
        return result;
    };
    if (owner->isCurrent())
        return handle();
    // A window that is gone (a browser window already destroyed, registered or
    // forgotten) has no thread to wait for: the call fails here at once.
    if (!IsWindow(toHwnd(window)))
        return work();

    auto sent = std::make_shared<SentMessage>();
    sent->handle = handle;
    sent->sender = ThreadInbox::current();
    // The owner may end between the lookup and this call; `work` then runs here, without the
    // procedure.
    if (!owner->deliver(sent))
        return work();
    LRESULT result = 0;
    DWORD error = ERROR_SUCCESS;
    if (!sent->sender->waitForAnswer(sent, &result, &error)) {
        // An abandoned MoveWindow thus gets 0 and returns FALSE with ERROR_TIMEOUT.
        LastError::set(ERROR_TIMEOUT);
        return 0;
    }
    LastError::set(error);
    return result;
}

} // namespace hovwin32

// ---- The public calls -----------------------------------------------------------

namespace hovwin32 {

void registerWindowOwner(HWND window, WindowProcedure procedure)
{
    // Checked at the first registration only, so the warning appears at most once; registration
    // goes ahead either way.
    static const bool intercepted = [] {
        const bool yes = destructionIsIntercepted();
        if (!yes)
            std::fprintf(stderr, "[hovwin32] libxcb is loaded before hovwin32: destroying a window will not "
                                 "wait for the threads of the windows below it\n");
        return yes;
    }();
    (void)intercepted;
    // The calling thread becomes the owner, so register from the thread that will handle the
    // window's messages.
    WindowOwners::instance().setOwner(toXWindow(window), ThreadInbox::current(), std::move(procedure));
}

void forgetWindowOwner(HWND window)
{
    WindowOwners::instance().forget(toXWindow(window));
}

bool isWindowOwnedByCurrentThread(HWND window)
{
    return WindowOwners::instance().ownedByCurrentThread(toXWindow(window));
}

int handleSentMessages(int waitMs)
{
    return ThreadInbox::current()->handleQueued(waitMs);
}

void setSentMessageWaker(std::function<void()> waker)
{
    ThreadInbox::current()->setWaker(std::move(waker));
}

bool threadRulesEnabled()
{
    return WindowOwners::rulesEnabled();
}

void setThreadRulesEnabled(bool enabled)
{
    WindowOwners::setRulesEnabled(enabled);
}

int blockedSendCount()
{
    return ThreadInbox::blockedCount();
}

void abandonBlockedSends()
{
    ThreadInbox::abandonAll();
}

void setSentMessageObserver(WindowProcedure observer)
{
    WindowOwners::instance().setObserver(std::move(observer));
}

} // namespace hovwin32
