// Version of the CEF build this API corresponds to (branch 2623).
#ifndef CEF_INCLUDE_CEF_VERSION_H_
#define CEF_INCLUDE_CEF_VERSION_H_

#define CEF_VERSION "3.2623.1401.gc7e3fa0"
#define CEF_VERSION_MAJOR 3
#define CEF_COMMIT_NUMBER 1401
#define CEF_COMMIT_HASH "c7e3fa0a6b1d42e98f5b0d3a71c6e2f4b9a8d105"
#define COPYRIGHT_YEAR 2016

#define CHROME_VERSION_MAJOR 49
#define CHROME_VERSION_MINOR 0
#define CHROME_VERSION_BUILD 2623
#define CHROME_VERSION_PATCH 110

#define DO_MAKE_STRING(p) #p
#define MAKE_STRING(p) DO_MAKE_STRING(p)

#ifndef APSTUDIO_HIDDEN_SYMBOLS

#include "include/internal/cef_export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Hashes of the API this build exposes (the stand-in's own, fixed values).
#define CEF_API_HASH_UNIVERSAL "cefsim-2623-universal"
#define CEF_API_HASH_PLATFORM "cefsim-2623-windows"

// Component 0 = CEF_VERSION_MAJOR, 1 = CEF_COMMIT_NUMBER, 2-5 = Chrome's.
CEF_EXPORT int cef_version_info(int entry);

// 0 = platform hash, 1 = universal hash, 2 = CEF_COMMIT_HASH; NULL otherwise.
CEF_EXPORT const char* cef_api_hash(int entry);

#ifdef __cplusplus
}
#endif

#endif  // APSTUDIO_HIDDEN_SYMBOLS

#endif  // CEF_INCLUDE_CEF_VERSION_H_
