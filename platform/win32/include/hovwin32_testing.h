#pragma once
// Test hooks of the <windows.h> stand-in.

#include <functional>
#include <string>

#include <windows.h>

namespace hovwin32 {

// Sees every MessageBoxW call instead of a person and answers it at once
// with its return value (e.g. IDOK). Called on the thread that called
// MessageBoxW, with no lock of hovwin32 held.
using MessageBoxObserver =
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)>;

// Installs the observer for the whole process; an empty function removes it.
// Without an observer MessageBoxW prints the box to stderr and, when stdin is
// a terminal, waits for the answer there; otherwise (CI, ctest without a
// terminal, or HOVWIN32_MESSAGEBOX=auto in the environment) it answers the
// box's default button (IDOK for MB_OK) at once.
HOVWIN32_EXPORT void setMessageBoxObserver(MessageBoxObserver observer);

} // namespace hovwin32
