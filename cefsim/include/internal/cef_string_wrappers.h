// CefStringBase<traits>: a C++ owner (or non-owning view) of a C string
// structure, with conversions from and to std::string (UTF-8),
// std::wstring and base::string16.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#pragma once

#include <string.h>

#include <string>

#include "include/base/cef_string16.h"
#include "include/internal/cef_string_types.h"

// Converts a C string through a temporary structure of another kind into
// the C++ string |Out| (the traits below all convert this way).
namespace cef_string_internal {
// Keeps text in a C structure and moves it to and from C++ strings in three encodings.
// CefStringBase deals with empty sources and ownership, then passes the real work to its traits
// class, which picks the C function for its encoding. Reads out of a structure go through Convert
// when the encodings differ; writes into one go through Assign, which allocates the structure on
// first use. The pointer and the ownership flag in CefStringBase must change together, since they
// decide what the destructor frees.
template <class Out, class Temp, class In>
inline Out Convert(const In* src, size_t len, int (*convert)(const In*, size_t, Temp*),
                   void (*clear)(Temp*)) {
  Temp cstr;
  // The C functions treat their output as an existing string and may free its old contents, so the
  // temporary must start zeroed.
  memset(&cstr, 0, sizeof(cstr));
  // The result is ignored on purpose of the return type: on invalid input the caller still gets
  // the text, with U+FFFD in place of the bad sequences.
  convert(src, len, &cstr);
  Out str;
  // With no output, cstr.str may be NULL, so the string is built only from a positive length.
  // Passing the length keeps embedded NULs.
  if (cstr.length > 0)
    str = Out(reinterpret_cast<const typename Out::value_type*>(cstr.str), cstr.length);
  clear(&cstr);
  return str;
}
}  // namespace cef_string_internal

// Traits for UTF-16 strings, the CefString of every platform.
struct CefStringTraitsUTF16 {
  typedef char16 char_type;
  typedef cef_string_utf16_t struct_type;
  typedef cef_string_userfree_utf16_t userfree_struct_type;

  static inline void clear(struct_type* s) { cef_string_utf16_clear(s); }
  static inline int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_utf16_set(src, src_size, output, copy);
  }
  static inline int compare(const struct_type* s1, const struct_type* s2) { return cef_string_utf16_cmp(s1, s2); }
  static inline userfree_struct_type userfree_alloc() { return cef_string_userfree_utf16_alloc(); }
  static inline void userfree_free(userfree_struct_type ufs) { cef_string_userfree_utf16_free(ufs); }
  static inline bool from_ascii(const char* str, size_t len, struct_type* s) {
    return cef_string_ascii_to_utf16(str, len, s) ? true : false;
  }
  static inline std::string to_string(const struct_type* s) {
    // UTF-16 to UTF-8 can change the length: the single unit U+00E9 becomes two bytes, so the
    // result's length() is 2.
    return cef_string_internal::Convert<std::string>(s->str, s->length, &cef_string_utf16_to_utf8, &cef_string_utf8_clear);
  }
  static inline bool from_string(const std::string& str, struct_type* s) {
    // False means that some input was invalid, not that |s| is empty: it then holds the converted
    // text with replacement characters.
    return cef_string_utf8_to_utf16(str.c_str(), str.length(), s) ? true : false;
  }
  static inline std::wstring to_wstring(const struct_type* s) {
    return cef_string_internal::Convert<std::wstring>(s->str, s->length, &cef_string_utf16_to_wide, &cef_string_wide_clear);
  }
  static inline bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_wide_to_utf16(str.c_str(), str.length(), s) ? true : false;
  }
  static inline base::string16 to_string16(const struct_type* s) {
    // Both sides hold 16-bit units, so this is a plain copy; the cast only bridges two character
    // type names. ToString16() returns early for empty strings, so |s->str| is not read when NULL.
    return base::string16(reinterpret_cast<const base::char16*>(s->str), s->length);
  }
  static inline bool from_string16(const base::string16& str, struct_type* s) {
    // The copy flag must be true, because |str| may be a temporary that is gone once the caller's
    // statement ends.
    return cef_string_utf16_set(reinterpret_cast<const char16*>(str.c_str()), str.length(), s, true) ? true
                                                                                                     : false;
  }
};

// Traits for UTF-8 strings.
struct CefStringTraitsUTF8 {
  typedef char char_type;
  typedef cef_string_utf8_t struct_type;
  typedef cef_string_userfree_utf8_t userfree_struct_type;

  static inline void clear(struct_type* s) { cef_string_utf8_clear(s); }
  static inline int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_utf8_set(src, src_size, output, copy);
  }
  static inline int compare(const struct_type* s1, const struct_type* s2) { return cef_string_utf8_cmp(s1, s2); }
  static inline userfree_struct_type userfree_alloc() { return cef_string_userfree_utf8_alloc(); }
  static inline void userfree_free(userfree_struct_type ufs) { cef_string_userfree_utf8_free(ufs); }
  static inline bool from_ascii(const char* str, size_t len, struct_type* s) {
    // ASCII text is already valid UTF-8, so the bytes are copied without a conversion step.
    return cef_string_utf8_copy(str, len, s) ? true : false;
  }
  static inline std::string to_string(const struct_type* s) {
    // A cleared structure has a NULL |str|, which std::string must not be given; "" stands in for
    // it with length 0.
    return std::string(s->str ? s->str : "", s->length);
  }
  static inline bool from_string(const std::string& str, struct_type* s) {
    return cef_string_utf8_copy(str.c_str(), str.length(), s) ? true : false;
  }
  static inline std::wstring to_wstring(const struct_type* s) {
    return cef_string_internal::Convert<std::wstring>(s->str, s->length, &cef_string_utf8_to_wide, &cef_string_wide_clear);
  }
  static inline bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_wide_to_utf8(str.c_str(), str.length(), s) ? true : false;
  }
  static inline base::string16 to_string16(const struct_type* s) {
    return cef_string_internal::Convert<base::string16>(s->str, s->length, &cef_string_utf8_to_utf16, &cef_string_utf16_clear);
  }
  static inline bool from_string16(const base::string16& str, struct_type* s) {
    return cef_string_utf16_to_utf8(reinterpret_cast<const char16*>(str.c_str()), str.length(), s) ? true : false;
  }
};

// Traits for wide strings (UTF-32 here, UTF-16 on Windows).
struct CefStringTraitsWide {
  typedef wchar_t char_type;
  typedef cef_string_wide_t struct_type;
  typedef cef_string_userfree_wide_t userfree_struct_type;

  static inline void clear(struct_type* s) { cef_string_wide_clear(s); }
  static inline int set(const char_type* src, size_t src_size, struct_type* output, int copy) {
    return cef_string_wide_set(src, src_size, output, copy);
  }
  static inline int compare(const struct_type* s1, const struct_type* s2) { return cef_string_wide_cmp(s1, s2); }
  static inline userfree_struct_type userfree_alloc() { return cef_string_userfree_wide_alloc(); }
  static inline void userfree_free(userfree_struct_type ufs) { cef_string_userfree_wide_free(ufs); }
  static inline bool from_ascii(const char* str, size_t len, struct_type* s) {
    return cef_string_ascii_to_wide(str, len, s) ? true : false;
  }
  static inline std::string to_string(const struct_type* s) {
    return cef_string_internal::Convert<std::string>(s->str, s->length, &cef_string_wide_to_utf8, &cef_string_utf8_clear);
  }
  static inline bool from_string(const std::string& str, struct_type* s) {
    return cef_string_utf8_to_wide(str.c_str(), str.length(), s) ? true : false;
  }
  static inline std::wstring to_wstring(const struct_type* s) {
    // Same encoding on both sides, so no conversion; L"" replaces a NULL pointer as in the UTF-8
    // traits.
    return std::wstring(s->str ? s->str : L"", s->length);
  }
  static inline bool from_wstring(const std::wstring& str, struct_type* s) {
    return cef_string_wide_copy(str.c_str(), str.length(), s) ? true : false;
  }
  static inline base::string16 to_string16(const struct_type* s) {
    return cef_string_internal::Convert<base::string16>(s->str, s->length, &cef_string_wide_to_utf16, &cef_string_utf16_clear);
  }
  static inline bool from_string16(const base::string16& str, struct_type* s) {
    return cef_string_utf16_to_wide(reinterpret_cast<const char16*>(str.c_str()), str.length(), s) ? true : false;
  }
};

// A string that either owns its C structure or is a view of one it was
// attached to (CefString(&some_struct) writes through to that structure).
template <class traits>
class CefStringBase {
 public:
  typedef typename traits::char_type char_type;
  typedef typename traits::struct_type struct_type;
  typedef typename traits::userfree_struct_type userfree_struct_type;

  CefStringBase() : string_(NULL), owner_(false) {}

  // Makes a deep copy even when |str| is a view, so the new object never shares a structure with
  // it. The members must be set first, because FromString() allocates only when it finds string_
  // NULL.
  CefStringBase(const CefStringBase& str) : string_(NULL), owner_(false) {
    FromString(str.c_str(), str.length(), true);
  }

  CefStringBase(const std::string& src) : string_(NULL), owner_(false) { FromString(src); }
  CefStringBase(const char* src) : string_(NULL), owner_(false) {
    // NULL gives an empty string with no structure allocated.
    if (src)
      FromString(std::string(src));
  }

  CefStringBase(const std::wstring& src) : string_(NULL), owner_(false) { FromWString(src); }
  CefStringBase(const wchar_t* src) : string_(NULL), owner_(false) {
    if (src)
      FromWString(std::wstring(src));
  }

#if defined(WCHAR_T_IS_UTF32)
  // These overloads exist only where wchar_t is 32 bits wide. Where it is 16 bits, string16 is the
  // same type as std::wstring and they would clash with the wide ones above.
  CefStringBase(const base::string16& src) : string_(NULL), owner_(false) { FromString16(src); }
  CefStringBase(const char16* src) : string_(NULL), owner_(false) {
    if (src)
      FromString16(base::string16(reinterpret_cast<const base::char16*>(src)));
  }
#endif

  // With |copy| false the string points at the caller's memory.
  CefStringBase(const char_type* src, size_t src_len, bool copy) : string_(NULL), owner_(false) {
    // Even with |copy| false this object owns the structure it allocates; only the characters stay
    // the caller's, and they must outlive it.
    if (src && src_len > 0)
      FromString(src, src_len, copy);
  }

  // Attaches to |src| without copying and without taking ownership: writes
  // through this object change |src|.
  CefStringBase(const struct_type* src) : string_(NULL), owner_(false) {
    if (!src)
      return;
    // owner_ stays false, so the destructor just drops the pointer. |src| must outlive this
    // object.
    string_ = const_cast<struct_type*>(src);
  }

  virtual ~CefStringBase() { ClearAndFree(); }

  // May be NULL for an empty string, not "". A string set without copying need not be
  // NUL-terminated either, so use it together with length().
  const char_type* c_str() const { return (string_ ? string_->str : NULL); }
  size_t length() const { return (string_ ? string_->length : 0); }
  size_t size() const { return length(); }
  bool empty() const { return (string_ == NULL || string_->length == 0); }

  int compare(const CefStringBase& str) const {
    // No structure and a zero-length structure count as equal, and an empty string sorts before
    // any other: "" against "a" gives -1. Past these checks both structures exist, so
    // traits::compare gets no NULL.
    if (empty() && str.empty())
      return 0;
    if (empty())
      return -1;
    if (str.empty())
      return 1;
    return traits::compare(string_, str.GetStruct());
  }

  void clear() {
    // Empties the text but keeps the structure and any attachment; on a view this clears the
    // structure it is attached to.
    if (string_ != NULL)
      traits::clear(string_);
  }

  void swap(CefStringBase& str) {
    // Exchanges pointers and flags, not characters, so a view stays attached to its structure but
    // under the other object.
    struct_type* tmp_string = string_;
    bool tmp_owner = owner_;
    string_ = str.string_;
    owner_ = str.owner_;
    str.string_ = tmp_string;
    str.owner_ = tmp_owner;
  }

  bool IsOwner() const { return owner_; }

  const struct_type* GetStruct() const { return string_; }

  struct_type* GetWritableStruct() {
    // Gives C functions a zeroed structure to fill when there is none yet; on a view it returns
    // the attached one.
    AllocIfNeeded();
    return string_;
  }

  void ClearAndFree() {
    if (!string_)
      return;
    // Only an owned structure is cleared and deleted. A view is merely detached, leaving the text
    // in the other structure as it was.
    if (owner_) {
      clear();
      delete string_;
    }
    string_ = NULL;
    owner_ = false;
  }

  void Attach(struct_type* str, bool owner) {
    // Releases the old structure first, as its pointer is about to be overwritten. With |owner|
    // true, |str| must come from new, because ClearAndFree() uses delete.
    ClearAndFree();
    string_ = str;
    owner_ = owner;
  }

  void AttachToUserFree(userfree_struct_type str) {
    ClearAndFree();
    if (!str)
      return;
    AllocIfNeeded();
    owner_ = true;
    // Takes over the character buffer by copying the structure's fields, not the text. The source
    // is then zeroed so that freeing it cannot release the buffer now held here.
    memcpy(string_, str, sizeof(struct_type));
    memset(str, 0, sizeof(struct_type));
    traits::userfree_free(str);
  }

  void Detach() {
    // Forgets the structure without freeing it; if it was owned, the caller must already hold the
    // pointer and take over its release.
    string_ = NULL;
    owner_ = false;
  }

  userfree_struct_type DetachToUserFree() {
    // An empty string yields NULL, not an allocated empty structure, so callers must accept NULL.
    if (empty())
      return NULL;
    userfree_struct_type str = traits::userfree_alloc();
    memcpy(str, string_, sizeof(struct_type));
    // The buffer now belongs to |str|. Zeroing the old structure keeps ClearAndFree() from
    // releasing it; on a view, the attached structure is left empty.
    memset(string_, 0, sizeof(struct_type));
    ClearAndFree();
    return str;
  }

  bool FromString(const char_type* src, size_t src_len, bool copy) {
    // The lambda captures by reference, which works because Assign() runs it before returning.
    return Assign(src == NULL || src_len == 0,
                  [&](struct_type* s) { return traits::set(src, src_len, s, copy) ? true : false; });
  }

  bool FromASCII(const char* str) {
    // Counts up to the first NUL; NULL counts as length 0 and therefore clears the string and
    // returns true.
    const size_t len = str ? strlen(str) : 0;
    return Assign(len == 0, [&](struct_type* s) { return traits::from_ascii(str, len, s); });
  }

  std::string ToString() const {
    if (empty())
      return std::string();
    return traits::to_string(string_);
  }

  bool FromString(const std::string& str) {
    // The length comes from |str|, so embedded NULs survive, unlike with the const char*
    // overloads.
    return Assign(str.empty(), [&](struct_type* s) { return traits::from_string(str, s); });
  }

  std::wstring ToWString() const {
    if (empty())
      return std::wstring();
    return traits::to_wstring(string_);
  }

  bool FromWString(const std::wstring& str) {
    return Assign(str.empty(), [&](struct_type* s) { return traits::from_wstring(str, s); });
  }

  base::string16 ToString16() const {
    if (empty())
      return base::string16();
    return traits::to_string16(string_);
  }

  bool FromString16(const base::string16& str) {
    return Assign(str.empty(), [&](struct_type* s) { return traits::from_string16(str, s); });
  }

  // All six operators rest on compare(), so they agree on order and on empty strings. The order is
  // by code unit, so it is case-sensitive: "B" sorts before "a".
  bool operator<(const CefStringBase& str) const { return (compare(str) < 0); }
  bool operator<=(const CefStringBase& str) const { return (compare(str) <= 0); }
  bool operator>(const CefStringBase& str) const { return (compare(str) > 0); }
  bool operator>=(const CefStringBase& str) const { return (compare(str) >= 0); }
  bool operator==(const CefStringBase& str) const { return (compare(str) == 0); }
  bool operator!=(const CefStringBase& str) const { return (compare(str) != 0); }

  CefStringBase& operator=(const CefStringBase& str) {
    // Assigning copies characters, never the attachment. If this object is a view, the new text
    // lands in the structure it is attached to.
    FromString(str.c_str(), str.length(), true);
    return *this;
  }
  // Each implicit conversion builds a new string, so a pointer taken from the temporary dies with
  // it.
  operator std::string() const { return ToString(); }
  CefStringBase& operator=(const std::string& str) {
    FromString(str);
    return *this;
  }
  CefStringBase& operator=(const char* str) {
    FromString(std::string(str));
    return *this;
  }
  operator std::wstring() const { return ToWString(); }
  CefStringBase& operator=(const std::wstring& str) {
    FromWString(str);
    return *this;
  }
  CefStringBase& operator=(const wchar_t* str) {
    FromWString(std::wstring(str));
    return *this;
  }
#if defined(WCHAR_T_IS_UTF32)
  operator base::string16() const { return ToString16(); }
  CefStringBase& operator=(const base::string16& str) {
    FromString16(str);
    return *this;
  }
  CefStringBase& operator=(const char16* str) {
    FromString16(base::string16(reinterpret_cast<const base::char16*>(str)));
    return *this;
  }
#endif

 private:
  // An empty source clears the string; otherwise |set| fills the structure.
  template <class Setter>
  bool Assign(bool source_empty, Setter set) {
    if (source_empty) {
      // Does not allocate: an object without a structure stays without one.
      clear();
      return true;
    }
    AllocIfNeeded();
    return set(string_);
  }

  void AllocIfNeeded() {
    if (string_ == NULL) {
      string_ = new struct_type;
      // Setters free the output's previous contents, so uninitialised fields would be taken for a
      // buffer to release.
      memset(string_, 0, sizeof(struct_type));
      // Set only when a structure is created here, so writing through a view does not turn it into
      // an owner.
      owner_ = true;
    }
  }

  // NULL until text is first stored or a structure is attached.
  struct_type* string_;
  // Whether string_ itself is deleted here. Who frees the characters is recorded separately, in
  // the structure's dtor.
  bool owner_;
};

// Three unrelated types with no direct conversion between them; go through a C++ string, for
// example FromString(other.ToString()).
typedef CefStringBase<CefStringTraitsWide> CefStringWide;
typedef CefStringBase<CefStringTraitsUTF8> CefStringUTF8;
typedef CefStringBase<CefStringTraitsUTF16> CefStringUTF16;

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
