#pragma once

#include "HovCefViewApp.h"

// The library's one browser delegate: it takes part in every browser-process
// event and changes nothing.
namespace HovCefViewDefaultBrowserDelegate {

// Adds one default delegate to the set, which then holds the only reference.
HOV_INTERNAL void CreateBrowserDelegates(HovCefViewApp::BrowserDelegateSet& delegates);

class HOV_INTERNAL BrowserDelegate : public HovCefViewApp::BrowserDelegate {
public:
    void OnContextInitialized(CefRefPtr<HovCefViewApp> app) override;
    void OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> app,
                                    CefRefPtr<CefCommandLine> command_line) override;
    void OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> app,
                                      CefRefPtr<CefListValue> extra_info) override;

private:
    IMPLEMENT_REFCOUNTING(BrowserDelegate);
};

} // namespace HovCefViewDefaultBrowserDelegate
