// main() of the three cefsim suites (core, browser, router): each test case
// runs in a process of its own, so CEF starts at most once per process.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
