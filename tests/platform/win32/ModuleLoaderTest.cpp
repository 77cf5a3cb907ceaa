/*
 * Exercises LoadLibraryW, GetModuleHandleW and GetProcAddress against real files, together with
 * the error state they leave behind. The fixture gives each of its tests an empty current folder,
 * so the test decides what a search there can find, while the loadable module lies beside the test
 * executable. Failures are checked by the GetLastError code and in places also by the text that
 * FormatMessageW then gives for that code.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <windows.h>

namespace fs = boost::filesystem;

namespace {

const wchar_t* const kTestModule = L"win32testmodule.dll";

// The link names the running binary, so the result does not depend on the current folder, which
// the fixture changes.
fs::path executableFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A fresh temporary folder that becomes the current folder; removed at the end.
class ModuleLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the switch, because TearDown has to leave the temporary folder before it
        // removes it.
        m_previous = fs::current_path();
        m_folder = fs::temp_directory_path() / fs::unique_path("hovwin32-%%%%-%%%%");
        fs::create_directories(m_folder);
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        // With an error_code, remove_all reports a failed deletion there instead of throwing out
        // of TearDown.
        boost::system::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    void writeFile(const fs::path& path, const std::string& content)
    {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before the loader looks for it.
        std::ofstream(path.string(), std::ios::binary) << content;
    }

    fs::path m_folder;
    fs::path m_previous;
};

std::wstring formatSystemMessage(DWORD code)
{
    LPWSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // hence the cast of &buffer. The function allocates the text, and the caller must release it
    // with LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0,
        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (!buffer)
        return std::wstring();
    std::wstring text(buffer);
    // The returned length leaves out the terminating null.
    EXPECT_EQ(length, text.size());
    EXPECT_EQ(LocalFree(buffer), nullptr);
    return text;
}

TEST_F(ModuleLoaderTest, BareNameIsFoundInTheExecutableFolderBeforeTheCurrentFolder)
{
    // A broken file of the same name in the current folder must not be chosen.
    writeFile(m_folder / "win32testmodule.dll", "not a module");
    // Holds only while nothing in this process has loaded the module yet; a handle lookup does not
    // load it.
    EXPECT_EQ(GetModuleHandleW(kTestModule), nullptr);

    HMODULE module = LoadLibraryW(kTestModule);
    ASSERT_NE(module, nullptr) << GetLastError();
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "hovwin32TestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetModuleHandleW(kTestModule), module);
    EXPECT_EQ(LoadLibraryW(kTestModule), module); // one module, one more reference

    EXPECT_EQ(GetProcAddress(module, "noSuchSymbol"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(ModuleLoaderTest, BareNameIsFoundInTheCurrentFolder)
{
    // The copy gets a different name, so the original beside the executable cannot satisfy the
    // search.
    fs::copy_file(executableFolder() / "win32testmodule.dll", m_folder / "win32cwdmodule.dll");
    HMODULE module = LoadLibraryW(L"win32cwdmodule.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_NE(GetProcAddress(module, "hovwin32TestModuleAnswer"), nullptr);
    // The full path leads to the same handle as the bare name it was loaded by.
    EXPECT_EQ(GetModuleHandleW((m_folder / "win32cwdmodule.dll").wstring().c_str()), module);
}

TEST_F(ModuleLoaderTest, MissingModuleSetsNotFoundWithTheLoadersText)
{
    // Clears the code, so the check below cannot pass on a value left by an earlier call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryW(L"hovwin32-missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    const std::wstring text = formatSystemMessage(ERROR_MOD_NOT_FOUND);
    EXPECT_NE(text.find(L"hovwin32-missing.dll"), std::wstring::npos) << text;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");

    EXPECT_EQ(LoadLibraryW(L"/no/such/folder/x.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleLoaderTest, FileThatIsNoModuleSetsBadFormat)
{
    // A run of 'x' bytes has no valid module header, so the file is found but cannot be loaded.
    writeFile(m_folder / "broken.dll", std::string(4096, 'x'));
    EXPECT_EQ(LoadLibraryW(L"broken.dll"), nullptr); // found in the current folder
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    const std::wstring text = formatSystemMessage(ERROR_BAD_EXE_FORMAT);
    // Named as asked, not by the folder where the search found it.
    EXPECT_EQ(text.find(L"broken.dll"), 0u) << text;
}

TEST_F(ModuleLoaderTest, EmptyOrNullNameIsRejected)
{
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadLibraryW(L""), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ModuleHandle, ExecutableHandleIsStableAndUnknownNamesGiveNull)
{
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), self);
    // A path that exists but is a folder, not a loaded module.
    EXPECT_EQ(GetModuleHandleW(executableFolder().parent_path().wstring().c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"hovwin32-not-loaded.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // Found although no test here loads it through LoadLibraryW.
    EXPECT_NE(GetModuleHandleW(L"libhovwin32.so"), nullptr);
}

} // namespace
