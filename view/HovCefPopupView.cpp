/*
 * A widget that shows a popup browser in one of two ways: in a CefPopupWindow it creates itself,
 * or by wrapping an existing native window given by handle. The first constructor takes the first
 * way; the others leave popupWindow null and rely on loadBrowser(). Either window is embedded
 * through a Qt window container placed in a margin-free grid layout.
 */
#include "HovCefPopupView.h"

#include "CefPopupWindow.h"
#include "HovCefView.h"

#include <QGridLayout>
#include <QWindow>

namespace {

QGridLayout* newLayout()
{
    auto* layout = new QGridLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// The parent argument is ignored: the widget is always created as a top-level window.
HovCefPopupView::HovCefPopupView(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                                 bool linksOpenExternally, const QString& url, HovCefView* mainView,
                                 QWidget* /*parent*/)
    : QWidget(nullptr, Qt::WindowFlags())
    , foreignWindow(nullptr)
    , popupWindow(nullptr)
{
    QGridLayout* layout = newLayout();
    popupWindow = new CefPopupWindow(name, receivesBroadcast, popupsOpenExternally, linksOpenExternally, url,
                                     mainView, window()->windowHandle());
    // The container takes ownership of the popup window, so deleting this widget also deletes it,
    // which is why the destructor has nothing to do.
    layout->addWidget(QWidget::createWindowContainer(popupWindow, this, Qt::WindowFlags()));
    setLayout(layout);
}

HovCefPopupView::HovCefPopupView(const std::string&, bool, bool, bool, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , foreignWindow(nullptr)
    , popupWindow(nullptr)
{
    setLayout(newLayout());
}

HovCefPopupView::HovCefPopupView(const std::string&, bool, bool, bool, const HWND hwnd, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , foreignWindow(nullptr)
    , popupWindow(nullptr)
{
    setLayout(newLayout());
    loadBrowser(hwnd);
}

HovCefPopupView::~HovCefPopupView() = default;

void HovCefPopupView::loadBrowser(const HWND hwnd)
{
    // At most one wrapped native window at a time; a null handle wraps nothing.
    if (foreignWindow || !hwnd)
        return;
    foreignWindow = QWindow::fromWinId(static_cast<WId>(reinterpret_cast<uintptr_t>(hwnd)));
    if (!foreignWindow)
        return;
    layout()->addWidget(QWidget::createWindowContainer(foreignWindow, this, Qt::WindowFlags()));
}

void HovCefPopupView::closeBrowser()
{
    if (!foreignWindow)
        return;
    // The wrapper stays with its container; only its native resources go.
    foreignWindow->destroy();
    // Cleared so that a later loadBrowser() can wrap another handle.
    foreignWindow = nullptr;
}

std::string HovCefPopupView::name()
{
    // Empty for views built without their own popup window, since those constructors discard the
    // name.
    return popupWindow ? popupWindow->name() : std::string();
}

void HovCefPopupView::resizeWindow(QSize size)
{
    if (popupWindow)
        popupWindow->resize(size);
}
