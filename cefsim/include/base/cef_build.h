// Platform, compiler and character-width macros of the CEF API.
#ifndef CEF_INCLUDE_BASE_CEF_BUILD_H_
#define CEF_INCLUDE_BASE_CEF_BUILD_H_
#pragma once

// This runtime builds the Windows flavour of the API on Linux: the platform
// macros tell the truth about the machine (the library never tests them),
// while the types and declarations are those of the Windows SDK.
#if defined(_WIN32)
#ifndef OS_WIN
#define OS_WIN 1
#endif
#elif defined(__linux__)
#ifndef OS_LINUX
#define OS_LINUX 1
#endif
#elif defined(__APPLE__)
#ifndef OS_MACOSX
#define OS_MACOSX 1
#endif
#endif

#if defined(OS_LINUX) || defined(OS_MACOSX)
#ifndef OS_POSIX
#define OS_POSIX 1
#endif
#endif

#if defined(__GNUC__)
#ifndef COMPILER_GCC
#define COMPILER_GCC 1
#endif
#elif defined(_MSC_VER)
#ifndef COMPILER_MSVC
#define COMPILER_MSVC 1
#endif
#endif

#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
#define ARCH_CPU_64_BITS 1
#else
#define ARCH_CPU_32_BITS 1
#endif

#if defined(OS_WIN)
#define WCHAR_T_IS_UTF16
#else
#define WCHAR_T_IS_UTF32
#endif

#ifndef OVERRIDE
#define OVERRIDE override
#endif

#ifndef ALLOW_UNUSED_LOCAL
#define ALLOW_UNUSED_LOCAL(x) false ? (void)x : (void)0
#endif

#endif  // CEF_INCLUDE_BASE_CEF_BUILD_H_
