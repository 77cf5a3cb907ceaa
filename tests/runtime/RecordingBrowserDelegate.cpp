/*
 * Records what the application's browser delegates receive, in one process-wide store that tests
 * read through static methods. CreateBrowserDelegates puts a single recording delegate into the
 * application's set; its callbacks all go through record(), which notes the event and the thread
 * it came on. Events arrive on different CEF threads while a test reads, so one mutex guards both
 * counts and the list.
 */
#include "RecordingBrowserDelegate.h"

#include "HovCefViewDefaultBrowserDelegate.h"

#include "include/cef_task.h"

#include <mutex>

namespace hovruntimetest {

namespace {

struct Records {
    std::mutex mutex;
    int created = 0;
    int destroyed = 0;
    std::vector<DelegateCall> calls;
};

// The static is initialised once even if several threads arrive together, so the constructor may
// be the first caller.
Records& records()
{
    static Records* r = new Records();  // outlives every delegate, even at exit
    return *r;
}

} // namespace

RecordingBrowserDelegate::RecordingBrowserDelegate()
{
    std::lock_guard<std::mutex> lock(records().mutex);
    ++records().created;
}

RecordingBrowserDelegate::~RecordingBrowserDelegate()
{
    std::lock_guard<std::mutex> lock(records().mutex);
    ++records().destroyed;
}

void RecordingBrowserDelegate::OnContextInitialized(CefRefPtr<HovCefViewApp> app)
{
    record("OnContextInitialized", app.get(), true);
}

void RecordingBrowserDelegate::OnBeforeChildProcessLaunch(CefRefPtr<HovCefViewApp> app,
                                                          CefRefPtr<CefCommandLine> command_line)
{
    record("OnBeforeChildProcessLaunch", app.get(), command_line != nullptr);
}

void RecordingBrowserDelegate::OnRenderProcessThreadCreated(CefRefPtr<HovCefViewApp> app,
                                                            CefRefPtr<CefListValue> extra_info)
{
    record("OnRenderProcessThreadCreated", app.get(), extra_info != nullptr);
}

int RecordingBrowserDelegate::created()
{
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().created;
}

int RecordingBrowserDelegate::destroyed()
{
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().destroyed;
}

// Returns a copy made while the lock is held, so the caller can walk it while further events
// arrive.
std::vector<DelegateCall> RecordingBrowserDelegate::calls()
{
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().calls;
}

// Keeps the application as a bare pointer, for comparison only. A counted reference here would
// keep it alive, and its delegates with it, after CEF's shutdown.
void RecordingBrowserDelegate::record(const char* operation, HovCefViewApp* app, bool argumentGiven)
{
    // Both answers concern the calling thread, so they have to be taken here, inside the callback.
    DelegateCall call{operation, app, CefCurrentlyOn(TID_UI), CefCurrentlyOn(TID_IO), argumentGiven};
    std::lock_guard<std::mutex> lock(records().mutex);
    records().calls.push_back(call);
}

} // namespace hovruntimetest

// The application makes its delegates here only. This definition stands in for
// the library's own: the static hov_internal then leaves out the default
// delegate's object, and the application fills its set with one recording
// delegate instead.
void HovCefViewDefaultBrowserDelegate::CreateBrowserDelegates(HovCefViewApp::BrowserDelegateSet& delegates)
{
    delegates.insert(new hovruntimetest::RecordingBrowserDelegate());
}
