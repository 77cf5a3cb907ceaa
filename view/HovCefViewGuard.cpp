#include "HovCefViewGuard.h"

#include "HovCefView.h"

HovCefViewGuard::HovCefViewGuard(HovCefView* view)
    : view(view)
    , open(false)
    , owner(std::this_thread::get_id())
{
}

std::shared_ptr<HovCefViewGuard> HovCefViewGuard::of(HovCefView* view)
{
    return view ? view->guard : nullptr;
}

bool HovCefViewGuard::alive() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return view != nullptr;
}

bool HovCefViewGuard::opened() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return view != nullptr && open;
}

QRect HovCefViewGuard::rect() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return QRect(QPoint(0, 0), size);
}

void HovCefViewGuard::setSize(const QSize& newSize)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    size = newSize;
}

void HovCefViewGuard::openForBrowserEvents()
{
    // Taken on the GUI thread after the whole object was built: the lock
    // publishes it, virtual table included, to the threads that wait in with().
    std::lock_guard<std::recursive_mutex> lock(mutex);
    open = true;
    changed.notify_all();
}

void HovCefViewGuard::clear()
{
    // Waits for a call that runs inside with() right now.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    view = nullptr;
    changed.notify_all();
}
