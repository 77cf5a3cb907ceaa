#pragma once

#include "wexlib_export.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One line as Logger received it; LogA's module and text are converted from
// UTF-8.
struct LogLine {
    int level;
    std::wstring module;
    std::wstring text;
};

// Records every log line of the process, from any thread, while it is alive.
// Several captures may be alive at once; each sees every line.
class WEXLIB_EXPORT LoggerCapture {
public:
    LoggerCapture();
    ~LoggerCapture();
    LoggerCapture(const LoggerCapture&) = delete;
    LoggerCapture& operator=(const LoggerCapture&) = delete;

    std::vector<LogLine> lines() const;
    void clear();
    // Exact match of module and text.
    bool contains(const std::wstring& module, const std::wstring& text) const;
    int count(const std::wstring& module, const std::wstring& text) const;
    // Waits until the predicate holds for the lines recorded so far or the time
    // runs out; returns whether it held. The predicate runs under the capture's
    // lock: it must not log.
    bool waitUntil(const std::function<bool(const std::vector<LogLine>&)>& predicate,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForLine(const std::wstring& module, const std::wstring& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Called by the logger for every line.
    void record(const LogLine& line);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<LogLine> m_lines;
};
