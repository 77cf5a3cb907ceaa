// CEF's logging header alone makes CefString streamable (as UTF-8).
#include "include/base/cef_logging.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CoreLogging, CefStringStreamsAsUtf8) {
  const char* cases[] = {"", "plain", "caf\xC3\xA9", "\xF0\x9F\x98\x80 smile"};
  for (const char* text : cases) {
    std::ostringstream out;
    out << CefString(text) << '|';
    EXPECT_EQ(std::string(text) + "|", out.str());
  }
}

}  // namespace
