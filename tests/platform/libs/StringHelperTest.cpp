/*
 * Checks the conversions between UTF-8 and wide strings. Well-formed text must survive both
 * directions unchanged, and ill-formed input must turn into U+FFFD in a fixed number of places
 * instead of failing or being dropped. The expected values take one wchar_t per code point, so
 * they need a 32-bit wchar_t.
 */
#include "StringHelper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

struct RoundTrip {
    const char* name;
    const char* utf8;
    const wchar_t* wide;
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const RoundTrip& text, std::ostream* out) { *out << text.name; }

class StringHelperRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(StringHelperRoundTrip, ConvertsBothWaysLosslessly)
{
    const std::string utf8 = GetParam().utf8;
    const std::wstring wide = GetParam().wide;
    EXPECT_EQ(StringHelper::UTF8toW(utf8), wide);
    EXPECT_EQ(StringHelper::WtoUTF8(wide), utf8);
}

// These labels also become test names unchanged, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StringHelperRoundTrip,
    testing::Values(RoundTrip { "empty", "", L"" },
                    RoundTrip { "ascii", "plain ascii", L"plain ascii" },
                    RoundTrip { "twoAndThreeBytes", "caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00E9 \u20AC" },
                    RoundTrip { "fourBytesUpToMax", "\xF0\x9D\x84\x9E \xF4\x8F\xBF\xBF", L"\U0001D11E \U0010FFFF" },
                    RoundTrip { "replacementAndBom", "\xEF\xBF\xBD\xEF\xBB\xBF", L"\uFFFD\uFEFF" }),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(StringHelper, EmbeddedNulSurvives)
{
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and hold just "a".
    const std::string utf8("a\0b", 3);
    EXPECT_EQ(StringHelper::UTF8toW(utf8), std::wstring(L"a\0b", 3));
    EXPECT_EQ(StringHelper::WtoUTF8(std::wstring(L"a\0b", 3)), utf8);
}

struct Invalid {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

void PrintTo(const Invalid& text, std::ostream* out) { *out << text.name; }

class StringHelperInvalidUtf8 : public testing::TestWithParam<Invalid> {};

TEST_P(StringHelperInvalidUtf8, EachMaximalBadSubpartBecomesOneReplacement)
{
    EXPECT_EQ(StringHelper::UTF8toW(GetParam().utf8), GetParam().wide) << GetParam().name;
}

// A cut-off but valid start counts once: E2 82 gives one replacement, and the full E2 82 AC after
// it is still read as the euro sign. Where the second byte is not allowed after the first, as in
// E0 80 AF, no valid start is longer than one byte, so each of the three bytes is replaced.
INSTANTIATE_TEST_SUITE_P(Sequences, StringHelperInvalidUtf8,
    testing::Values(Invalid { "lone continuation", "a\x80z", L"a\uFFFDz" },
                    Invalid { "bad lead byte", "\xFF\xFE", L"\uFFFD\uFFFD" },
                    Invalid { "overlong two bytes", "\xC0\xAF", L"\uFFFD\uFFFD" },
                    Invalid { "overlong three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD" },
                    Invalid { "encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD" },
                    Invalid { "above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD" },
                    Invalid { "truncated at end", "ok\xE2\x82", L"ok\uFFFD" },
                    Invalid { "truncated before ascii", "\xF0\x9F\x98x", L"\uFFFDx" },
                    Invalid { "truncated before lead", "\xE2\x82\xE2\x82\xAC", L"\uFFFD\u20AC" }),
    [](const testing::TestParamInfo<Invalid>& info) {
        std::string name = info.param.name;
        // GoogleTest does not accept spaces or signs in test names, so "above U+10FFFF" becomes
        // "above_U_10FFFF". The cast is needed because isalnum is undefined for negative values.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(StringHelper, IllFormedWideValuesBecomeReplacement)
{
    std::wstring wide = L"a";
    // The two surrogates stand next to each other and would form a pair in UTF-16; here they must
    // not be joined, and each is replaced separately.
    wide.push_back(static_cast<wchar_t>(0xD800)); // lone high surrogate
    wide.push_back(static_cast<wchar_t>(0xDFFF)); // lone low surrogate
    // One past the highest code point, U+10FFFF.
    wide.push_back(static_cast<wchar_t>(0x110000));
    wide.push_back(static_cast<wchar_t>(-1));
    wide += L"z";
    // Four bad values give four times EF BF BD, the UTF-8 form of U+FFFD, between the untouched
    // letters.
    EXPECT_EQ(StringHelper::WtoUTF8(wide), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}
