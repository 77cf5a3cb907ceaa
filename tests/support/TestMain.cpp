#include "support/HostApp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // These programs link the library's static copy: with the shared library
    // loaded as well, the process would hold two of each of its singletons.
    if (dlopen("libhov.so", RTLD_LAZY | RTLD_NOLOAD)) {
        std::fprintf(stderr, "libhov.so is loaded beside the library's static copy\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    hovtest::finish();
    if (!hovtest::runtimeLeftClean())
        result = 1;
    return result;
}
