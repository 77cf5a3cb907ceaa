#pragma once

#include "include/cef_base.h"

#include <QPointer>
#include <QString>
#include <QWindow>

#include <windows.h>

class HovCefView;
class HovCefViewHandler;
class QExposeEvent;
class QResizeEvent;

// The native host window of a view's main browser. It takes (or makes, bound to
// its view) the shared browser client, counts as one runtime user while it
// lives, asks CEF for a browser that is a child of its own native window when
// its view says so, and keeps that browser window sized to itself. Destroying
// it ends the browser.
class HOV_INTERNAL CefWindow : public QWindow {
    Q_OBJECT

public:
    CefWindow(const QString& url, HovCefView* view, QWindow* parent);
    ~CefWindow() override;

    // The runtime host's shared client; null when it holds none.
    CefRefPtr<HovCefViewHandler> getHandler();
    // Enters a popup host window in the window registry under this window's view.
    void registerPopupWindow(HWND hwnd);
    // Asks CEF for the browser; the view calls it once it is ready for the
    // browser's events.
    void requestBrowser();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitBrowserWindow();

    QPointer<QObject> view;
    HWND browserHwnd;
    QString startUrl;
    // This window's own native window, as made by the constructor. Qt's window
    // container destroys the native window before it deletes the window, so the
    // destructor cannot ask winId() for it any more.
    HWND nativeHwnd;
};
