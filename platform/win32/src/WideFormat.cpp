/*
 * Turns Windows-style wide printf formats into glibc's dialect and formats with them, so that
 * strings and integer sizes keep the meaning they have on Windows. translateWideFormat walks the
 * format once, splits each conversion into its parts and rewrites the length and letter where the
 * two dialects differ. vformatWide and swprintf_s both hand its result to vswprintf; the first
 * grows its output as needed, while the second must fit the caller's buffer.
 */
#include "hovwin32_format.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include <windows.h>

namespace hovwin32 {

namespace {

bool isFlag(wchar_t c)
{
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0' || c == L'\'';
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isIntegerConversion(wchar_t c)
{
    return c == L'd' || c == L'i' || c == L'o' || c == L'u' || c == L'x' || c == L'X';
}

bool isFloatConversion(wchar_t c)
{
    return c == L'e' || c == L'E' || c == L'f' || c == L'F' || c == L'g' || c == L'G' || c == L'a' || c == L'A';
}

// Copies "n$" (an argument position) or a run of digits or "*[n$]" at `p`.
const wchar_t* copyNumberOrStar(const wchar_t* p, std::wstring& out)
{
    if (*p == L'*') {
        out += *p++;
        const wchar_t* q = p;
        while (isDigit(*q))
            ++q;
        // Digits after the star belong to it only when a '$' follows, as in "*2$"; otherwise p
        // stays just behind the star.
        if (q != p && *q == L'$') {
            out.append(p, q + 1);
            p = q + 1;
        }
        return p;
    }
    while (isDigit(*p))
        out += *p++;
    return p;
}

} // namespace

std::wstring translateWideFormat(const wchar_t* format)
{
    std::wstring out;
    if (!format)
        return out;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        if (p[1] == L'%') {
            out += L"%%";
            p += 2;
            continue;
        }
        const wchar_t* specStart = p + 1;
        const wchar_t* q = specStart;
        std::wstring head; // everything between '%' and the length modifier

        // Argument position "n$".
        const wchar_t* digits = q;
        while (isDigit(*digits))
            ++digits;
        // Without a '$' the digits are not a position, and q stays put so they are read again as
        // flags and width: in "%05d" the 0 is a flag and the 5 a width.
        if (digits != q && *digits == L'$') {
            head.append(q, digits + 1);
            q = digits + 1;
        }
        while (isFlag(*q))
            head += *q++;
        q = copyNumberOrStar(q, head);
        if (*q == L'.') {
            head += *q++;
            q = copyNumberOrStar(q, head);
        }

        // Length modifier, Windows' own ones included.
        std::wstring length;
        if (q[0] == L'I' && q[1] == L'6' && q[2] == L'4') {
            length = L"I64";
            q += 3;
        } else if (q[0] == L'I' && q[1] == L'3' && q[2] == L'2') {
            length = L"I32";
            q += 3;
        } else if (q[0] == L'I') {
            length = L"I";
            q += 1;
        } else if ((q[0] == L'h' && q[1] == L'h') || (q[0] == L'l' && q[1] == L'l')) {
            length.assign(q, 2);
            q += 2;
        } else if (*q == L'h' || *q == L'l' || *q == L'L' || *q == L'q' || *q == L'j' || *q == L'z' || *q == L't'
                   || *q == L'w') {
            length.assign(q, 1);
            q += 1;
        }

        const wchar_t conversion = *q;
        std::wstring converted;
        bool known = true;
        // In glibc a plain %s is narrow even in wide functions, so "%s" becomes "%ls" and "%hs"
        // becomes "%s".
        if (conversion == L's' || conversion == L'c') {
            // Wide unless 'h' asks for narrow.
            converted = (length == L"h" ? L"" : L"l");
            converted += conversion;
        } else if (conversion == L'S' || conversion == L'C') {
            // Narrow unless 'l' or 'w' asks for wide.
            converted = (length == L"l" || length == L"w") ? L"l" : L"";
            // The capital letters are the opposite width: "%S" becomes "%s" and "%lS" becomes
            // "%ls".
            converted += static_cast<wchar_t>(conversion == L'S' ? L's' : L'c');
        } else if (isIntegerConversion(conversion)) {
            // For example "%I64d" becomes "%lld", "%Iu" becomes "%zu" and "%I32x" becomes "%x".
            // Lengths glibc shares pass through unchanged.
            if (length == L"I64")
                converted = L"ll";
            else if (length == L"I")
                converted = L"z";
            else if (length == L"I32" || length == L"w")
                converted = L"";
            else
                converted = length;
            converted += conversion;
        } else if (isFloatConversion(conversion) || conversion == L'p') {
            converted = (length == L"L" || length == L"l") ? length : L"";
            converted += conversion;
        } else {
            // %n (writes through a pointer), a conversion glibc does not share,
            // or a '%' left dangling at the end: printed as written.
            known = false;
        }

        if (known) {
            out += L'%';
            out += head;
            out += converted;
            p = q + 1;
        } else {
            // At the end of the format q is on the terminator, which must not be stepped over or
            // the outer loop would read past the string. "%n" comes out as "%%n" and a final "%"
            // as "%%"; neither consumes an argument.
            const wchar_t* end = conversion ? q + 1 : q;
            out += L"%%";
            out.append(specStart, end);
            p = end;
        }
    }
    return out;
}

std::wstring vformatWide(const wchar_t* format, va_list args)
{
    if (!format)
        return std::wstring();
    const std::wstring translated = translateWideFormat(format);

    wchar_t small[512];
    // Formatting uses up a va_list, so each pass works on its own copy and `args` stays fresh for
    // the second one.
    va_list copy;
    va_copy(copy, args);
    // Unlike vsnprintf, vswprintf returns a negative value when the text does not fit and does not
    // tell the needed length.
    const int n = std::vswprintf(small, sizeof small / sizeof small[0], translated.c_str(), copy);
    va_end(copy);
    if (n >= 0)
        return std::wstring(small, static_cast<size_t>(n));

    // Too long for the small buffer, or an output error: a growing stream
    // tells the two apart.
    wchar_t* grown = nullptr;
    size_t grownLength = 0;
    FILE* stream = open_wmemstream(&grown, &grownLength);
    if (!stream)
        return std::wstring();
    va_copy(copy, args);
    const int written = std::vfwprintf(stream, translated.c_str(), copy);
    va_end(copy);
    // Closing flushes the stream and settles `grown` and `grownLength`, so both are read only
    // afterwards. The buffer is then ours to free.
    std::fclose(stream);
    std::wstring result;
    if (written >= 0 && grown)
        result.assign(grown, grownLength);
    std::free(grown);
    return result;
}

} // namespace hovwin32

// `size` counts wide characters including the terminator, so a size of 4 holds at most 3
// characters.
extern "C" int swprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, ...)
{
    if (!buffer || size == 0)
        return -1;
    if (!format) {
        buffer[0] = L'\0';
        return -1;
    }
    const std::wstring translated = hovwin32::translateWideFormat(format);
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer, size, translated.c_str(), args);
    va_end(args);
    // Text that does not fit is not returned cut short: the buffer becomes an empty string and the
    // result is -1.
    if (n < 0) {
        buffer[0] = L'\0';
        return -1;
    }
    return n;
}
