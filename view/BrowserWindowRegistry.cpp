/*
 * Keeps a mutex-guarded map from native host window to view and view guard, so a thread that holds
 * only a window handle can reach the view behind it. Host windows insert themselves once created
 * and unregister before destroying their native window. The free functions forward to the single
 * registry.
 */
#include "BrowserWindowRegistry.h"

#include "HovCefView.h"
#include "HovCefViewGuard.h"

namespace {
// Built empty when the library is loaded, destroyed at process exit.
BrowserWindowRegistry registry;
} // namespace

BrowserWindowRegistry& BrowserWindowRegistry::instance()
{
    return registry;
}

void BrowserWindowRegistry::insert(HWND hwnd, HovCefView* view)
{
    // Built before the lock is taken, so the mutex covers only the map write. A null view gives an
    // entry that contains() reports but whose view and guard are null.
    Entry entry{QPointer<QObject>(view), HovCefViewGuard::of(view)};
    std::lock_guard<std::mutex> lock(mutex);
    entries[hwnd] = std::move(entry);
}

void BrowserWindowRegistry::erase(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(mutex);
    entries.erase(hwnd);
}

QPointer<QObject> BrowserWindowRegistry::find(HWND hwnd) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = entries.find(hwnd);
    if (it == entries.end())
        return QPointer<QObject>();
    return it->second.view;
}

std::shared_ptr<HovCefViewGuard> BrowserWindowRegistry::findGuard(HWND hwnd) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = entries.find(hwnd);
    // The copied shared_ptr keeps the guard usable even if the entry is erased right after the
    // lock is released.
    return it == entries.end() ? nullptr : it->second.guard;
}

bool BrowserWindowRegistry::contains(HWND hwnd) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.count(hwnd) != 0;
}

std::size_t BrowserWindowRegistry::size() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.size();
}

QPointer<QObject> findBrowserWindowView(HWND hwnd)
{
    return BrowserWindowRegistry::instance().find(hwnd);
}

void unregisterBrowserWindow(HWND hwnd)
{
    BrowserWindowRegistry::instance().erase(hwnd);
}

std::shared_ptr<HovCefViewGuard> findBrowserWindowViewGuard(HWND hwnd)
{
    return BrowserWindowRegistry::instance().findGuard(hwnd);
}
