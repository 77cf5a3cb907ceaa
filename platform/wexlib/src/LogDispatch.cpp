/*
 * Turns each log call into one line of UTF-8 text, writes it to an append-mode file, to stderr or
 * to both, then hands the unformatted entry to the registered captures. Settings are read lazily:
 * unless configure ran first, the first emit takes them from the environment, and
 * configureFromEnvironment only resets that state. The functions ending in Locked expect the
 * caller to hold m_outputMutex. emit releases that mutex before it takes m_captureMutex, so a slow
 * write does not block captures from being added or removed.
 */
#include "LogDispatch.h"

#include "StringHelper.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

std::string timeStamp()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    tm local {};
    localtime_r(&now.tv_sec, &local);
    char buffer[64];
    const size_t used = strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    // Continues at the terminator strftime left; 123456 microseconds become ".123".
    snprintf(buffer + used, sizeof buffer - used, ".%03ld", static_cast<long>(now.tv_usec / 1000));
    return buffer;
}

void writeAll(int fd, const std::string& data)
{
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same piece is tried again.
            if (errno == EINTR)
                continue;
            return; // a log line that cannot be written is dropped
        }
        // write may accept only part of the data; the loop goes on with the rest.
        p += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace

LogDispatch& LogDispatch::instance()
{
    // Never destroyed: threads may still log while the process exits.
    static LogDispatch* dispatch = new LogDispatch;
    return *dispatch;
}

void LogDispatch::emit(int level, std::wstring module, std::wstring text)
{
    // Embedded line ends would split one entry into several lines of the file.
    std::string line = timeStamp();
    char head[64];
    snprintf(head, sizeof head, " [%ld] L%d ", static_cast<long>(syscall(SYS_gettid)), level);
    line += head;
    line += StringHelper::WtoUTF8(module);
    line += ": ";
    std::string body = StringHelper::WtoUTF8(text);
    // Trailing line ends are dropped, inner ones become one space each: "a\r\nb\n" is written as
    // "a", two spaces, "b". Captures still get the text unaltered.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    std::replace(body.begin(), body.end(), '\n', ' ');
    std::replace(body.begin(), body.end(), '\r', ' ');
    line += body;
    line += '\n';

    {
        std::lock_guard<std::mutex> lock(m_outputMutex);
        // Checked under the lock, so only one thread opens the file. It has to be configureLocked:
        // configure would lock the non-recursive m_outputMutex a second time.
        if (!m_configured)
            configureLocked(
                [] {
                    const char* dir = std::getenv("HOV_LOG_DIR");
                    return boost::filesystem::path(dir ? dir : "");
                }(),
                [] {
                    const char* flag = std::getenv("HOV_LOG_STDERR");
                    return flag && std::string(flag) == "1";
                }());
        // One write per line: with O_APPEND, lines of several processes sharing
        // the file do not interleave.
        if (m_fd >= 0)
            writeAll(m_fd, line);
        if (m_toStderr)
            writeAll(STDERR_FILENO, line);
    }

    std::lock_guard<std::mutex> lock(m_captureMutex);
    // The strings are moved only here, after their last use above. record runs with m_captureMutex
    // held, so removeCapture, and with it a capture's destructor, waits until the delivery is
    // over.
    if (!m_captures.empty()) {
        const LogLine entry { level, std::move(module), std::move(text) };
        for (LoggerCapture* capture : m_captures)
            capture->record(entry);
    }
}

void LogDispatch::configure(const boost::filesystem::path& folder, bool toStderr)
{
    std::lock_guard<std::mutex> lock(m_outputMutex);
    configureLocked(folder, toStderr);
}

void LogDispatch::configureFromEnvironment()
{
    std::lock_guard<std::mutex> lock(m_outputMutex);
    closeLocked();
    // Until that next line currentFile gives an empty path, as the descriptor is already closed.
    m_configured = false; // read again with the next line
}

boost::filesystem::path LogDispatch::currentFile()
{
    std::lock_guard<std::mutex> lock(m_outputMutex);
    return m_fd >= 0 ? m_file : boost::filesystem::path();
}

void LogDispatch::configureLocked(const boost::filesystem::path& folder, bool toStderr)
{
    // Closing first keeps a repeated configuration from leaking the earlier descriptor.
    closeLocked();
    // Set before the open is tried, so a folder that fails is reported once and not retried for
    // every line.
    m_configured = true;
    m_toStderr = toStderr;
    if (folder.empty())
        return;
    boost::system::error_code error;
    // The error is not examined; if the folder is missing, the open below fails and reports it.
    boost::filesystem::create_directories(folder, error);
    m_file = folder / "hov.log";
    m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        const std::string message = "wexlib: cannot open log file " + m_file.string() + "\n";
        writeAll(STDERR_FILENO, message);
        m_file.clear();
    }
}

void LogDispatch::closeLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_file.clear();
}

void LogDispatch::addCapture(LoggerCapture* capture)
{
    std::lock_guard<std::mutex> lock(m_captureMutex);
    m_captures.push_back(capture);
}

void LogDispatch::removeCapture(LoggerCapture* capture)
{
    std::lock_guard<std::mutex> lock(m_captureMutex);
    m_captures.erase(std::remove(m_captures.begin(), m_captures.end(), capture), m_captures.end());
}
