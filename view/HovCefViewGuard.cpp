#include "HovCefViewGuard.h"

#include "HovCefView.h"

HovCefViewGuard::HovCefViewGuard(HovCefView* view)
    : view(view)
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

void HovCefViewGuard::clear()
{
    // Waits for a call that runs inside with() right now.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    view = nullptr;
}
