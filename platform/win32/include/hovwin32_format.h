#pragma once
// Printf-style wide formatting with the meaning Windows gives the format.
//
// In a wide format, Windows reads "%s" and "%c" as wide and "%S"/"%C" as
// narrow, while glibc reads "%s"/"%c" as narrow. These helpers let the
// stand-ins (swprintf_s, the logger) keep Windows' meaning on glibc.

#include <cstdarg>
#include <string>

#include "hovwin32_export.h"

namespace hovwin32 {

// Rewrites a Windows-meaning wide format into the glibc form of the same
// meaning: %s -> %ls, %c -> %lc, %S/%hs -> %s, %C/%hc -> %c, %ws -> %ls,
// %I64d -> %lld, %I32d -> %d, %Id -> %zd; %% is kept; a dangling '%' at the
// end and %n (which would write to memory) are printed literally. A null
// format gives an empty string.
HOVWIN32_EXPORT std::wstring translateWideFormat(const wchar_t* format);

// Formats a Windows-meaning wide format with its arguments (translated with
// translateWideFormat). The output is unbounded. A null format or an output
// error (e.g. a narrow %S argument that is not valid in the current locale)
// gives an empty string. `args` is only read through a copy.
HOVWIN32_EXPORT std::wstring vformatWide(const wchar_t* format, va_list args);

} // namespace hovwin32
