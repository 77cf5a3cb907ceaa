#include "HovCefViewGuard.h"

#include "HovCefView.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

HovCefViewGuard::HovCefViewGuard(HovCefView* view)
    : view(view)
    , open(false)
    , inFlight(0)
{
}

std::shared_ptr<HovCefViewGuard> HovCefViewGuard::of(HovCefView* view)
{
    return view ? view->guard : nullptr;
}

HovCefView* HovCefViewGuard::enter()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!view || !open)
        return nullptr;
    ++inFlight;
    return view;
}

void HovCefViewGuard::leave()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (--inFlight == 0)
        idle.notify_all();
}

bool HovCefViewGuard::alive() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return view != nullptr;
}

bool HovCefViewGuard::opened() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return view != nullptr && open;
}

QRect HovCefViewGuard::rect() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return QRect(QPoint(0, 0), size);
}

void HovCefViewGuard::setSize(const QSize& newSize)
{
    std::lock_guard<std::mutex> lock(mutex);
    size = newSize;
}

void HovCefViewGuard::openForBrowserEvents()
{
    // Taken on the GUI thread after the whole object was built: the lock
    // publishes it, virtual table included, to the threads that enter later.
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
}

void HovCefViewGuard::clear()
{
    std::unique_lock<std::mutex> lock(mutex);
    HovCefView* leaving = view;
    view = nullptr;
    // Waits for the calls running now. A direct hook that waits for the GUI
    // thread by a blocking queued call to this view is let go by dropping the
    // view's queued calls not delivered yet, as the view's destruction would.
    while (inFlight > 0) {
        lock.unlock();
        if (leaving)
            QCoreApplication::removePostedEvents(leaving, QEvent::MetaCall);
        lock.lock();
        idle.wait_for(lock, std::chrono::milliseconds(5), [this] { return inFlight == 0; });
    }
}
