#pragma once

#include <QRect>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

class HovCefView;

// What CEF's threads reach a view through. Each view owns one from its
// construction; the browser client and the window registry keep shared
// references to it.
//
// Every call into the view from another thread runs inside with(), which
// counts it as in flight for as long as it runs. The guard's lock is held only
// to look at the state and the count, never while the call runs, so a hook can
// take as long as it likes without delaying the GUI thread, and nothing waits
// for the GUI thread here.
//
// A view opens its guard from the GUI thread's event loop once its whole
// object, subclass included, is built, just before it asks CEF for its browser;
// before that with() refuses. A view clears the guard before any of its parts
// is destroyed: from then on with() refuses, and clear() returns once the calls
// in flight have ended, so the view is never called after its destruction has
// begun.
//
// Callers must not hold another lock of the library while calling with().
class HOV_INTERNAL HovCefViewGuard {
public:
    explicit HovCefViewGuard(HovCefView* view);
    HovCefViewGuard(const HovCefViewGuard&) = delete;
    HovCefViewGuard& operator=(const HovCefViewGuard&) = delete;

    // The view's guard; null for a null view. GUI thread, view alive.
    static std::shared_ptr<HovCefViewGuard> of(HovCefView* view);

    // Runs f(view) when the view is open and not cleared; returns whether it
    // ran. Never waits.
    template <typename F>
    bool with(F&& f)
    {
        HovCefView* target = enter();
        if (!target)
            return false;
        const Leave leaving{this};
        std::forward<F>(f)(target);
        return true;
    }

    // Whether the view is not cleared yet (opened or still being built).
    bool alive() const;
    // Whether with() runs its functor.
    bool opened() const;
    // The view's rectangle (0, 0, width, height) as last laid out on the GUI
    // thread; readable from any thread.
    QRect rect() const;

    // Called by the view only, on the GUI thread.
    void setSize(const QSize& size);
    void openForBrowserEvents();
    void clear();

private:
    struct Leave {
        HovCefViewGuard* guard;
        ~Leave() { guard->leave(); }
    };

    HovCefView* enter();
    void leave();

    mutable std::mutex mutex;
    std::condition_variable idle;
    HovCefView* view;
    bool open;
    int inFlight;
    QSize size;
};
