// Fixed-width integer and character types of the CEF API.
#ifndef CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
#define CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
#pragma once

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include "include/base/cef_build.h"

// 64-bit integers are 'long long' as on Windows, the platform this API is the
// stand-in for, so that overloads and printf formats ("%lld") behave the same.
typedef signed char int8;
typedef unsigned char uint8;
typedef short int16;
typedef unsigned short uint16;
typedef int int32;
typedef unsigned int uint32;
typedef long long int64;
typedef unsigned long long uint64;

// UTF-16 code unit. wchar_t is 32 bits wide here, so (as CEF does on Linux)
// the 16-bit unit is 'unsigned short'.
#if defined(WCHAR_T_IS_UTF16)
typedef wchar_t char16;
#else
typedef unsigned short char16;
#endif

#endif  // CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
