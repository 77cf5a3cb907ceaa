// HovCefView: construction, host window access, the main-browser test,
// destruction and shutdown.
#include "HovCefView.h"

#include "CefManager.h"
#include "CefWindow.h"
#include "HovCefViewGuard.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QWindow>

HovCefView::HovCefView(const QString& url, QWidget* parent)
    : QWidget(parent)
    , cefWindow(nullptr)
    , mainParentHwnd(nullptr)
    , popupParentHwnd(nullptr)
    , guard(std::make_shared<HovCefViewGuard>(this))
{
    guard->setSize(size());
    setAttribute(Qt::WA_DontCreateNativeAncestors, true);

    cefWindow = new CefWindow(url, this, window()->windowHandle());

    auto* layout = new QGridLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(cefWindow, this, Qt::WindowFlags()));
    setLayout(layout);

    // CEF's threads may call the view's virtual hooks only once the most-derived
    // object is complete, that is when this thread is back in its event loop:
    // the view opens for its browser's events there and only then asks for the
    // browser, so no event can come early and no CEF thread waits for this one.
    // Dropped with the view when it goes before that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guard->openForBrowserEvents();
            cefWindow->requestBrowser();
        },
        Qt::QueuedConnection);
}

HovCefView::~HovCefView()
{
    // Nothing reaches this view from CEF's threads from here on; waits for a
    // direct hook running now. The container then destroys the host window,
    // whose native window takes the browser with it.
    guard->clear();
}

void HovCefView::detachBrowserEvents()
{
    guard->clear();
}

CefWindow* HovCefView::getCefWindow()
{
    return cefWindow;
}

bool HovCefView::isMainBrowser(HWND hwnd)
{
    // A view whose host window is not made yet owns no browser; a window
    // without a parent is never ours.
    if (!hwnd || !mainParentHwnd)
        return false;
    return GetParent(hwnd) == mainParentHwnd;
}

void HovCefView::setMainParentHwnd(HWND hwnd)
{
    mainParentHwnd = hwnd;
}

void HovCefView::setPopupParentHwnd(HWND hwnd)
{
    popupParentHwnd = hwnd;
}

void HovCefView::shutdownCef()
{
    CefManager::GetInstance()->RequestShutdown();
}

void HovCefView::resizeEvent(QResizeEvent* event)
{
    // CEF's UI thread places the new main browser at this rectangle.
    guard->setSize(event->size());
    QWidget::resizeEvent(event);
}
