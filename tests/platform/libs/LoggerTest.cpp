/*
 * Drives the logger through its wide and narrow entry points and compares what reaches an
 * in-memory capture, the hov.log file and stderr. A LoggerCapture sees just the lines logged while
 * it exists, so each test makes one before it logs. The output target is shared by the whole
 * process: tests that point it at a temporary folder configure it again at the end, so later lines
 * do not go to a deleted folder.
 */
#include "LogOutput.h"
#include "Logger.h"
#include "LoggerCapture.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace {

// Picks a unique path but does not create the folder; the tests read hov.log from it, so the log
// output has to make the folder itself. Whatever is there at the end is removed with the object.
class TempFolder {
public:
    TempFolder() : m_path(fs::temp_directory_path() / fs::unique_path("wexlib-%%%%-%%%%")) {}
    ~TempFolder()
    {
        boost::system::error_code error;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(m_path, error);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count.
std::vector<std::string> readLines(const fs::path& file)
{
    std::ifstream in(file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Logger, LinesFromManyThreadsArriveWholeInCaptureAndFile)
{
    TempFolder folder;
    LogOutput::configure(folder.path(), false);
    LoggerCapture capture;
    // 8 threads with 100 lines each make 800 entries, and no two texts are equal because each
    // carries its thread and line number.
    constexpr int kThreads = 8, kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Logger::LogW(1, L"HovCef", L"thread=%d line=%d", t, i);
        });
    for (auto& thread : threads)
        thread.join();

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    // A set drops duplicates: 800 texts left from 800 lines means that none was lost, repeated or
    // mixed with another.
    std::set<std::wstring> texts;
    for (const auto& line : lines) {
        EXPECT_EQ(line.level, 1);
        EXPECT_EQ(line.module, L"HovCef");
        texts.insert(line.text);
    }
    EXPECT_EQ(texts.size(), size_t(kThreads * kLines));
    EXPECT_TRUE(capture.contains(L"HovCef", L"thread=7 line=99"));

    ASSERT_EQ(LogOutput::currentFile(), folder.path() / "hov.log");
    const auto fileLines = readLines(LogOutput::currentFile());
    ASSERT_EQ(fileLines.size(), size_t(kThreads * kLines));
    for (const auto& line : fileLines)
        EXPECT_NE(line.find(" L1 HovCef: thread="), std::string::npos) << line;
    // Moves the output off the temporary folder before its destructor deletes it.
    LogOutput::configure({}, false);
}

TEST(Logger, WideFormatKeepsWindowsMeaningOfPercentS)
{
    LoggerCapture capture;
    void* handle = reinterpret_cast<void*>(0x2a0001);
    wchar_t pointer[64];
    // How %p looks depends on the C library, so the expected text is made with the same
    // conversion.
    std::swprintf(pointer, 64, L"%p", handle);

    // Standard wide formatting reads a narrow string for %s; here it has to read a wide one,
    // including a character beyond U+FFFF.
    Logger::LogW(3, L"HovCefViewHandler", L"popup=%s hwnd=%p n=%d", L"Grüße ☃ 𝄞", handle, -5);
    EXPECT_TRUE(capture.contains(L"HovCefViewHandler",
                                 std::wstring(L"popup=Grüße ☃ 𝄞 hwnd=") + pointer + L" n=-5"));
    EXPECT_EQ(capture.lines().at(0).level, 3);
}

TEST(Logger, NarrowLinesAreConvertedFromUtf8)
{
    LoggerCapture capture;
    // The first three escaped bytes are the UTF-8 form of the check mark. 0xFF can never occur in
    // UTF-8 and must become one U+FFFD without losing the rest of the line.
    Logger::LogA(3, "[VERIFY]", "%s@%s:%d %s", "CefManager::AddBrowserRefCount", "CefManager.cpp", 120,
                 "failed \xE2\x9C\x93 \xFF");
    EXPECT_TRUE(capture.contains(L"[VERIFY]",
                                 L"CefManager::AddBrowserRefCount@CefManager.cpp:120 failed ✓ \uFFFD"));
}

TEST(Logger, NullArgumentsAreLoggedWithoutCrashing)
{
    LoggerCapture capture;
    // A missing module or format still produces an entry, hence two lines for two calls.
    Logger::LogW(1, nullptr, nullptr);
    Logger::LogA(1, nullptr, nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(Logger, EnvironmentChoosesFileAndStderr)
{
    TempFolder folder;
    setenv("HOV_LOG_DIR", folder.path().c_str(), 1);
    setenv("HOV_LOG_STDERR", "1", 1);
    LogOutput::configureFromEnvironment();
    testing::internal::CaptureStderr();
    // The inner line end becomes a space and the last one is dropped, so the entry ends in a
    // single line end of its own.
    Logger::LogW(1, L"HovCefManager", L"first\nsecond\n");
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("HOV_LOG_DIR");
    unsetenv("HOV_LOG_STDERR");
    // With both variables gone this puts the output back to its unconfigured state; the folder
    // still exists, so the file can be read below.
    LogOutput::configureFromEnvironment();

    EXPECT_NE(err.find("HovCefManager: first second\n"), std::string::npos) << err;
    const auto lines = readLines(folder.path() / "hov.log");
    ASSERT_EQ(lines.size(), 1u); // an embedded line end does not split the entry
    EXPECT_NE(lines[0].find("HovCefManager: first second"), std::string::npos);
}

TEST(LoggerCapture, RecordsOnlyWhileAliveAndWaitsForLinesFromOtherThreads)
{
    LoggerCapture outer;
    {
        // Captures can be nested: both get the line, and the end of the inner one must not stop
        // the outer one.
        LoggerCapture inner;
        Logger::LogW(1, L"HovCef", L"both");
        EXPECT_TRUE(inner.contains(L"HovCef", L"both"));
    }
    Logger::LogW(1, L"HovCef", L"outer only");
    EXPECT_EQ(outer.count(L"HovCef", L"both"), 1);
    EXPECT_EQ(outer.count(L"HovCef", L"outer only"), 1);

    std::thread late([] { Logger::LogW(1, L"HovCef", L"late %s", L"line"); });
    // Waiting before the join lets the line arrive either before or during the wait; both must
    // succeed.
    EXPECT_TRUE(outer.waitForLine(L"HovCef", L"late line"));
    late.join();
    EXPECT_FALSE(outer.waitForLine(L"HovCef", L"never", std::chrono::milliseconds(20)));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}
