// LoadLibraryW and friends over the dynamic loader.
//
// Modules are opened RTLD_NOW so that an unresolved import fails the load, as
// on Windows, and RTLD_LOCAL so that a module's symbols are reached only
// through GetProcAddress and never interpose on other modules', which is what
// a DLL's exports are.

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <boost/filesystem.hpp>
#include <QString>

#include <windows.h>

#include "LastError.h"

namespace fs = boost::filesystem;
using hovwin32::LastError;

namespace {

std::string toUtf8(LPCWSTR text)
{
    return QString::fromWCharArray(text).toStdString();
}

const fs::path& executableFolder()
{
    static const fs::path folder = [] {
        boost::system::error_code error;
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : exe.parent_path();
    }();
    return folder;
}

// Windows' code for what the loader said: a missing file or a missing
// dependency is ERROR_MOD_NOT_FOUND there too, an unresolved import is
// ERROR_PROC_NOT_FOUND, anything else is a file that is no loadable module.
DWORD classifyLoaderError(const std::string& text)
{
    static const std::string notFound = std::strerror(ENOENT);
    if (text.find("undefined symbol") != std::string::npos)
        return ERROR_PROC_NOT_FOUND;
    if (text.find(notFound) != std::string::npos)
        return ERROR_MOD_NOT_FOUND;
    return ERROR_BAD_EXE_FORMAT;
}

// Opens `file`. On failure the loader's text names the module as the caller
// did (`shownAs`), not by the folder the search found it in: the text goes
// into fixed-size message boxes, and a long build path would push it out.
HMODULE openModule(const std::string& file, const std::string& shownAs)
{
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
        return static_cast<HMODULE>(handle);
    const char* error = dlerror();
    std::string text = error ? error : file + ": cannot be loaded";
    if (text.compare(0, file.size() + 1, file + ":") == 0)
        text.replace(0, file.size(), shownAs);
    LastError::setWithLoaderText(classifyLoaderError(text), QString::fromLocal8Bit(text.c_str()).toStdWString());
    return nullptr;
}

bool isFile(const fs::path& path)
{
    boost::system::error_code error;
    return fs::is_regular_file(path, error);
}

HMODULE executableHandle()
{
    static void* const self = dlopen(nullptr, RTLD_NOW);
    return static_cast<HMODULE>(self);
}

struct ModuleSearch
{
    std::string wanted;    // a file name, or a full path when byPath
    bool byPath = false;
    std::string found;     // the loader's name of the first match
};

int matchLoadedModule(struct dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const fs::path loaded(info->dlpi_name);
    bool match = false;
    if (search->byPath) {
        boost::system::error_code error;
        const fs::path canonical = fs::weakly_canonical(loaded, error);
        match = !error && canonical == fs::path(search->wanted);
    } else {
        match = loaded.filename().string() == search->wanted;
    }
    if (!match)
        return 0;
    search->found = info->dlpi_name;
    return 1;
}

} // namespace

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName)
{
    const std::string name = fileName ? toUtf8(fileName) : std::string();
    if (name.empty()) {
        // dlopen("") would hand out the executable itself.
        LastError::set(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name.find('/') != std::string::npos)
        return openModule(name, name);

    // Windows' order as far as it applies: the executable's folder, the
    // current folder, then the loader's own search path.
    boost::system::error_code error;
    const fs::path currentFolder = fs::current_path(error);
    for (const fs::path& folder : {executableFolder(), error ? fs::path() : currentFolder}) {
        if (folder.empty())
            continue;
        const fs::path candidate = folder / name;
        if (isFile(candidate))
            return openModule(candidate.string(), name);
    }
    return openModule(name, name);
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
    if (!module) {
        LastError::set(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dlclose(module) != 0) {
        LastError::set(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName)
        return executableHandle();
    ModuleSearch search;
    search.wanted = toUtf8(moduleName);
    if (search.wanted.empty()) {
        LastError::set(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    search.byPath = search.wanted.find('/') != std::string::npos;
    boost::system::error_code error;
    if (search.byPath) {
        search.wanted = fs::weakly_canonical(search.wanted, error).string();
        if (error) {
            LastError::set(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
    }

    // The executable is a loaded module too.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error && (search.byPath ? exe.string() == search.wanted : exe.filename().string() == search.wanted))
        return executableHandle();

    dl_iterate_phdr(matchLoadedModule, &search);
    // RTLD_NOLOAD only finds a module that is still loaded; its extra
    // reference is dropped at once, as GetModuleHandleW takes none.
    void* handle = search.found.empty() ? nullptr : dlopen(search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        LastError::set(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle);
    return static_cast<HMODULE>(handle);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module) {
        LastError::set(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Names below 0x10000 are export ordinals, which shared objects have not.
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {
        LastError::set(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(module, procName);
    if (!symbol) {
        LastError::set(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

} // extern "C"
