#pragma once

#include "hov_export.h"
#include "HovQueryRequest.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include <windows.h>

class CefWindow;
class HovCefViewGuard;

// A widget that shows one browser in a native child window.
//
// The host application subclasses it and overrides the hooks below to learn
// what the page does. Slots are invoked by name through queued calls and run on
// the GUI thread; onLoadStateChange, onLoadStart, onLoadEnd and onLoadError
// (and onMainPageLoadEnd through their default bodies) are called directly on
// CEF's UI thread, with no lock of the library held.
//
// The view asks CEF for its browser once the GUI thread is back in its event
// loop after constructing it, so no hook reaches a subclass that is still being
// built, and a host may size and show the view before it returns to its loop.
// The view's destruction waits for a direct hook that is running at that
// moment, so no hook runs after it has begun. A subclass whose overrides of the
// direct hooks use its own members calls detachBrowserEvents() first thing in
// its destructor, so that no hook can run while those members are destroyed.
//
// The one rule for hosts: a direct hook must never wait for the GUI thread (a
// blocking queued call, or any wait for work the GUI thread does). Such a wait
// can deadlock against the view's destruction, and against anything else the
// GUI thread does that waits for CEF's UI thread. The one case the view takes
// care of is a blocking queued call to the view itself while the view is
// destroyed: the call is dropped (it never runs) and the hook goes on.
//
// The host application registers std::wstring and uint32_t with Qt's meta-type
// system (under those names) before any page can trigger a slot that carries
// them.
class HOV_EXPORT HovCefView : public QWidget {
    Q_OBJECT

public:
    HovCefView(const QString& url, QWidget* parent);
    virtual ~HovCefView();

    // The view's host window; never null after construction.
    CefWindow* getCefWindow();
    // True exactly when the parent of that browser window is this view's host window.
    bool isMainBrowser(HWND hwnd);
    void setMainParentHwnd(HWND hwnd);
    void setPopupParentHwnd(HWND hwnd);
    // CEF stops at once when no host window is alive, else when the last one goes.
    static void shutdownCef();

    // Main browser control (the one main browser of the shared client).
    void NotifyMoveOrResizeStarted();
    bool browserCanGoBack();
    bool browserCanGoForward();
    void browserGoBack();
    void browserGoForward();
    bool browserIsLoading();
    void browserReload();
    void browserStopLoad();
    void closeAllBrowsers();
    QString getCurrentUrl();
    void navigateToString(const QString& html, const QString& url);
    void navigateToUrl(const QString& url);
    void requestActivate();

    // Named popup browsers.
    void NotifyPopupMoveOrResizeStarted(const std::string& name);
    void closePopupWindowBrowser(const std::string& name);
    bool getPopupWindowCurrentUrl(const std::string& name, std::string& url);
    bool popupBrowserIsLoading(const std::string& name);
    void popupBrowserReload(const std::string& name);
    void popupBrowserStopLoad(const std::string& name);
    bool popupWindowCanGoBack(const std::string& name);
    bool popupWindowCanGoForward(const std::string& name);
    bool popupWindowGoBack(const std::string& name);
    bool popupWindowGoForward(const std::string& name);
    void popupWindowNavigateToUrl(const std::string& name, const QString& url);
    void popupWindowReturnHomeUrl(const std::string& name, const QString& url);
    void setPopupHomeUrl(const std::string& name, const QString& url);

    // Page events, each sent as one fixed event with at most one value.
    void triggerAppInstallStartEvent(const QString& appId);
    void triggerAppLaunchedEvent(unsigned int appId);
    void triggerAppManualUpdateStartEvent(const QString& appId);
    void triggerAppProcessCreatedEvent(unsigned int appId);
    void triggerAppQuitEvent(unsigned int appId);
    void triggerAppUninstallStartEvent(const QString& appId);
    void triggerAppUninstalledEvent(const QString& appId);
    void triggerBackgroundChangedEvent(const QString& background);
    void triggerCcuUpdatedEvent(const QString& ccu);
    void triggerCountryLanguageUpdatedEvent(const QString& countryLanguage);
    void triggerInstalledAppsUpdatedEvent(const QString& apps);
    void triggerInstalledUnitsUpdatedEvent(const QString& units);
    void triggerMyRixInfoUpdatedEvent(const QString& info);
    void triggerMyUserAccountInfoUpdatedEvent(const QString& info);
    void triggerMyUserStatusUpdatedEvent(const QString& status);
    void triggerReconnectStatusUpdated(const QString& status);
    void triggerRequestRecentContactCoordinatesEvent();
    void triggerShowPredefineAppPage(const QString& page);
    void triggerShowRecentContactEvent(const QString& contact);
    void triggerShowSpecificAppPage(const QString& page);
    void triggerSyncStatusUpdated(const QString& status);
    void triggerThemeChangedEvent(const QString& theme);
    void triggerUpdateUnreadNotifications(const QString& notifications);
    void triggerUserAvatarUpdatedEvent(const QString& avatar);
    void triggerUserInfoUpdatedEvent(const QString& info);
    void NotifyWindowSizeChanged(unsigned int size);

public slots:
    virtual void onLaunchUrl(const std::wstring& url);

protected slots:
    virtual void processHovUrlRequest(const QString& url);
    virtual void processHovQueryRequest(HovQueryRequest reqeust);
    virtual void onLaunchInternalUrl(const std::wstring& url);
    virtual void onAddressChange(const std::wstring& address, bool isPopup, bool redirect);
    virtual void onTitleChange(const std::wstring& title, bool isPopup);
    virtual void onStartVoiceChat();
    virtual void onRecordStatsActionCount(const std::wstring& category, const std::wstring& action,
                                          uint32_t index);
    virtual void onRecordStatsActionIntString(const std::wstring& category, const std::wstring& action,
                                              uint32_t index, int value, const std::wstring& str);
    virtual void onExternalPageLoadEnd(bool loadSucess);
    virtual void onMainPageLoadEnd(bool loadSucess, bool isPopup, std::string& popupName);
    virtual void onCloseCurrentWindow();
    virtual void onReconnect();

public:
    // Called directly on CEF's UI thread.
    virtual void onLoadStateChange(bool loading, bool canGoBack, bool canGoForward, bool popup,
                                   std::string& popupName);
    virtual void onLoadStart();
    virtual void onLoadEnd(bool mainFrame, int httpStatusCode, bool popup, std::string& popupName);
    virtual void onLoadError(int errorCode, const QString& errorText, const QString& failedUrl, bool popup,
                             std::string& popupName);
    // Receives the native window of the popup browser named "Default_Popup".
    virtual void openPopupWindow(const HWND browserWindow);

protected:
    // Sends any event with any values to the page; true when the main browser's
    // renderer was given the message.
    bool triggerEvent(const QString& name, const QList<QVariant>& values);

    // From here on the library calls nothing of this view from CEF's threads;
    // waits for a direct hook that is running right now (meanwhile the view's
    // queued calls not yet delivered are dropped). GUI thread. Idempotent.
    void detachBrowserEvents();

    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onPopupNewWindow();

private:
    friend class HovCefViewGuard;

    CefWindow* cefWindow;
    HWND mainParentHwnd;
    HWND popupParentHwnd;
    // What CEF's threads reach this view through; cleared before the view goes.
    std::shared_ptr<HovCefViewGuard> guard;
};
