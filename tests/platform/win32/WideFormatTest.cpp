/*
 * Checks the formatting layer that lets Windows-style wide format strings run on glibc. The
 * table-driven test compares translated format strings, and the later tests compare finished text,
 * first through vformatWide and then through swprintf_s. The swprintf_s tests also fix its
 * contract for callers: the character count without the null on success, -1 on failure.
 */
#include <cstdarg>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "hovwin32_format.h"

namespace {

// In Windows' wide functions %s takes a wide string and %S a narrow one, while in glibc %s takes a
// narrow string and %ls a wide one. Passing a format through unchanged would misread the argument.
struct Translation
{
    const wchar_t* windowsFormat;
    const wchar_t* glibcFormat;
};

class TranslateWideFormat : public ::testing::TestWithParam<Translation>
{
};

TEST_P(TranslateWideFormat, KeepsWindowsMeaning)
{
    EXPECT_EQ(hovwin32::translateWideFormat(GetParam().windowsFormat), GetParam().glibcFormat);
}

// Flags, width, precision and argument positions survive: [%-10.3s] only gains an l. %I64d turns
// into %lld and %Iu into %zu. A lone % at the end is doubled, and %n becomes %%n, which prints
// "%n" instead of writing through a pointer.
INSTANTIATE_TEST_SUITE_P(Formats, TranslateWideFormat,
                         ::testing::Values(Translation{L"%s", L"%ls"}, Translation{L"%S", L"%s"},
                                           Translation{L"%hs", L"%s"}, Translation{L"%ls", L"%ls"},
                                           Translation{L"%ws", L"%ls"}, Translation{L"%lS", L"%ls"},
                                           Translation{L"%c%C", L"%lc%c"}, Translation{L"[%-10.3s]", L"[%-10.3ls]"},
                                           Translation{L"%*s", L"%*ls"}, Translation{L"%1$s %2$d", L"%1$ls %2$d"},
                                           Translation{L"%d%%s", L"%d%%s"}, Translation{L"%I64d %I32u %Iu", L"%lld %u %zu"},
                                           Translation{L"%p %5.2f %lu %#x", L"%p %5.2f %lu %#x"},
                                           Translation{L"100%", L"100%%"}, Translation{L"%n", L"%%n"},
                                           Translation{L"plain", L"plain"}),
                         [](const ::testing::TestParamInfo<Translation>& info) {
                             // Test names may not contain characters such as %, so the index names
                             // the cases, from Case0 to Case15.
                             return "Case" + std::to_string(info.index);
                         });

// Turns a variable argument list into the va_list that vformatWide takes. The result is stored
// first because va_end must run before the return.
std::wstring format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring result = hovwin32::vformatWide(fmt, args);
    va_end(args);
    return result;
}

TEST(WideFormat, FormatsWideAndNarrowStringsAsWindows)
{
    EXPECT_EQ(format(L"%s/%S/%d/%c", L"wide", "narrow", -7, L'w'), L"wide/narrow/-7/w");
    EXPECT_EQ(format(nullptr), L"");
}

TEST(WideFormat, OutputIsNotBoundedBySmallBuffers)
{
    // The result has 5002 characters, counting the two brackets.
    const std::wstring longText(5000, L'a');
    EXPECT_EQ(format(L"<%s>", longText.c_str()), L"<" + longText + L">");
}

TEST(SwprintfS, FormatsWindowsStyleAndCountsCharacters)
{
    wchar_t buffer[64];
    EXPECT_EQ(swprintf_s(buffer, 64, L"%s=%d", L"wide", 42), 7);
    EXPECT_STREQ(buffer, L"wide=42");

    int local = 0;
    wchar_t expected[64];
    // The address differs from run to run, so the C library supplies the expected text.
    std::swprintf(expected, 64, L"%p", static_cast<void*>(&local));
    ASSERT_GT(swprintf_s(buffer, L"%p", static_cast<void*>(&local)), 0); // the array form
    EXPECT_STREQ(buffer, expected);
}

TEST(SwprintfS, OverflowGivesMinusOneAndAnEmptyString)
{
    wchar_t buffer[8];
    // Filled with x, so a null at index 0 can only come from the call.
    std::wmemset(buffer, L'x', 8);
    EXPECT_EQ(swprintf_s(buffer, 8, L"%s", L"longer than eight"), -1);
    EXPECT_EQ(buffer[0], L'\0');

    // Seven characters and the null use all eight places.
    EXPECT_EQ(swprintf_s(buffer, 8, L"%s", L"seven!!"), 7); // exactly fits with its null
    EXPECT_STREQ(buffer, L"seven!!");

    EXPECT_EQ(swprintf_s(buffer, 8, nullptr), -1);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(swprintf_s(nullptr, 8, L"x"), -1);
}

TEST(SwprintfS, ComposesTheModuleLoadErrorText)
{
    // The string keeps its size of 256 after the call, so the comparison goes through c_str(),
    // which ends at the first null.
    std::wstring text(256, L'\0');
    ASSERT_GT(swprintf_s(&text[0], 256, L"Kestro could not load %s (Error code: %d).\nPlease try again later",
                         L"hovutils.dll", 126),
              0);
    EXPECT_STREQ(text.c_str(), L"Kestro could not load hovutils.dll (Error code: 126).\nPlease try again later");
}

} // namespace
