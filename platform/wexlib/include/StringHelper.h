#pragma once

#include "wexlib_export.h"

#include <string>

// Conversion between UTF-8 and wide text (UTF-32 here, UTF-16 on Windows).
// Well-formed text round-trips unchanged; every ill-formed sequence (a maximal
// invalid subpart of UTF-8, a lone surrogate, a value above U+10FFFF) becomes
// U+FFFD.
class WEXLIB_EXPORT StringHelper {
public:
    static std::wstring UTF8toW(const std::string& text);
    static std::string WtoUTF8(const std::wstring& text);
};
