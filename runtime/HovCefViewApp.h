#pragma once

#include "include/cef_app.h"

#include <mutex>
#include <set>

// The CEF application object of the browser process: fixes Chromium's
// command-line switches, registers the "hov" scheme and, once CEF's context
// exists, its handler factory and the cookie schemes, and passes the
// browser-process events on to its browser delegates.
class HOV_INTERNAL HovCefViewApp : public CefApp, public CefBrowserProcessHandler {
public:
    // Receives the browser-process events. Each implementation counts its own
    // references.
    class BrowserDelegate : public virtual CefBase {
    public:
        virtual void OnContextInitialized(CefRefPtr<HovCefViewApp> /*app*/) {}
        virtual void OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> /*app*/,
                                                CefRefPtr<CefCommandLine> /*command_line*/) {}
        virtual void OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> /*app*/,
                                                  CefRefPtr<CefListValue> /*extra_info*/) {}
        virtual ~BrowserDelegate() {}
    };

    // Ordered by the delegate's address; holds one reference to each.
    typedef std::set<CefRefPtr<BrowserDelegate>> BrowserDelegateSet;

    HovCefViewApp();

    // CefApp
    void OnBeforeCommandLineProcessing(const CefString& process_type,
                                       CefRefPtr<CefCommandLine> command_line) override;
    void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override;
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override;

    // CefBrowserProcessHandler
    void OnContextInitialized() override;
    void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) override;
    void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extra_info) override;

    // The only place where delegates are made.
    static void CreateBrowserDelegates(BrowserDelegateSet& delegates);
    static void RegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar);
    static bool RegisterSchemeHandlers();

private:
    BrowserDelegateSet browserDelegates;
    IMPLEMENT_REFCOUNTING(HovCefViewApp);
    // Guards browserDelegates: filled on CEF's UI thread, walked on its UI and
    // IO threads.
    std::mutex delegatesMutex;
};
