/*
 * Finds the factory for a "module@object" name, loading the module when the factory is not
 * registered yet, and tells the user when the load fails. FindFactory locks the registry's
 * non-recursive mutex itself, so its caller must not hold it.
 */
#include "NuvolaLookup.h"

#include <cstdio>

std::shared_ptr<Framework::Nuvola::Factory> Framework::Nuvola::FindFactory(std::wstring name)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = factories.find(name);
        if (it != factories.end())
            return it->second;
    }

    const std::wstring::size_type at = name.find(L'@');
    // A name without '@' names no module to load, so only an already registered factory can serve
    // it.
    if (at == std::wstring::npos)
        return std::shared_ptr<Factory>();
    // For "hovutils.dll@UrlHelper", at is 12 and the module name is "hovutils.dll".
    const std::wstring moduleName = name.substr(0, at);

    // The module registers its factories while it loads; it is never freed.
    // A failed load is not remembered: the next lookup tries again.
    HMODULE module = LoadLibraryW(moduleName.c_str());
    if (!module) {
        // Read at once, before another call can overwrite the thread's last error.
        const DWORD error = GetLastError();
        ShowModuleLoadError(moduleName, error);
        return std::shared_ptr<Factory>();
    }

    std::lock_guard<std::mutex> lock(mutex);
    // A module that loads without registering this name yields an empty pointer and no error box.
    auto it = factories.find(name);
    if (it != factories.end())
        return it->second;
    return std::shared_ptr<Factory>();
}

namespace {

const size_t kBoxTextSize = 256;
const wchar_t kLoadErrorWithText[] =
    L"Kestro could not load %s.\nError: %s\nPlease try again later or reinstall the product";
const wchar_t kLoadErrorWithCode[] =
    L"Kestro could not load %s (Error code: %d).\nPlease try again later or reinstall the product";

// Length of a format once each "%s" / "%d" is replaced (the conversions drop out).
size_t fixedLength(const wchar_t* format)
{
    // Both formats hold two conversions of two characters each, hence 4; a format with another
    // number of them would break the length checks.
    return std::wstring(format).size() - 4;
}

} // namespace

void ShowModuleLoadError(const std::wstring& moduleName, DWORD errorCode)
{
    // Stays null when the system has no text for the code, which selects the branch that shows the
    // number instead.
    LPWSTR systemText = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                       FORMAT_MESSAGE_FROM_SYSTEM,
                   nullptr, errorCode, 0, reinterpret_cast<LPWSTR>(&systemText), 0, nullptr);

    std::wstring text(kBoxTextSize, L'\0');
    if (systemText) {
        const std::wstring system(systemText);
        // Strictly less, because the terminating null needs a place too: at most 255 characters
        // fit in the 256.
        if (fixedLength(kLoadErrorWithText) + moduleName.size() + system.size() < kBoxTextSize) {
            swprintf_s(&text[0], kBoxTextSize, kLoadErrorWithText, moduleName.c_str(), systemText);
        } else {
            // Too long for the box's buffer: the whole text, built without it.
            text = L"Kestro could not load " + moduleName + L".\nError: " + system +
                   L"\nPlease try again later or reinstall the product";
        }
        // FormatMessageW allocated this buffer, so it is released here, after the last use of
        // systemText.
        LocalFree(systemText);
    } else {
        const std::wstring code = std::to_wstring(static_cast<int>(errorCode));
        if (fixedLength(kLoadErrorWithCode) + moduleName.size() + code.size() < kBoxTextSize) {
            swprintf_s(&text[0], kBoxTextSize, kLoadErrorWithCode, moduleName.c_str(),
                       static_cast<int>(errorCode));
        } else {
            text = L"Kestro could not load " + moduleName + L" (Error code: " + code +
                   L").\nPlease try again later or reinstall the product";
        }
    }
    MessageBoxW(nullptr, text.c_str(), L"ERROR", MB_OK);
}
