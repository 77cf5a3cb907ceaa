#pragma once
// Conversions between window handles and X11 window ids. An HWND holds the
// X11 window id in its pointer value, as QWindow::winId() gives it, so a
// plain cast works too; these helpers name the intent.

#include <cstdint>

#include <windows.h>

namespace hovwin32 {

inline HWND toHwnd(std::uint32_t xWindow)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(xWindow));
}

inline std::uint32_t toXWindow(HWND hwnd)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd));
}

} // namespace hovwin32
