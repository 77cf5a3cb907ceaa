// base::string16: a string of UTF-16 code units (char16).
#ifndef CEF_INCLUDE_BASE_CEF_STRING16_H_
#define CEF_INCLUDE_BASE_CEF_STRING16_H_
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <cwchar>
#include <ios>
#include <string>

#include "include/base/cef_basictypes.h"

#if defined(WCHAR_T_IS_UTF16)

namespace base {
typedef wchar_t char16;
typedef std::wstring string16;
}  // namespace base

#else

namespace base {

typedef uint16_t char16;

// Character traits for 16-bit code units (the standard library only has them
// for char16_t, a distinct type).
struct string16_char_traits {
  typedef char16 char_type;
  typedef int int_type;
  typedef std::streamoff off_type;
  typedef std::mbstate_t state_type;
  typedef std::fpos<state_type> pos_type;

  static void assign(char_type& c1, const char_type& c2) { c1 = c2; }
  static bool eq(const char_type& c1, const char_type& c2) { return c1 == c2; }
  static bool lt(const char_type& c1, const char_type& c2) { return c1 < c2; }

  // Orders by code unit value, not by code point: a surrogate such as 0xD800 sorts before 0xE000,
  // although the character it encodes lies above it. With n equal to 0 the result is 0.
  static int compare(const char_type* s1, const char_type* s2, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (s1[i] != s2[i])
        return s1[i] < s2[i] ? -1 : 1;
    }
    return 0;
  }

  // Counts code units up to the terminating zero, so a surrogate pair counts as 2. The input must
  // be terminated and not null.
  static size_t length(const char_type* s) {
    size_t i = 0;
    while (s[i] != 0)
      ++i;
    return i;
  }

  static const char_type* find(const char_type* s, size_t n, const char_type& a) {
    for (size_t i = 0; i < n; ++i) {
      if (s[i] == a)
        return s + i;
    }
    return NULL;
  }

  // The ranges may overlap here, unlike in copy, which uses memcpy. The test of n keeps null
  // pointers of empty ranges away from memmove.
  static char_type* move(char_type* s1, const char_type* s2, size_t n) {
    if (n)
      memmove(s1, s2, n * sizeof(char_type));
    return s1;
  }

  static char_type* copy(char_type* s1, const char_type* s2, size_t n) {
    if (n)
      memcpy(s1, s2, n * sizeof(char_type));
    return s1;
  }

  static char_type* assign(char_type* s, size_t n, char_type a) {
    for (size_t i = 0; i < n; ++i)
      s[i] = a;
    return s;
  }

  // Maps the end marker to 0, a value that differs from it, and returns anything else unchanged.
  static int_type not_eof(const int_type& c) { return eq_int_type(c, eof()) ? 0 : c; }
  static char_type to_char_type(const int_type& c) { return static_cast<char_type>(c); }
  // A 16-bit unit widens to 0 through 65535, so even 0xFFFF never equals the negative eof().
  static int_type to_int_type(const char_type& c) { return static_cast<int_type>(c); }
  static bool eq_int_type(const int_type& c1, const int_type& c2) { return c1 == c2; }
  static int_type eof() { return static_cast<int_type>(EOF); }
};

typedef std::basic_string<char16, base::string16_char_traits> string16;

}  // namespace base

#endif  // WCHAR_T_IS_UTF16

#endif  // CEF_INCLUDE_BASE_CEF_STRING16_H_
