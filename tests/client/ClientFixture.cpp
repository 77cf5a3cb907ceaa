/*
 * Lets a test run code on CEF's UI thread and wait for the result, and keeps the router's answers
 * as text behind a mutex, so that they can be read while other threads still add to them.
 */
#include "ClientFixture.h"

#include "support/FunctionTask.h"
#include "support/HostApp.h"

#include <atomic>
#include <memory>

namespace clienttest {

bool runOnUi(const std::function<void()>& fn, int timeoutMs)
{
    // The task shares ownership of the flag because it may still run, and set it, after a
    // timed-out wait has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    if (!CefPostTask(TID_UI, new hovtest::FunctionTask([fn, done] {
            fn();
            done->store(true);
        })))
        return false;
    return hovtest::waitUntil([done] { return done->load(); }, timeoutMs);
}

void RecordingCallback::Success(const CefString& response)
{
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back("success:" + response.ToString());
}

void RecordingCallback::Failure(int error_code, const CefString& error_message)
{
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back("failure:" + std::to_string(error_code) + ":" + error_message.ToString());
}

int RecordingCallback::answers() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(entries.size());
}

std::vector<std::string> RecordingCallback::log() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries;
}

} // namespace clienttest
