/*
 * Checks the error side of the Windows calls: the message texts FormatMessageW gives, who may free
 * a buffer with LocalFree, and the code GetLastError reports after a failure. The last error and
 * the loader's text belong to the thread that failed, which is shown by threads failing side by
 * side and by a fresh one that failed nothing. Window calls made without a display must fail
 * through the same last error.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// With the allocate flag the function makes the buffer itself and stores its address through the
// buffer argument. Callers therefore pass the address of an LPWSTR cast to LPWSTR, and give the
// text back with LocalFree.
constexpr DWORD kAllocateFromSystem =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;

TEST(FormatMessageW, UnknownCodeGivesZeroAndNoBuffer)
{
    // Starts non-null, so the null check below shows that the failed call cleared it.
    LPWSTR buffer = reinterpret_cast<LPWSTR>(0x1);
    EXPECT_EQ(FormatMessageW(kAllocateFromSystem, nullptr, 0x7654321, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr),
              0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(FormatMessageW, CallerBufferMustHoldTheText)
{
    // The text is 27 characters plus "\r\n", 29 in all, and needs a 30th place for the terminator:
    // 8 is too few, 128 is enough. The returned count, 29, leaves the terminator out.
    wchar_t small[8];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_PARAMETER, 0, small, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    wchar_t large[128];
    const std::wstring expected = L"The parameter is incorrect.\r\n";
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_PARAMETER, 0, large, 128, nullptr),
              expected.size());
    EXPECT_EQ(std::wstring(large), expected);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_PARAMETER, 0, nullptr, 128, nullptr), 0u);
}

TEST(LocalMemory, ForeignPointerIsNotFreed)
{
    // LocalFree returns null when it has freed the memory, or was given null, and returns the
    // pointer itself when it refuses.
    int notOurs = 0;
    EXPECT_EQ(LocalFree(&notOurs), &notOurs);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalFree(nullptr), nullptr);
    HLOCAL memory = LocalAlloc(LPTR, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(LocalFree(memory), nullptr);
    EXPECT_EQ(LocalFree(memory), memory); // a second free is refused
}

// Each thread's failure keeps its own code and text; a thread that failed
// nothing gets Windows' text for the code.
TEST(LastError, ErrorsAndLoaderTextsArePerThread)
{
    constexpr int kThreads = 8;
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &faults] {
            const std::wstring name = L"hovwin32-missing-" + std::to_wstring(t) + L".dll";
            for (int round = 0; round < 20; ++round) {
                // Each thread sets a code of its own, 1000 to 1007, so one leaking over from
                // another thread would differ.
                SetLastError(1000 + t);
                if (GetLastError() != static_cast<DWORD>(1000 + t))
                    ++faults;
                if (LoadLibraryW(name.c_str()) != nullptr || GetLastError() != ERROR_MOD_NOT_FOUND)
                    ++faults;
                LPWSTR buffer = nullptr;
                FormatMessageW(kAllocateFromSystem, nullptr, ERROR_MOD_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&buffer),
                               0, nullptr);
                // The text must name this thread's own module, such as hovwin32-missing-3.dll for
                // thread 3, though all eight fail with the same code.
                if (!buffer || std::wstring(buffer).find(name) == std::wstring::npos)
                    ++faults;
                LocalFree(buffer);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);

    std::thread([] {
        LPWSTR buffer = nullptr;
        FormatMessageW(kAllocateFromSystem, nullptr, ERROR_MOD_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&buffer), 0,
                       nullptr);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::wstring(buffer), L"The specified module could not be found.\r\n");
        LocalFree(buffer);
    }).join();
}

// Without an X server the window calls fail cleanly.
TEST(NoDisplay, WindowCallsFailWithALastError)
{
    // Must come before the window calls, which are to find no display to connect to.
    unsetenv("DISPLAY");
    const HWND someWindow = reinterpret_cast<HWND>(0x200001);
    // Cleared before each lookup, so the code read afterwards can only come from that call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetParent(someWindow), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(MoveWindow(someWindow, 0, 0, 10, 10, TRUE));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, L"CefBrowserWindow", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

} // namespace
