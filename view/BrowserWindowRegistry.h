#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <mutex>

#include <windows.h>

class HovCefView;
class HovCefViewGuard;

// Process-wide map from a host window's native window to the view it serves: a
// main host window to its own view, a popup host window to the main view given
// to it. Written on the GUI thread, read on CEF's IO thread; one mutex, held for
// one map operation at a time.
class HOV_INTERNAL BrowserWindowRegistry {
public:
    static BrowserWindowRegistry& instance();

    // Enters (or replaces) the entry of the handle. GUI thread, view alive.
    void insert(HWND hwnd, HovCefView* view);
    void erase(HWND hwnd);
    // A copy of the registered guarded pointer; null when absent or destroyed.
    QPointer<QObject> find(HWND hwnd) const;
    // The registered view's guard; null when absent. Use it to call into the view
    // from another thread (see HovCefViewGuard).
    std::shared_ptr<HovCefViewGuard> findGuard(HWND hwnd) const;
    bool contains(HWND hwnd) const;
    std::size_t size() const;

private:
    struct Entry {
        QPointer<QObject> view;
        std::shared_ptr<HovCefViewGuard> guard;
    };

    mutable std::mutex mutex;
    std::map<HWND, Entry> entries;
};

HOV_INTERNAL QPointer<QObject> findBrowserWindowView(HWND hwnd);
HOV_INTERNAL void unregisterBrowserWindow(HWND hwnd);
// The guard of the view registered under the handle; null when absent.
HOV_INTERNAL std::shared_ptr<HovCefViewGuard> findBrowserWindowViewGuard(HWND hwnd);
