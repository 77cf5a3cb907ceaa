/*
 * Finds the file of a loaded module or of the executable, and the program data folder, and returns
 * them as references that stay valid until the process ends. Each call looks the answer up afresh
 * without a lock; only storing it in the shared PathStore happens under its mutex.
 */
#include "PathHelper.h"

#include "StringHelper.h"

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <link.h>
#include <list>
#include <map>
#include <mutex>

namespace fshelper {

namespace {

namespace fs = boost::filesystem;

// Paths handed out by reference live here for the rest of the process; a
// changed answer gets a new node, so references given earlier stay valid.
struct PathStore {
    std::mutex mutex;
    std::list<fs::path> paths;
    std::map<std::wstring, const fs::path*> appPaths;
    const fs::path* programData = nullptr;

    // The caller holds the mutex. An unchanged answer reuses its node, so repeated calls do not
    // grow the list; list nodes do not move when others are added.
    const fs::path& keep(const fs::path*& slot, const fs::path& value)
    {
        if (!slot || *slot != value) {
            paths.push_back(value);
            slot = &paths.back();
        }
        return *slot;
    }
};

PathStore& store()
{
    static PathStore* instance = new PathStore; // never destroyed
    return *instance;
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

// Does the loaded object's file name stand for the module name? "x.dll" is
// "libx.so", "libx.so.N..." or "x.dll"; another name matches itself and its
// "lib<name>.so" form.
bool matchesModule(const std::string& fileName, const std::string& module)
{
    // Only the file name is lowered here; module must arrive in lower case, as findModule passes
    // it.
    const std::string file = lowerAscii(fileName);
    if (file == module)
        return true;
    std::string stem = module;
    if (endsWith(stem, ".dll"))
        stem.resize(stem.size() - 4);
    // "foo.dll" has the stem "foo", so "libfoo.so" and "libfoo.so.1" match, but "libfoobar.so"
    // does not.
    const std::string so = "lib" + stem + ".so";
    return file == so || startsWith(file, so + ".");
}

struct Search {
    std::string module;
    fs::path found;
};

int visitObject(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0; // the executable itself, or the vdso
    const fs::path file(info->dlpi_name);
    if (!matchesModule(file.filename().string(), search->module))
        return 0;
    search->found = file;
    // A nonzero result ends dl_iterate_phdr, so the first match wins.
    return 1;
}

fs::path executablePath()
{
    boost::system::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe;
}

fs::path findModule(const std::wstring& moduleName)
{
    if (moduleName.empty())
        return executablePath();
    Search search { lowerAscii(StringHelper::WtoUTF8(moduleName)), {} };
    dl_iterate_phdr(&visitObject, &search);
    // A module that is not loaded gets the executable's path, not an empty one.
    if (search.found.empty())
        return executablePath();
    boost::system::error_code error;
    fs::path absolute = fs::absolute(search.found);
    // Resolves symbolic links, which needs the file to exist; failing that, the absolute path is
    // only tidied as text.
    fs::path canonical = fs::canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

} // namespace

const boost::filesystem::path& PathHelper::getAppPath(const std::wstring& moduleName)
{
    const fs::path found = findModule(moduleName);
    PathStore& paths = store();
    std::lock_guard<std::mutex> lock(paths.mutex);
    // A new name gets a null slot from operator[], which keep then fills. The key is the name as
    // given, so "A.dll" and "a.dll" have separate slots.
    return paths.keep(paths.appPaths[moduleName], found);
}

const boost::filesystem::path& PathHelper::getProgramDataFolder()
{
    const char* moved = std::getenv("HOV_PROGRAM_DATA");
    // Unset and empty both select the default. The variable is read on every call, so a change
    // shows in the next result while earlier references keep the old path.
    const fs::path folder = moved && *moved ? fs::path(moved) : fs::path("/var/tmp/hov-programdata");
    boost::system::error_code error;
    // A failure is ignored, so the returned folder need not exist.
    fs::create_directories(folder, error);
    PathStore& paths = store();
    std::lock_guard<std::mutex> lock(paths.mutex);
    return paths.keep(paths.programData, folder);
}

} // namespace fshelper
