#pragma once

#include <QRect>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class HovCefView;

// What CEF's threads reach a view through. Each view owns one from its
// construction; the browser client and the window registry keep shared
// references to it. The view clears it (under its lock) before any of its parts
// is destroyed, and every call into the view from another thread runs inside
// with(), under the same lock: so a view is either alive for the whole call or
// never called. The lock is recursive so that a hook may re-enter the library
// on the same thread.
//
// A view is built on the GUI thread, subclass constructors included, before
// that thread returns to its event loop; the view's constructor queues the
// guard's opening there. Until then with() on another thread waits (a browser
// requested by the constructor may report its first load at once): so the CEF
// threads never see a view whose virtual hooks are not the most-derived ones
// yet. A clear() ends the wait too.
//
// Callers must not hold another lock of the library while calling with(), and
// the functor must not wait for the GUI thread.
class HOV_INTERNAL HovCefViewGuard {
public:
    explicit HovCefViewGuard(HovCefView* view);
    HovCefViewGuard(const HovCefViewGuard&) = delete;
    HovCefViewGuard& operator=(const HovCefViewGuard&) = delete;

    // The view's guard; null for a null view. GUI thread, view alive.
    static std::shared_ptr<HovCefViewGuard> of(HovCefView* view);

    // Runs f(view) when the view is alive; returns whether it ran. On a thread
    // other than the view's, waits for the view to be opened or cleared.
    template <typename F>
    bool with(F&& f)
    {
        std::unique_lock<std::recursive_mutex> lock(mutex);
        if (std::this_thread::get_id() != owner)
            changed.wait(lock, [this] { return open || !view; });
        if (!view)
            return false;
        std::forward<F>(f)(view);
        return true;
    }

    // Whether the view is not cleared yet (opened or still being built).
    bool alive() const;
    // Whether with() runs without waiting.
    bool opened() const;
    // The view's rectangle (0, 0, width, height) as last laid out on the GUI
    // thread; readable from any thread.
    QRect rect() const;

    // Called by the view only.
    void setSize(const QSize& size);
    void openForBrowserEvents();
    void clear();

private:
    mutable std::recursive_mutex mutex;
    std::condition_variable_any changed;
    HovCefView* view;
    bool open;
    const std::thread::id owner;
    QSize size;
};
