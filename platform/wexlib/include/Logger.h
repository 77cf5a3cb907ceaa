#pragma once

#include "wexlib_export.h"

// One log line per call, from a printf-style format. Safe to call from any
// number of threads at once. Wide formats keep Windows' meaning: "%s" takes a
// wide string. Where the lines go is set by LogOutput (by default from the
// environment: HOV_LOG_DIR names a folder for the log file, HOV_LOG_STDERR=1
// copies every line to stderr).
class WEXLIB_EXPORT Logger {
public:
    static void LogW(int level, const wchar_t* module, const wchar_t* format, ...);
    static void LogA(int level, const char* module, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};
