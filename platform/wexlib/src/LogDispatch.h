#pragma once

#include "LoggerCapture.h"

#include <boost/filesystem/path.hpp>
#include <mutex>
#include <string>
#include <vector>

// The logger's process-wide state: where lines are written and which captures
// are alive. One mutex guards the output settings and the file; another the
// list of captures (taken before a capture's own lock, never the other way).
class LogDispatch {
public:
    static LogDispatch& instance();

    void emit(int level, std::wstring module, std::wstring text);

    void configure(const boost::filesystem::path& folder, bool toStderr);
    void configureFromEnvironment();
    boost::filesystem::path currentFile();

    void addCapture(LoggerCapture* capture);
    void removeCapture(LoggerCapture* capture);

private:
    LogDispatch() = default;
    void configureLocked(const boost::filesystem::path& folder, bool toStderr);
    void closeLocked();

    std::mutex m_outputMutex;
    bool m_configured = false;
    bool m_toStderr = false;
    boost::filesystem::path m_file;
    int m_fd = -1;

    std::mutex m_captureMutex;
    std::vector<LoggerCapture*> m_captures;
};
