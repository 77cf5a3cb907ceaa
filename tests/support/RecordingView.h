#pragma once

#include "HovCefView.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hovtest {

// One call of a hook or slot as the view received it.
struct HookCall {
    std::string name;      // the hook's name, e.g. "onLoadEnd"
    QVariantList args;     // its arguments (std::wstring and std::string as QString, HWND as quintptr)
    bool onGuiThread;      // whether it ran on the application's thread
};

// A host application's view: records every hook and slot call (from any
// thread), then runs the library's default body. Queries are kept (see
// queries()) unless an answer functor is set.
class RecordingView : public HovCefView {
    Q_OBJECT

public:
    explicit RecordingView(const QString& url, QWidget* parent = nullptr);
    ~RecordingView() override;

    std::vector<HookCall> calls() const;
    std::vector<HookCall> calls(const std::string& name) const;
    int count(const std::string& name) const;
    void clearCalls();
    // Pumps Qt's event loop until `name` was called at least `times` times.
    bool waitFor(const std::string& name, int times = 1, int timeoutMs = 10000) const;

    // Answers each query as it arrives (GUI thread); unset: the query is kept.
    void setQueryAnswer(std::function<void(HovQueryRequest)> answer);
    std::vector<HovQueryRequest> queries() const;

    // Runs inside each direct load hook before it returns (CEF's UI thread).
    void setLoadHookAction(std::function<void()> action);

    using HovCefView::triggerEvent;

public slots:
    void onLaunchUrl(const std::wstring& url) override;

protected slots:
    void processHovUrlRequest(const QString& url) override;
    void processHovQueryRequest(HovQueryRequest reqeust) override;
    void onLaunchInternalUrl(const std::wstring& url) override;
    void onAddressChange(const std::wstring& address, bool isPopup, bool redirect) override;
    void onTitleChange(const std::wstring& title, bool isPopup) override;
    void onStartVoiceChat() override;
    void onRecordStatsActionCount(const std::wstring& category, const std::wstring& action,
                                  uint32_t index) override;
    void onRecordStatsActionIntString(const std::wstring& category, const std::wstring& action, uint32_t index,
                                      int value, const std::wstring& str) override;
    void onExternalPageLoadEnd(bool loadSucess) override;
    void onMainPageLoadEnd(bool loadSucess, bool isPopup, std::string& popupName) override;
    void onCloseCurrentWindow() override;
    void onReconnect() override;

public:
    void onLoadStateChange(bool loading, bool canGoBack, bool canGoForward, bool popup,
                           std::string& popupName) override;
    void onLoadStart() override;
    void onLoadEnd(bool mainFrame, int httpStatusCode, bool popup, std::string& popupName) override;
    void onLoadError(int errorCode, const QString& errorText, const QString& failedUrl, bool popup,
                     std::string& popupName) override;
    void openPopupWindow(const HWND browserWindow) override;

private:
    void record(const char* name, QVariantList args);
    void runLoadHookAction();

    mutable std::mutex mutex;
    std::vector<HookCall> log;
    std::vector<HovQueryRequest> pendingQueries;
    std::function<void(HovQueryRequest)> queryAnswer;
    std::function<void()> loadHookAction;
    std::thread::id guiThread;
};

} // namespace hovtest
