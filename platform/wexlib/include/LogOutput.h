#pragma once

#include "wexlib_export.h"

#include <boost/filesystem/path.hpp>

// Where Logger's lines go. Until configure() is called, the first line reads
// the environment: HOV_LOG_DIR (a folder; the file "hov.log" in it is appended
// to, the folder is created when missing; unset or empty: no file) and
// HOV_LOG_STDERR ("1": every line also goes to stderr).
class WEXLIB_EXPORT LogOutput {
public:
    // An empty folder means no log file.
    static void configure(const boost::filesystem::path& folder, bool toStderr);
    // Reads the environment again (see above).
    static void configureFromEnvironment();
    // The file lines are appended to, empty when there is none.
    static boost::filesystem::path currentFile();
};
