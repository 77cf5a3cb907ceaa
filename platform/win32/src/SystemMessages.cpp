// FormatMessageW over the texts this stand-in knows, and Windows' local
// memory for the buffers it hands out.

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include <windows.h>

#include "LastError.h"

using hovwin32::LastError;

namespace {

// Buffers handed out by LocalAlloc; LocalFree frees only these, so a stray
// pointer is reported instead of corrupting the heap.
std::mutex allocationsMutex;
// Built on first use and shared by LocalAlloc and LocalFree; both hold allocationsMutex for as
// long as they touch the set.
std::unordered_set<void*>& allocations()
{
    static std::unordered_set<void*> live;
    return live;
}

// Windows' own texts for the codes this stand-in sets.
const wchar_t* systemText(DWORD code)
{
    // Returns static literals without a line end, which messageText appends. An unlisted code
    // gives null, and FormatMessageW then fails with ERROR_MR_MID_NOT_FOUND.
    switch (code) {
    case ERROR_SUCCESS: return L"The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return L"Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return L"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return L"The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return L"Access is denied.";
    case ERROR_INVALID_HANDLE: return L"The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return L"Not enough memory resources are available to process this command.";
    case ERROR_OUTOFMEMORY: return L"Not enough memory resources are available to complete this operation.";
    case ERROR_NOT_SUPPORTED: return L"The request is not supported.";
    case ERROR_INVALID_PARAMETER: return L"The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER: return L"The data area passed to a system call is too small.";
    case ERROR_MOD_NOT_FOUND: return L"The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return L"The specified procedure could not be found.";
    case ERROR_BAD_EXE_FORMAT: return L"%1 is not a valid Win32 application.";
    case ERROR_MR_MID_NOT_FOUND:
        return L"The system cannot find message text for message number 0x%1 in the message file for %2.";
    case ERROR_DLL_INIT_FAILED: return L"A dynamic link library (DLL) initialization routine failed.";
    case ERROR_INVALID_WINDOW_HANDLE: return L"Invalid window handle.";
    case ERROR_CLASS_DOES_NOT_EXIST: return L"Class does not exist.";
    case ERROR_TIMEOUT: return L"This operation returned because the timeout period expired.";
    default: return nullptr;
    }
}

// Picks the text source in order: the caller's string, the loader's text for this thread, the
// fixed table. False means that none had a text, and *text is then of no use to the caller.
bool messageText(DWORD flags, LPCVOID source, DWORD code, std::wstring* text)
{
    // The caller's string wins even when FORMAT_MESSAGE_FROM_SYSTEM is set too. It must be
    // null-terminated, and unlike system texts it gets no line end added.
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        *text = static_cast<LPCWSTR>(source);
        return true;
    }
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM))
        return false; // no module carries a message table here
    // Tried before the table because the loader's text names the module and the cause, while the
    // table has one general sentence per code. It is remembered per thread, so the text must be
    // asked for on the thread where the load failed.
    if (LastError::loaderText(code, text)) {
        *text += L"\r\n";
        return true;
    }
    if (const wchar_t* known = systemText(code)) {
        *text = known;
        *text += L"\r\n";
        return true;
    }
    return false;
}

// FORMAT_MESSAGE_MAX_WIDTH_MASK as the width: line ends become spaces and no
// line end is added at the end.
void dropLineEnds(std::wstring& text)
{
    // Trailing line ends go first, so they don't turn into a trailing space: "a\r\nb\r\n" becomes
    // "a b".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at))
        text.replace(at, 2, L" ");
}

} // namespace

extern "C" {

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes)
{
    // A request for zero bytes still gets one, so null can only mean that memory ran out.
    void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (!memory) {
        LastError::set(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(allocationsMutex);
    allocations().insert(memory);
    return memory;
}

// Follows the Windows convention: null means success, and the handle itself comes back on failure.
HLOCAL WINAPI LocalFree(HLOCAL memory)
{
    if (!memory)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(allocationsMutex);
        if (allocations().erase(memory) == 0) {
            LastError::set(ERROR_INVALID_HANDLE);
            return memory;
        }
    }
    // Freed only after the erase. In the other order another thread could be given the same
    // address, and this erase would then remove its entry.
    std::free(memory);
    return nullptr;
}

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD /*languageId*/, LPWSTR buffer,
                            DWORD size, va_list* /*arguments*/)
{
    // With this flag `buffer` is really the address of a pointer that receives the new block,
    // which the caller releases with LocalFree.
    const bool allocate = (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
    if (!buffer || ((flags & FORMAT_MESSAGE_FROM_STRING) && !source)) {
        LastError::set(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (allocate)
        *reinterpret_cast<LPWSTR*>(buffer) = nullptr;

    // Inserts (%1 ...) are never expanded: the library asks with
    // FORMAT_MESSAGE_IGNORE_INSERTS, and the texts above are shown as Windows
    // shows them then.
    std::wstring text;
    if (!messageText(flags, source, messageId, &text)) {
        LastError::set(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK)
        dropLineEnds(text);

    const size_t length = text.size();
    wchar_t* target = buffer;
    if (allocate) {
        // Here `size` is a minimum, otherwise it is the capacity. "Access is denied." with its
        // line end has 19 characters and needs 20: a caller's buffer of 19 is refused, while an
        // allocation with size 64 gets 64.
        const size_t chars = length + 1 > size ? length + 1 : size;
        target = static_cast<wchar_t*>(LocalAlloc(LMEM_ZEROINIT, chars * sizeof(wchar_t)));
        if (!target)
            return 0;
        *reinterpret_cast<LPWSTR*>(buffer) = target;
    } else if (size < length + 1) {
        LastError::set(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Copies the terminator as well, but the returned length leaves it out.
    std::wmemcpy(target, text.c_str(), length + 1);
    return static_cast<DWORD>(length);
}

} // extern "C"
