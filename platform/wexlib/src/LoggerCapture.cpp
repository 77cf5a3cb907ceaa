/*
 * Collects the log entries emitted while the object lives, and lets callers query them or wait for
 * them. The constructor registers the object's address with LogDispatch, which calls record on the
 * logging thread until the destructor unregisters it. m_mutex guards the lines between those
 * threads.
 */
#include "LoggerCapture.h"

#include "LogDispatch.h"

#include <algorithm>

LoggerCapture::LoggerCapture()
{
    LogDispatch::instance().addCapture(this);
}

LoggerCapture::~LoggerCapture()
{
    LogDispatch::instance().removeCapture(this);
}

std::vector<LogLine> LoggerCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void LoggerCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

bool LoggerCapture::contains(const std::wstring& module, const std::wstring& text) const
{
    // count takes m_mutex itself, so it must not be held here.
    return count(module, text) > 0;
}

int LoggerCapture::count(const std::wstring& module, const std::wstring& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.module == module && line.text == text;
    }));
}

bool LoggerCapture::waitUntil(const std::function<bool(const std::vector<LogLine>&)>& predicate,
                              std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is tested before waiting, so earlier lines count, and once more at the
    // timeout. It runs with m_mutex held and must not call this capture's own locking methods.
    return m_changed.wait_for(lock, timeout, [&] { return predicate(m_lines); });
}

bool LoggerCapture::waitForLine(const std::wstring& module, const std::wstring& text,
                                std::chrono::milliseconds timeout) const
{
    return waitUntil(
        [&](const std::vector<LogLine>& lines) {
            return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
                return line.module == module && line.text == text;
            });
        },
        timeout);
}

void LoggerCapture::record(const LogLine& line)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    // Notified after unlocking, so a woken waiter can take the mutex at once.
    m_changed.notify_all();
}
