#pragma once
// The calling thread's last error, and the loader's text for the last module
// load that failed on this thread (FormatMessageW gives it for that code).

#include <string>

#include <windows.h>

namespace hovwin32 {

class LastError
{
public:
    static DWORD get();
    static void set(DWORD code);

    // Sets the last error to `code` and remembers `text` for it on this thread.
    static void setWithLoaderText(DWORD code, const std::wstring& text);
    // The text remembered for `code` on this thread, if the last loader
    // failure here had that code.
    static bool loaderText(DWORD code, std::wstring* text);
};

} // namespace hovwin32
