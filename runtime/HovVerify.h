#pragma once

#include <string>

// A check that must hold but is not fatal: logs "[VERIFY]" at level 3 with the
// function, the source file's name (`file` may be a path), line and message,
// and lets the caller go on.
HOV_INTERNAL void LogVerifyFailure(const char* function, const char* file, int line,
                                   const std::wstring& message);

#define HOV_VERIFY(condition, function, message)                               \
    do {                                                                       \
        if (!(condition))                                                      \
            LogVerifyFailure(function, __FILE__, __LINE__, message);           \
    } while (0)
