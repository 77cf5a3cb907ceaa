/*
 * Converts by decoding one code point at a time and appending it in the other encoding. Bad input
 * never stops a conversion: the affected part becomes kReplacement and decoding resumes right
 * after it. The width of wchar_t picks the UTF-16 or UTF-32 branches at compile time.
 */
#include "StringHelper.h"

#include <cstdint>
#include <type_traits>

// Hand-rolled rather than through Qt: Qt turns lone surrogates into '?', and the
// utility library must not pull Qt into every process that logs.

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void appendWide(std::wstring& out, char32_t c)
{
    if constexpr (sizeof(wchar_t) >= 4) {
        out.push_back(static_cast<wchar_t>(c));
    } else {
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give 0xD83D, the lower ten 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
}

// Expects a valid code point, which WtoUTF8 ensures beforehand. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::wstring StringHelper::UTF8toW(const std::string& text)
{
    std::wstring out;
    // Enough for any input, as no byte yields more than one wide unit.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // Ranges of the well-formed byte sequences (Unicode table 3-7); a
        // sequence that breaks off is replaced as one maximal subpart.
        int trail;
        char32_t code;
        // Bounds for the next trail byte. Some leads narrow them for the first one: E0 and F0 to
        // refuse overlong forms, ED to refuse surrogates, F4 to refuse values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Stray trail bytes, C0, C1 and F5 to FF cannot start a sequence; each is replaced
            // singly.
            appendWide(out, kReplacement);
            ++i;
            continue;
        }
        ++i;
        bool complete = true;
        for (int k = 0; k < trail; ++k) {
            if (i >= n) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i]);
            // The offending byte is not consumed but examined again as a lead: E2 82 41 gives
            // U+FFFD and then "A".
            if (byte < low || byte > high) {
                complete = false;
                break;
            }
            // Only the first trail byte has special bounds; later ones use the full range.
            low = 0x80;
            high = 0xBF;
            // For C3 A9, code starts as 3 and becomes 0xC0 | 0x29 = 0xE9.
            code = (code << 6) | (byte & 0x3F);
            ++i;
        }
        appendWide(out, complete ? code : kReplacement);
    }
    return out;
}

std::string StringHelper::WtoUTF8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Going through the unsigned type keeps a signed wchar_t from being sign-extended.
        char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if constexpr (sizeof(wchar_t) < 4) {
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const char32_t next = static_cast<char16_t>(text[i + 1]);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    // Joins a pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
                    // step of i skips the second half.
                    c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                    ++i;
                }
            }
        }
        // A surrogate still present here had no partner, or wchar_t is 32 bits wide, where pairs
        // are not joined and each half is replaced.
        if (c > 0x10FFFF || isSurrogate(c))
            c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}
