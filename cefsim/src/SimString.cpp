// The C string functions of the CEF API: setting, clearing, comparing and
// converting UTF-8, UTF-16 and wide (UTF-32) strings, and string lists.
#include <stdint.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

#include "include/internal/cef_string.h"
#include "include/internal/cef_string_list.h"

namespace {

// Implements the CEF C string calls for three struct types that differ in their character type,
// mostly as thin wrappers around shared templates. Conversions between encodings go through UTF-32
// code points: a decoder reads the source and puts U+FFFD in place of invalid input, an encoder
// writes the target form, and the matching set function stores a copy. Ownership is carried by the
// dtor field: a null dtor marks a borrowed buffer that is not freed. Setting first releases what
// the output held, so an output struct must be zeroed or hold a valid string beforehand.
const char32_t kReplacement = 0xFFFD;

// These match the new[] in SetString. Storing the function in the struct lets a buffer be freed by
// the code that allocated it, whoever clears the string.
void FreeUtf8(char* str) { delete[] str; }
void FreeUtf16(char16* str) { delete[] str; }
void FreeWide(wchar_t* str) { delete[] str; }

template <typename CharT, typename StructT>
int SetString(const CharT* src, size_t src_len, StructT* output, int copy, void (*dtor)(CharT*)) {
  if (!output)
    return 0;
  // |src| may point into |output|'s own buffer (self-assignment): copy first.
  CharT* data = NULL;
  if (copy && src && src_len > 0) {
    data = new CharT[src_len + 1];
    memcpy(data, src, src_len * sizeof(CharT));
    // The terminator is extra: length does not count it.
    data[src_len] = 0;
  }
  // Borrowed text has no dtor and is merely forgotten.
  if (output->dtor && output->str)
    output->dtor(output->str);
  output->str = NULL;
  output->length = 0;
  output->dtor = NULL;
  // Null or empty input is a success that leaves the output cleared.
  if (!src || src_len == 0)
    return 1;
  if (copy) {
    output->str = data;
    output->dtor = dtor;
  } else {
    // Borrows the caller's buffer, which must outlive the output or its next change. dtor stays
    // null, so clearing will not free it.
    output->str = const_cast<CharT*>(src);
  }
  output->length = src_len;
  return 1;
}

template <typename StructT>
void ClearString(StructT* str) {
  if (!str)
    return;
  if (str->dtor && str->str)
    str->dtor(str->str);
  str->str = NULL;
  str->length = 0;
  str->dtor = NULL;
}

template <typename StructT>
int CompareString(const StructT* a, const StructT* b) {
  // A null struct compares like an empty string.
  const size_t alen = a ? a->length : 0;
  const size_t blen = b ? b->length : 0;
  if (alen == 0 && blen == 0)
    return 0;
  const size_t n = alen < blen ? alen : blen;
  for (size_t i = 0; i < n; ++i) {
    // Compare as unsigned code units.
    typedef typename std::make_unsigned<typename std::remove_pointer<decltype(a->str)>::type>::type U;
    // With signed char, byte 0xE9 would be -23 and sort before 'a'; as unsigned it is 233 and
    // sorts after.
    const U ca = static_cast<U>(a->str[i]);
    const U cb = static_cast<U>(b->str[i]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  if (alen == blen)
    return 0;
  // With an equal common part the shorter string comes first: "ab" against "abc" gives -1.
  return alen < blen ? -1 : 1;
}

// Decoders: append code points to |out|; false when something was invalid.
bool DecodeUtf8(const char* src, size_t len, std::u32string& out) {
  bool ok = true;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  size_t i = 0;
  while (i < len) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the number of continuation bytes and the top bits. For C3 A9, cp starts
    // at 3 and becomes (3 << 6) | 0x29 = 0xE9. min is the smallest value that needs this length,
    // used below to reject overlong forms.
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
      min = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a sequence; it is
      // replaced alone.
      out.push_back(kReplacement);
      ok = false;
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= len || (s[i + j] & 0xC0) != 0x80)
        break;
      cp = (cp << 6) | (s[i + j] & 0x3F);
    }
    // Rejects truncated sequences, overlong ones such as C0 80 (value 0, below min 0x80), values
    // above 0x10FFFF and surrogates.
    if (j <= static_cast<size_t>(extra) || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ok = false;
      // j counts the lead and the continuation bytes accepted, so the byte that broke the sequence
      // is read again. E2 82 41 gives one replacement, skips 2 bytes and then yields 'A'.
      i += (j > 1 ? j : 1);
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return ok;
}

bool DecodeUtf16(const char16* src, size_t len, std::u32string& out) {
  bool ok = true;
  for (size_t i = 0; i < len; ++i) {
    const char32_t c = src[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < len && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
        // extra ++i skips the second half.
        out.push_back(0x10000 + ((c - 0xD800) << 10) + (src[i + 1] - 0xDC00));
        ++i;
        continue;
      }
      // A high half without its partner is replaced alone; the unit after it is decoded on its
      // own.
      out.push_back(kReplacement);
      ok = false;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      out.push_back(kReplacement);
      ok = false;
    } else {
      out.push_back(c);
    }
  }
  return ok;
}

bool DecodeWide(const wchar_t* src, size_t len, std::u32string& out) {
  bool ok = true;
  for (size_t i = 0; i < len; ++i) {
    // A negative wchar_t turns into a huge unsigned value here, so the range check below rejects
    // it too.
    const char32_t c = static_cast<char32_t>(src[i]);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ok = false;
    } else {
      out.push_back(c);
    }
  }
  return ok;
}

std::string EncodeUtf8(const std::u32string& in) {
  std::string out;
  // Only a starting size: code points from 0x80 up take two to four bytes, and the string grows as
  // needed.
  out.reserve(in.size());
  for (char32_t cp : in) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Three-byte form, 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::vector<char16> EncodeUtf16(const std::u32string& in) {
  std::vector<char16> out;
  out.reserve(in.size());
  for (char32_t cp : in) {
    if (cp >= 0x10000) {
      // Leaves 20 bits to split in two halves: 0x1F600 becomes 0xF600, giving 0xD800 + 0x3D and
      // 0xDC00 + 0x200, that is D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16>(cp));
    }
  }
  return out;
}

std::wstring EncodeWide(const std::u32string& in) {
  std::wstring out;
  out.reserve(in.size());
  for (char32_t cp : in)
    out.push_back(static_cast<wchar_t>(cp));
  return out;
}

// One conversion: decodes |src| to code points and stores them re-encoded in
// |output| (always a copy). 0 when |src| held invalid sequences (replaced).
template <typename InT, typename Container, typename StructT>
int Convert(const InT* src, size_t src_len,
            bool (*decode)(const InT*, size_t, std::u32string&),
            Container (*encode)(const std::u32string&),
            int (*set)(const typename Container::value_type*, size_t, StructT*, int),
            StructT* output) {
  std::u32string cps;
  // A null source is decoded as empty text, so the output is cleared and the result is 1. On
  // invalid input the output is still set, with the replacements in it.
  const bool ok = decode(src, src ? src_len : 0, cps);
  const Container out = encode(cps);
  set(out.data(), out.size(), output, true);
  return ok ? 1 : 0;
}

// ASCII widened to |CharT|; 0 (output untouched) on a byte above 0x7F.
template <typename CharT, typename StructT>
int FromAscii(const char* src, size_t src_len, int (*set)(const CharT*, size_t, StructT*, int),
              StructT* output) {
  // Collected in full before the output is touched, so a bad byte late in the input cannot leave
  // it half changed.
  std::vector<CharT> out;
  for (size_t i = 0; src && i < src_len; ++i) {
    if (static_cast<unsigned char>(src[i]) > 0x7F)
      return 0;
    out.push_back(static_cast<CharT>(src[i]));
  }
  return set(out.data(), out.size(), output, true);
}

template <typename StructT>
void FreeUserFree(StructT* str, void (*clear)(StructT*)) {
  // The struct has no destructor to free its buffer, so it is cleared before the delete. With null
  // both steps do nothing.
  clear(str);
  delete str;
}

}  // namespace

extern "C" {

int cef_string_wide_set(const wchar_t* src, size_t src_len, cef_string_wide_t* output, int copy) {
  return SetString(src, src_len, output, copy, &FreeWide);
}

int cef_string_utf8_set(const char* src, size_t src_len, cef_string_utf8_t* output, int copy) {
  return SetString(src, src_len, output, copy, &FreeUtf8);
}

int cef_string_utf16_set(const char16* src, size_t src_len, cef_string_utf16_t* output, int copy) {
  return SetString(src, src_len, output, copy, &FreeUtf16);
}

void cef_string_wide_clear(cef_string_wide_t* str) { ClearString(str); }
void cef_string_utf8_clear(cef_string_utf8_t* str) { ClearString(str); }
void cef_string_utf16_clear(cef_string_utf16_t* str) { ClearString(str); }

int cef_string_wide_cmp(const cef_string_wide_t* str1, const cef_string_wide_t* str2) {
  return CompareString(str1, str2);
}
int cef_string_utf8_cmp(const cef_string_utf8_t* str1, const cef_string_utf8_t* str2) {
  return CompareString(str1, str2);
}
int cef_string_utf16_cmp(const cef_string_utf16_t* str1, const cef_string_utf16_t* str2) {
  return CompareString(str1, str2);
}

int cef_string_wide_to_utf8(const wchar_t* src, size_t src_len, cef_string_utf8_t* output) {
  return Convert(src, src_len, &DecodeWide, &EncodeUtf8, &cef_string_utf8_set, output);
}

int cef_string_utf8_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
  return Convert(src, src_len, &DecodeUtf8, &EncodeWide, &cef_string_wide_set, output);
}

int cef_string_wide_to_utf16(const wchar_t* src, size_t src_len, cef_string_utf16_t* output) {
  return Convert(src, src_len, &DecodeWide, &EncodeUtf16, &cef_string_utf16_set, output);
}

int cef_string_utf16_to_wide(const char16* src, size_t src_len, cef_string_wide_t* output) {
  return Convert(src, src_len, &DecodeUtf16, &EncodeWide, &cef_string_wide_set, output);
}

int cef_string_utf8_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  return Convert(src, src_len, &DecodeUtf8, &EncodeUtf16, &cef_string_utf16_set, output);
}

int cef_string_utf16_to_utf8(const char16* src, size_t src_len, cef_string_utf8_t* output) {
  return Convert(src, src_len, &DecodeUtf16, &EncodeUtf8, &cef_string_utf8_set, output);
}

int cef_string_ascii_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
  return FromAscii<wchar_t>(src, src_len, &cef_string_wide_set, output);
}

int cef_string_ascii_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  return FromAscii<char16>(src, src_len, &cef_string_utf16_set, output);
}

// The parentheses zero the struct. Without them the first set or clear would read an indeterminate
// dtor and might call it.
cef_string_userfree_wide_t cef_string_userfree_wide_alloc() { return new cef_string_wide_t(); }
cef_string_userfree_utf8_t cef_string_userfree_utf8_alloc() { return new cef_string_utf8_t(); }
cef_string_userfree_utf16_t cef_string_userfree_utf16_alloc() { return new cef_string_utf16_t(); }

void cef_string_userfree_wide_free(cef_string_userfree_wide_t str) {
  FreeUserFree(str, &cef_string_wide_clear);
}
void cef_string_userfree_utf8_free(cef_string_userfree_utf8_t str) {
  FreeUserFree(str, &cef_string_utf8_clear);
}
void cef_string_userfree_utf16_free(cef_string_userfree_utf16_t str) {
  FreeUserFree(str, &cef_string_utf16_clear);
}

// String lists: a vector of owned CefStrings behind the opaque handle.
typedef std::vector<CefString> StringList;

cef_string_list_t cef_string_list_alloc() { return new StringList(); }

int cef_string_list_size(cef_string_list_t list) {
  return list ? static_cast<int>(static_cast<StringList*>(list)->size()) : 0;
}

int cef_string_list_value(cef_string_list_t list, int index, cef_string_t* value) {
  if (!list || !value || index < 0)
    return 0;
  StringList* impl = static_cast<StringList*>(list);
  // Cast only after negative values are ruled out, since -1 would become a huge size_t. On a 0
  // result the value is left untouched.
  if (static_cast<size_t>(index) >= impl->size())
    return 0;
  const CefString& str = (*impl)[index];
  // Gives the caller its own copy, which stays valid when the list is changed or freed.
  return cef_string_copy(str.c_str(), str.length(), value);
}

void cef_string_list_append(cef_string_list_t list, const cef_string_t* value) {
  if (!list)
    return;
  StringList* impl = static_cast<StringList*>(list);
  // A null value still adds an entry, an empty one, so later indexes stay in step with the calls.
  // The text is copied, so the caller may free its own.
  impl->push_back(value ? CefString(value->str, value->length, true) : CefString());
}

void cef_string_list_clear(cef_string_list_t list) {
  if (list)
    static_cast<StringList*>(list)->clear();
}

// Destroys the strings along with the list; a null handle is fine.
void cef_string_list_free(cef_string_list_t list) { delete static_cast<StringList*>(list); }

cef_string_list_t cef_string_list_copy(cef_string_list_t list) {
  if (!list)
    return NULL;
  // The copy owns its own strings and needs its own cef_string_list_free.
  return new StringList(*static_cast<StringList*>(list));
}

}  // extern "C"
