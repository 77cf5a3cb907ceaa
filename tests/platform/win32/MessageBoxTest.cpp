/*
 * Checks who answers MessageBoxW: an observer, which is handed the owner, text, caption and type
 * and whose return value becomes the call's result, or, with no observer set and
 * HOVWIN32_MESSAGEBOX at "auto", the default button that the type flags select.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "hovwin32_testing.h"

namespace {

TEST(MessageBoxW, ObserverSeesTheBoxAndAnswersIt)
{
    // These start values differ from what the call passes, so the checks below hold only if the
    // observer ran.
    HWND seenOwner = reinterpret_cast<HWND>(0x1);
    std::wstring seenText, seenCaption;
    UINT seenType = 0xFFFF;
    hovwin32::setMessageBoxObserver([&](HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
        seenOwner = owner;
        seenText = text;
        seenCaption = caption;
        seenType = type;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Kestro could not load x.dll", L"ERROR", MB_OK | MB_ICONERROR), IDCANCEL);
    // The observer holds references to this test's locals, so it is taken out before they go.
    hovwin32::setMessageBoxObserver(nullptr);
    EXPECT_EQ(seenOwner, nullptr);
    EXPECT_EQ(seenText, L"Kestro could not load x.dll");
    EXPECT_EQ(seenCaption, L"ERROR");
    EXPECT_EQ(seenType, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST(MessageBoxW, WithNobodyToAskTheDefaultButtonAnswers)
{
    setenv("HOVWIN32_MESSAGEBOX", "auto", 1);
    EXPECT_EQ(MessageBoxW(nullptr, L"text", L"ERROR", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"text", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_RETRYCANCEL | MB_DEFBUTTON4), IDRETRY); // no 4th button
}

} // namespace
