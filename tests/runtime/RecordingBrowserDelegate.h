#pragma once

#include "HovCefViewApp.h"

#include <string>
#include <vector>

namespace hovruntimetest {

// One browser-process event as a delegate received it.
struct DelegateCall {
    std::string operation;
    HovCefViewApp* app;
    bool onUiThread;
    bool onIoThread;
    bool argumentGiven;  // the command line or the extra information
};

// A browser delegate that records what reaches it. The program that links
// RecordingBrowserDelegate.cpp gets these in place of the library's default
// delegate (see there); the records are process-wide.
class RecordingBrowserDelegate : public HovCefViewApp::BrowserDelegate {
public:
    RecordingBrowserDelegate();
    ~RecordingBrowserDelegate() override;

    void OnContextInitialized(CefRefPtr<HovCefViewApp> app) override;
    void OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> app,
                                    CefRefPtr<CefCommandLine> command_line) override;
    void OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> app,
                                      CefRefPtr<CefListValue> extra_info) override;

    static int created();
    static int destroyed();
    static std::vector<DelegateCall> calls();

private:
    static void record(const char* operation, HovCefViewApp* app, bool argumentGiven);

    IMPLEMENT_REFCOUNTING(RecordingBrowserDelegate);
};

} // namespace hovruntimetest
