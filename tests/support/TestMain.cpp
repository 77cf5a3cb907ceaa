/*
 * Runs the tests, takes the runtime down and turns leftovers into a failing exit code.
 */
#include "support/HostApp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    hovtest::finish();
    if (!hovtest::runtimeLeftClean())
        result = 1;
    return result;
}
