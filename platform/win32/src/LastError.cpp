/*
 * Keeps one last-error record per thread and exports its code through GetLastError and
 * SetLastError. The loader's text is stored with its own copy of the code, so a later set()
 * changes the current code but leaves that text retrievable.
 */
#include "LastError.h"

namespace hovwin32 {

namespace {

struct ThreadErrorState
{
    DWORD code = ERROR_SUCCESS;
    DWORD loaderCode = ERROR_SUCCESS;
    std::wstring loaderText;
};

ThreadErrorState& state()
{
    thread_local ThreadErrorState s;
    return s;
}

} // namespace

DWORD LastError::get()
{
    return state().code;
}

void LastError::set(DWORD code)
{
    state().code = code;
}

void LastError::setWithLoaderText(DWORD code, const std::wstring& text)
{
    ThreadErrorState& s = state();
    s.code = code;
    s.loaderCode = code;
    s.loaderText = text;
}

bool LastError::loaderText(DWORD code, std::wstring* text)
{
    const ThreadErrorState& s = state();
    // ERROR_SUCCESS marks that no loader failure is recorded; on false, *text is left untouched.
    if (s.loaderCode == ERROR_SUCCESS || s.loaderCode != code)
        return false;
    *text = s.loaderText;
    return true;
}

} // namespace hovwin32

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return hovwin32::LastError::get();
}

void WINAPI SetLastError(DWORD code)
{
    hovwin32::LastError::set(code);
}

} // extern "C"
