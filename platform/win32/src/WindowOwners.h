#pragma once
// Which thread owns which window, and the sending of a message to a window:
// handled on the owner thread while the sender waits (see hovwin32_threads.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "hovwin32_threads.h"

namespace hovwin32 {

class ThreadInbox;

// Whether the process's destructions of X11 windows come through this
// library (WindowDestruction.cpp).
bool destructionIsIntercepted();

class WindowOwners
{
public:
    static WindowOwners& instance();

    static bool rulesEnabled();
    static void setRulesEnabled(bool enabled);

    void setOwner(std::uint32_t window, std::shared_ptr<ThreadInbox> owner, WindowProcedure procedure);
    void forget(std::uint32_t window);
    bool ownedByCurrentThread(std::uint32_t window);
    // The windows that some thread registered.
    std::vector<std::uint32_t> registered();
    void setObserver(WindowProcedure observer);

    // Sends `message` to `window`: `work` (the call's own effect, e.g. the
    // move) then the window's procedure and the observer run on the owner
    // thread while the caller waits, or here when this thread owns the window,
    // the rules are off or the window is gone (then `work` fails at once, as
    // on Windows). Returns what `work` returned; the last error it set becomes
    // the caller's (ERROR_TIMEOUT when the wait was abandoned).
    // When the owner thread has ended, only `work` runs, here.
    LRESULT send(std::uint32_t window, UINT message, std::function<LRESULT()> work);

private:
    struct Entry
    {
        std::weak_ptr<ThreadInbox> owner;
        WindowProcedure procedure;
    };

    WindowOwners() = default;
    // The owner thread: the procedure (as registered now) and the observer.
    void dispatch(std::uint32_t window, UINT message);

    std::mutex m_mutex;
    std::map<std::uint32_t, Entry> m_windows;
    WindowProcedure m_observer;
};

} // namespace hovwin32
