#pragma once

#include <QRect>
#include <QSize>

#include <memory>
#include <mutex>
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
// Callers must not hold another lock of the library while calling with(), and
// the functor must not wait for the GUI thread.
class HOV_INTERNAL HovCefViewGuard {
public:
    explicit HovCefViewGuard(HovCefView* view);
    HovCefViewGuard(const HovCefViewGuard&) = delete;
    HovCefViewGuard& operator=(const HovCefViewGuard&) = delete;

    // The view's guard; null for a null view. GUI thread, view alive.
    static std::shared_ptr<HovCefViewGuard> of(HovCefView* view);

    // Runs f(view) when the view is alive; returns whether it ran.
    template <typename F>
    bool with(F&& f)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!view)
            return false;
        std::forward<F>(f)(view);
        return true;
    }

    bool alive() const;
    // The view's rectangle (0, 0, width, height) as last laid out on the GUI
    // thread; readable from any thread.
    QRect rect() const;

    // Called by the view only.
    void setSize(const QSize& size);
    void clear();

private:
    mutable std::recursive_mutex mutex;
    HovCefView* view;
    QSize size;
};
