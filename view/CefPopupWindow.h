#pragma once

#include <QString>
#include <QWindow>

#include <string>

#include <windows.h>

class HovCefView;
class QExposeEvent;
class QResizeEvent;

// The native host window of one named popup browser. It counts as one runtime
// user while it lives, announces the popup (name and flags) to the shared client,
// is entered in the window registry under the main view, asks CEF for the
// browser from the event loop, and keeps the browser window sized to itself.
// Destroying it ends the popup browser.
class HOV_INTERNAL CefPopupWindow : public QWindow {
    Q_OBJECT

public:
    CefPopupWindow(const std::string& name, bool receivesBroadcast, bool popupsOpenExternally,
                   bool linksOpenExternally, const QString& url, HovCefView* mainView, QWindow* parent);
    ~CefPopupWindow() override;

    std::string name();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitBrowserWindow();
    void requestBrowser();

    HWND browserHwnd;
    std::string popupName;
    QString startUrl;
    // This window's own native window, as made by the constructor (see CefWindow).
    HWND nativeHwnd;
};
