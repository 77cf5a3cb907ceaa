#pragma once

#include "include/cef_base.h"

#include <QObject>

#include <atomic>
#include <cstdint>

class HovCefViewApp;
class HovCefViewHandler;

// The process's one owner of the CEF runtime. The first host window that counts
// itself as a user starts CEF (synchronously, on the GUI thread); the manager
// holds the settings CEF started with, the browser-process application and the
// one shared browser client. When the user count returns to zero it detaches
// and drops the client and fires "CefHandlerReset"; a requested shutdown runs
// at once with no user left, else when the last one goes. CEF is started at
// most once and shut down at most once per process.
//
// Every operation runs on the GUI thread.
class HOV_INTERNAL CefManager : public QObject {
    Q_OBJECT

public:
    // The one manager, made on the first call and destroyed at process exit.
    static CefManager* GetInstance();

    ~CefManager() override;

    // One more user; the first user of the process starts CEF before returning.
    void AddBrowserRefCount();
    // One user less; at zero runs a pending shutdown, detaches and drops the
    // shared client and fires "CefHandlerReset".
    void ReleaseBrowserRefCount();
    // A new reference to the shared client, null when none is held.
    CefRefPtr<HovCefViewHandler> GetHandler();
    // Holds this client as the shared one, releasing the one held before.
    void SetHandler(CefRefPtr<HovCefViewHandler> client);
    // Shuts CEF down now when no user is left, else when the last one goes.
    void RequestShutdown();

protected slots:
    // The shutdown itself: waits a bounded time for the client's browsers to
    // close, shuts CEF down (which ends any browser still alive) and drops the
    // client and the application. Runs once per process.
    void releaseCef();

private:
    CefManager();
    CefManager(const CefManager&) = delete;
    CefManager& operator=(const CefManager&) = delete;

    void startCef();

    CefRefPtr<HovCefViewApp> app;
    CefRefPtr<HovCefViewHandler> handler;
    CefSettings settings;
    std::atomic<int32_t> browserRefCount;
    bool shutdownPending;
    bool cefInitialized;
};
