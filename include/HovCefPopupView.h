#pragma once

#include "hov_export.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <string>

#include <windows.h>

class CefPopupWindow;
class HovCefView;
class QWindow;

// A widget that shows one named popup browser.
//
// The URL constructor makes the popup's own host window, which announces the
// popup (name and flags) to the shared browser client and asks CEF for its
// browser; the popup is then driven by name through the main view's popup
// operations. The other two constructors make an empty view or wrap an existing
// native window (such as the one HovCefView::openPopupWindow receives).
class HOV_EXPORT HovCefPopupView : public QWidget {
    Q_OBJECT

public:
    // The view starts as a top-level widget: the parent is not used.
    HovCefPopupView(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                    bool linksOpenExternally, const QString& url, HovCefView* mainView, QWidget* parent);
    // Shows nothing until loadBrowser; name and flags are not used.
    HovCefPopupView(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                    bool linksOpenExternally, QWidget* parent);
    // Wraps the native window; name and flags are not used.
    HovCefPopupView(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                    bool linksOpenExternally, const HWND hwnd, QWidget* parent);
    virtual ~HovCefPopupView();

    // Wraps the native window unless one is wrapped already.
    void loadBrowser(const HWND hwnd);
    // Releases the wrapped native window, if any.
    void closeBrowser();
    // The popup name of the view's own host window; empty without one.
    std::string name();
    // Resizes the view's own host window, if any.
    void resizeWindow(QSize size);

private:
    QWindow* foreignWindow;
    CefPopupWindow* popupWindow;
};
