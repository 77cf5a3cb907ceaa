/*
 * Formats printf-style arguments and passes the result as wide text to LogDispatch::emit. LogW
 * follows the Windows meaning of a wide format, while LogA uses vsnprintf and treats module and
 * text as UTF-8. A null format or module is replaced, not dereferenced.
 */
#include "Logger.h"

#include "LogDispatch.h"
#include "StringHelper.h"
#include "hovwin32_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void Logger::LogW(int level, const wchar_t* module, const wchar_t* format, ...)
{
    std::wstring text;
    if (format) {
        va_list args;
        va_start(args, format);
        text = hovwin32::vformatWide(format, args);
        va_end(args);
    } else {
        text = L"(null format)";
    }
    LogDispatch::instance().emit(level, module ? module : L"", std::move(text));
}

void Logger::LogA(int level, const char* module, const char* format, ...)
{
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list again;
        // The first vsnprintf uses up args, so the second pass needs a copy made beforehand.
        va_copy(again, args);
        char small[512];
        const int needed = vsnprintf(small, sizeof small, format, args);
        // needed leaves out the terminator: 511 characters still fit the small buffer, 512 take
        // the second pass with 513 bytes.
        if (needed < 0) {
            text = "(bad format)";
        } else if (static_cast<size_t>(needed) < sizeof small) {
            text.assign(small, static_cast<size_t>(needed));
        } else {
            std::vector<char> big(static_cast<size_t>(needed) + 1);
            vsnprintf(big.data(), big.size(), format, again);
            text.assign(big.data(), static_cast<size_t>(needed));
        }
        va_end(again);
        va_end(args);
    } else {
        text = "(null format)";
    }
    LogDispatch::instance().emit(level, StringHelper::UTF8toW(module ? module : ""),
                                 StringHelper::UTF8toW(text));
}
