/*
 * Puts one delegate with three empty event methods into the application's set. A second call would
 * add a second one, since the set orders by address and a new object equals none already held.
 */
#include "HovCefViewDefaultBrowserDelegate.h"

namespace HovCefViewDefaultBrowserDelegate {

void CreateBrowserDelegates(HovCefViewApp::BrowserDelegateSet& delegates)
{
    delegates.insert(new BrowserDelegate());
}

void BrowserDelegate::OnContextInitialized(CefRefPtr<HovCefViewApp> /*app*/)
{
}

void BrowserDelegate::OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> /*app*/,
                                                 CefRefPtr<CefCommandLine> /*command_line*/)
{
}

void BrowserDelegate::OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> /*app*/,
                                                   CefRefPtr<CefListValue> /*extra_info*/)
{
}

} // namespace HovCefViewDefaultBrowserDelegate
