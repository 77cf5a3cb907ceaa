/*
 * Stands in for a host application's view and keeps a log of the calls it receives. An override
 * first writes its name, arguments and thread to the log, then passes the call on to HovCefView;
 * queries are the exception, being answered or stored here. Hooks may arrive on the GUI thread or
 * on CEF's, so one mutex guards the log, the stored queries and the two functors, and readers get
 * copies. The functors are copied under the lock and run outside it.
 */
#include "support/RecordingView.h"

#include "support/HostApp.h"

#include "HovCefViewGuard.h"

#include <QCoreApplication>

namespace hovtest {

namespace {

QString wide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The constructing thread is remembered as the GUI thread, so a view has to be made there for
// onGuiThread to be right.
RecordingView::RecordingView(const QString& url, QWidget* parent)
    : HovCefView(url, parent)
    , guiThread(std::this_thread::get_id())
{
}

RecordingView::~RecordingView()
{
    // The direct hooks below use this object's members.
    detachBrowserEvents();
}

// Called before the library's own body in the overrides, so a call is in the log even while that
// body is still running.
void RecordingView::record(const char* name, QVariantList args)
{
    std::lock_guard<std::mutex> lock(mutex);
    log.push_back(HookCall{name, std::move(args), std::this_thread::get_id() == guiThread});
}

// Returns a copy, so a test can walk through it while further hooks are being logged.
std::vector<HookCall> RecordingView::calls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

std::vector<HookCall> RecordingView::calls(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<HookCall> result;
    for (const HookCall& call : log)
        if (call.name == name)
            result.push_back(call);
    return result;
}

// Takes no lock itself: calls(name) does, and std::mutex must not be locked twice by one thread.
int RecordingView::count(const std::string& name) const
{
    return static_cast<int>(calls(name).size());
}

// Empties the log alone; stored queries and the functors stay. Later counts start from 0 again.
void RecordingView::clearCalls()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
}

// Counts from the start of the log, not from the moment of the call. After 2 earlier calls,
// waiting for 2 more needs times = 4, or clearCalls() first. It pumps Qt's events, so it belongs
// on the GUI thread.
bool RecordingView::waitFor(const std::string& name, int times, int timeoutMs) const
{
    return waitUntil([&] { return count(name) >= times; }, timeoutMs);
}

// Applies to queries that arrive from now on; those already stored are not answered by it.
void RecordingView::setQueryAnswer(std::function<void(HovQueryRequest)> answer)
{
    std::lock_guard<std::mutex> lock(mutex);
    queryAnswer = std::move(answer);
}

// Hands out copies and leaves the stored queries in place, so a second call returns the same ones
// again.
std::vector<HovQueryRequest> RecordingView::queries() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return pendingQueries;
}

void RecordingView::setLoadHookAction(std::function<void()> action)
{
    std::lock_guard<std::mutex> lock(mutex);
    loadHookAction = std::move(action);
}

// The action is copied so that it runs without the mutex. It may block for long or call back into
// this view, for instance calls() or setLoadHookAction(), and would deadlock if the lock were
// held.
void RecordingView::runLoadHookAction()
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> lock(mutex);
        action = loadHookAction;
    }
    if (action)
        action();
}

void RecordingView::onLaunchUrl(const std::wstring& url)
{
    record("onLaunchUrl", {wide(url)});
    HovCefView::onLaunchUrl(url);
}

void RecordingView::processHovUrlRequest(const QString& url)
{
    record("processHovUrlRequest", {url});
    HovCefView::processHovUrlRequest(url);
}

// The one override that does not go on to HovCefView: the query is either passed to the answer
// functor or kept for the test.
void RecordingView::processHovQueryRequest(HovQueryRequest reqeust)
{
    record("processHovQueryRequest", {reqeust.request()});
    std::function<void(HovQueryRequest)> answer;
    {
        std::lock_guard<std::mutex> lock(mutex);
        answer = queryAnswer;
        // Choosing and storing happen under one lock, so a functor set at the same time cannot
        // slip in between and leave the query half handled.
        if (!answer)
            pendingQueries.push_back(reqeust);
    }
    // Runs outside the lock, so the answer may use this view's other methods.
    if (answer)
        answer(reqeust);
}

void RecordingView::onLaunchInternalUrl(const std::wstring& url)
{
    record("onLaunchInternalUrl", {wide(url)});
    HovCefView::onLaunchInternalUrl(url);
}

void RecordingView::onAddressChange(const std::wstring& address, bool isPopup, bool redirect)
{
    record("onAddressChange", {wide(address), isPopup, redirect});
    HovCefView::onAddressChange(address, isPopup, redirect);
}

void RecordingView::onTitleChange(const std::wstring& title, bool isPopup)
{
    record("onTitleChange", {wide(title), isPopup});
    HovCefView::onTitleChange(title, isPopup);
}

void RecordingView::onStartVoiceChat()
{
    record("onStartVoiceChat", {});
    HovCefView::onStartVoiceChat();
}

void RecordingView::onRecordStatsActionCount(const std::wstring& category, const std::wstring& action,
                                             uint32_t index)
{
    record("onRecordStatsActionCount", {wide(category), wide(action), index});
    HovCefView::onRecordStatsActionCount(category, action, index);
}

void RecordingView::onRecordStatsActionIntString(const std::wstring& category, const std::wstring& action,
                                                 uint32_t index, int value, const std::wstring& str)
{
    record("onRecordStatsActionIntString", {wide(category), wide(action), index, value, wide(str)});
    HovCefView::onRecordStatsActionIntString(category, action, index, value, str);
}

void RecordingView::onExternalPageLoadEnd(bool loadSucess)
{
    record("onExternalPageLoadEnd", {loadSucess});
    HovCefView::onExternalPageLoadEnd(loadSucess);
}

void RecordingView::onMainPageLoadEnd(bool loadSucess, bool isPopup, std::string& popupName)
{
    // The name comes in as a changeable reference. It is logged by value first, so the log shows
    // what was received even if the library's body alters it.
    record("onMainPageLoadEnd", {loadSucess, isPopup, utf8(popupName)});
    HovCefView::onMainPageLoadEnd(loadSucess, isPopup, popupName);
}

void RecordingView::onCloseCurrentWindow()
{
    record("onCloseCurrentWindow", {});
    HovCefView::onCloseCurrentWindow();
}

void RecordingView::onReconnect()
{
    record("onReconnect", {});
    HovCefView::onReconnect();
}

void RecordingView::onLoadStateChange(bool loading, bool canGoBack, bool canGoForward, bool popup,
                                      std::string& popupName)
{
    record("onLoadStateChange", {loading, canGoBack, canGoForward, popup, utf8(popupName)});
    // Runs after the logging and before the library's body. A test can therefore wait for the
    // logged call and know that the hook is then inside, or about to enter, its action.
    runLoadHookAction();
    HovCefView::onLoadStateChange(loading, canGoBack, canGoForward, popup, popupName);
}

void RecordingView::onLoadStart()
{
    record("onLoadStart", {});
    runLoadHookAction();
    HovCefView::onLoadStart();
}

void RecordingView::onLoadEnd(bool mainFrame, int httpStatusCode, bool popup, std::string& popupName)
{
    record("onLoadEnd", {mainFrame, httpStatusCode, popup, utf8(popupName)});
    runLoadHookAction();
    HovCefView::onLoadEnd(mainFrame, httpStatusCode, popup, popupName);
}

void RecordingView::onLoadError(int errorCode, const QString& errorText, const QString& failedUrl, bool popup,
                                std::string& popupName)
{
    record("onLoadError", {errorCode, errorText, failedUrl, popup, utf8(popupName)});
    runLoadHookAction();
    HovCefView::onLoadError(errorCode, errorText, failedUrl, popup, popupName);
}

void RecordingView::openPopupWindow(const HWND browserWindow)
{
    // The handle is stored as a number, as QVariant has no type of its own for it; tests compare
    // it as quintptr.
    record("openPopupWindow", {QVariant::fromValue(reinterpret_cast<quintptr>(browserWindow))});
    HovCefView::openPopupWindow(browserWindow);
}

} // namespace hovtest
