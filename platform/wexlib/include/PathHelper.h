#pragma once

#include "wexlib_export.h"

#include <boost/filesystem/path.hpp>
#include <string>

namespace fshelper {

class WEXLIB_EXPORT PathHelper {
public:
    // The file of the loaded module of that name: "X.dll" is found as a loaded
    // "libX.so" (or "libX.so.N") or "X.dll"; names compare without regard to
    // ASCII case. An empty name, or a module that is not loaded, gives the
    // executable's path. The reference stays valid for the life of the process.
    static const boost::filesystem::path& getAppPath(const std::wstring& moduleName);
    // The machine-wide program-data folder: $HOV_PROGRAM_DATA when set and not
    // empty, else /var/tmp/hov-programdata. Created when missing (best effort).
    // The reference stays valid for the life of the process.
    static const boost::filesystem::path& getProgramDataFolder();
};

} // namespace fshelper
