#include "PathHelper.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = boost::filesystem;

namespace {

fs::path executable()
{
    return fs::read_symlink("/proc/self/exe");
}

} // namespace

TEST(PathHelper, ModuleThatIsNotLoadedFallsBackToTheExecutable)
{
    // This test program does not load the library, so "hov.dll" is not there.
    const fs::path& path = fshelper::PathHelper::getAppPath(L"hov.dll");
    EXPECT_EQ(path, executable());
    EXPECT_EQ(&fshelper::PathHelper::getAppPath(L"hov.dll"), &path); // a stable reference
    EXPECT_EQ(fshelper::PathHelper::getAppPath(L""), executable());
}

TEST(PathHelper, DllNameFindsTheLoadedSharedObject)
{
    // The utility library itself is loaded, as libwexlib.so beside the executable.
    const fs::path expected = fs::canonical(executable().parent_path() / "libwexlib.so");
    for (const wchar_t* name : { L"wexlib.dll", L"WexLib.DLL", L"libwexlib.so" })
        EXPECT_EQ(fshelper::PathHelper::getAppPath(name), expected) << fs::path(name).string();
    EXPECT_EQ(fshelper::PathHelper::getAppPath(L"wexlib.dll").parent_path(), executable().parent_path());
}

TEST(PathHelper, ProgramDataFolderFollowsTheEnvironment)
{
    const fs::path first = fs::temp_directory_path() / fs::unique_path("progdata-%%%%-%%%%");
    const fs::path second = fs::temp_directory_path() / fs::unique_path("progdata-%%%%-%%%%");
    setenv("HOV_PROGRAM_DATA", first.c_str(), 1);
    const fs::path& a = fshelper::PathHelper::getProgramDataFolder();
    EXPECT_EQ(a, first);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_EQ(&fshelper::PathHelper::getProgramDataFolder(), &a);

    setenv("HOV_PROGRAM_DATA", second.c_str(), 1);
    EXPECT_EQ(fshelper::PathHelper::getProgramDataFolder(), second);
    EXPECT_EQ(a, first); // a reference handed out earlier is left as it was

    unsetenv("HOV_PROGRAM_DATA");
    EXPECT_EQ(fshelper::PathHelper::getProgramDataFolder(), fs::path("/var/tmp/hov-programdata"));
    fs::remove_all(first);
    fs::remove_all(second);
}
