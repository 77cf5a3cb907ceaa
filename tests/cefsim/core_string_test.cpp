// CefString: UTF-16 storage with exact conversions from and to UTF-8 and
// wide strings, the non-owning struct view, comparison.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "include/cef_base.h"
#include "include/internal/cef_string_list.h"

namespace {

// One text in two encodings plus its length in UTF-16 code units, not characters: the emoji takes
// two units and " smile" six, which makes 8. The length is given separately because wchar_t is 16
// bits wide on some platforms and 32 on others.
struct RoundTrip {
  const char* utf8;
  const wchar_t* wide;
  size_t utf16_length;
};

TEST(CoreString, NonAsciiRoundTrips) {
  const RoundTrip cases[] = {
      {"", L"", 0},
      {"plain", L"plain", 5},
      {"caf\xC3\xA9", L"caf\u00E9", 4},                        // 2-byte UTF-8
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587", 2},         // 3-byte
      {"\xF0\x9F\x98\x80 smile", L"\U0001F600 smile", 8},       // surrogate pair
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.utf8);
    CefString from_utf8(std::string(c.utf8));
    CefString from_wide(std::wstring(c.wide));
    EXPECT_EQ(c.utf16_length, from_utf8.length());
    EXPECT_TRUE(from_utf8 == from_wide);
    EXPECT_EQ(std::string(c.utf8), from_wide.ToString());
    EXPECT_EQ(std::wstring(c.wide), from_utf8.ToWString());
    EXPECT_EQ(from_utf8.ToString16(), CefString(from_utf8.ToString16()).ToString16());
  }
  CefString pair("\xF0\x9F\x98\x80");
  ASSERT_EQ(2u, pair.length());
  // 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(0xD83D, pair.c_str()[0]);
  EXPECT_EQ(0xDE00, pair.c_str()[1]);
}

TEST(CoreString, InvalidInputIsReplacedNotCrashed) {
  // The literal is split because "b" would otherwise be read as another hex digit of the escape.
  // The invalid byte becomes one U+FFFD, so the length is 3.
  CefString bad(std::string("a\xFF" "b"));
  EXPECT_EQ(3u, bad.length());
  EXPECT_EQ(0xFFFD, bad.c_str()[1]);
  // A high surrogate with no partner; in UTF-8 it must come out as the three bytes of U+FFFD.
  const char16 lone[] = {'x', 0xD800};
  EXPECT_EQ("x\xEF\xBF\xBD", CefString(lone, 2, true).ToString());
}

TEST(CoreString, EmptyAndNull) {
  CefString empty;
  EXPECT_TRUE(empty.empty());
  // A string that was never set has no buffer at all, yet it must compare equal to one made from
  // "".
  EXPECT_EQ(NULL, empty.c_str());
  EXPECT_EQ(0u, empty.length());
  EXPECT_TRUE(CefString(static_cast<const char*>(NULL)).empty());
  EXPECT_TRUE(empty == CefString(""));
  EXPECT_TRUE(empty < CefString("a"));
}

TEST(CoreString, StructViewWritesThrough) {
  CefSettings settings;
  // The temporary CefString only wraps the struct's field, so the assignment lands in |settings|
  // and outlives the wrapper.
  CefString(&settings.cache_path) = "C:\\cache";
  EXPECT_EQ("C:\\cache", CefString(&settings.cache_path).ToString());
  // The settings copy has to duplicate the text, or the next assignment would show through in it.
  CefSettings copy(settings);
  CefString(&settings.cache_path) = "other";
  EXPECT_EQ("C:\\cache", CefString(&copy.cache_path).ToString());
  CefString self("same");
  // Self-assignment must not clear the buffer before reading from it.
  self = self;
  EXPECT_EQ("same", self.ToString());
}

TEST(CoreString, ComparisonAndMapKeys) {
  EXPECT_LT(CefString("a").compare(CefString("b")), 0);
  EXPECT_LT(CefString("ab").compare(CefString("abc")), 0);
  EXPECT_TRUE(CefString("x") != CefString("y"));
  std::map<CefString, int> map;
  map[CefString("b")] = 2;
  map[CefString("a")] = 1;
  EXPECT_EQ("a", map.begin()->first.ToString());
}

TEST(CoreString, UserFreeAndList) {
  CefString source("moved");
  // Ownership of the text leaves |source| here and passes to |target| in AttachToUserFree, so the
  // test frees nothing itself.
  cef_string_userfree_t userfree = source.DetachToUserFree();
  EXPECT_TRUE(source.empty());
  CefString target;
  target.AttachToUserFree(userfree);
  EXPECT_EQ("moved", target.ToString());

  cef_string_list_t list = cef_string_list_alloc();
  cef_string_list_append(list, CefString("one").GetStruct());
  cef_string_list_t copy = cef_string_list_copy(list);
  // Freed before the copy is read, to show that the copy holds its own strings.
  cef_string_list_free(list);
  EXPECT_EQ(1, cef_string_list_size(copy));
  CefString value;
  EXPECT_TRUE(cef_string_list_value(copy, 0, value.GetWritableStruct()));
  EXPECT_EQ("one", value.ToString());
  EXPECT_FALSE(cef_string_list_value(copy, 1, value.GetWritableStruct()));
  cef_string_list_free(copy);
}

TEST(CoreString, StreamsWithCefBaseAlone) {
  std::ostringstream out;
  out << CefString(L"caf\u00E9");
  EXPECT_EQ("caf\xC3\xA9", out.str());
}

}  // namespace
