// cef_version.h: the build's version numbers and hashes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "include/cef_version.h"

namespace {

TEST(CoreVersion, HashesAndCommit) {
  EXPECT_STREQ(CEF_API_HASH_PLATFORM, cef_api_hash(0));
  EXPECT_STREQ(CEF_API_HASH_UNIVERSAL, cef_api_hash(1));
  const char* commit = cef_api_hash(2);
  ASSERT_NE(nullptr, commit);
  EXPECT_STREQ(CEF_COMMIT_HASH, commit);
  EXPECT_EQ(40u, std::strlen(commit));
  EXPECT_EQ(std::strlen(commit), std::strspn(commit, "0123456789abcdef"));
  // The version names the commit by the first seven digits.
  EXPECT_EQ(std::string(".g") + std::string(commit, 7),
            std::string(CEF_VERSION).substr(std::strlen(CEF_VERSION) - 9));
  EXPECT_EQ(nullptr, cef_api_hash(3));
}

TEST(CoreVersion, Numbers) {
  const int expected[] = {CEF_VERSION_MAJOR,     CEF_COMMIT_NUMBER,     CHROME_VERSION_MAJOR,
                          CHROME_VERSION_MINOR,  CHROME_VERSION_BUILD,  CHROME_VERSION_PATCH};
  for (int entry = 0; entry < 6; ++entry)
    EXPECT_EQ(expected[entry], cef_version_info(entry)) << entry;
  EXPECT_EQ(0, cef_version_info(6));
}

}  // namespace
