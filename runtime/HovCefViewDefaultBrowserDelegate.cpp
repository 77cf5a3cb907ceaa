/*
 * Supplies a delegate that only counts: construction and destruction track how many exist, and
 * each event adds one to a running total. The counters are atomic and shared by all instances,
 * because events arrive on more than one CEF thread.
 */
#include "HovCefViewDefaultBrowserDelegate.h"

#include <atomic>

namespace HovCefViewDefaultBrowserDelegate {

namespace {
std::atomic<int> liveDelegates(0);
// Never reset, so a test has to compare values taken before and after.
std::atomic<int> delegateCalls(0);
} // namespace

void CreateBrowserDelegates(HovCefViewApp::BrowserDelegateSet& delegates)
{
    delegates.insert(new BrowserDelegate());
}

BrowserDelegate::BrowserDelegate()
{
    ++liveDelegates;
}

BrowserDelegate::~BrowserDelegate()
{
    --liveDelegates;
}

void BrowserDelegate::OnContextInitialized(CefRefPtr<HovCefViewApp> /*app*/)
{
    ++delegateCalls;
}

void BrowserDelegate::OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> /*app*/,
                                                 CefRefPtr<CefCommandLine> /*command_line*/)
{
    ++delegateCalls;
}

void BrowserDelegate::OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> /*app*/,
                                                   CefRefPtr<CefListValue> /*extra_info*/)
{
    ++delegateCalls;
}

int BrowserDelegate::liveCount()
{
    return liveDelegates.load();
}

int BrowserDelegate::callCount()
{
    return delegateCalls.load();
}

} // namespace HovCefViewDefaultBrowserDelegate
