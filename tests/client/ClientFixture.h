#pragma once

#include "include/cef_task.h"
#include "include/wrapper/cef_message_router.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace clienttest {

// Runs fn on CEF's UI thread and returns once it has run, pumping Qt's event
// loop meanwhile. False when the task could not be posted or did not run in time.
bool runOnUi(const std::function<void()>& fn, int timeoutMs = 10000);

// A router callback that records the answers it gets, from any thread.
class RecordingCallback : public CefMessageRouterBrowserSide::Callback {
public:
    void Success(const CefString& response) override;
    void Failure(int error_code, const CefString& error_message) override;

    int answers() const;
    std::vector<std::string> log() const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> entries;
    IMPLEMENT_REFCOUNTING(RecordingCallback);
};

} // namespace clienttest
