#pragma once

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <string>

namespace hovruntimetest {

// A program-data folder of this test process's own, set before anything asks
// for it (the path helper reads the environment once). Call it before the
// host application is made.
inline boost::filesystem::path useFreshProgramData()
{
    static const boost::filesystem::path folder = [] {
        boost::filesystem::path path = boost::filesystem::temp_directory_path() /
                                       boost::filesystem::unique_path("hov-runtime-%%%%-%%%%-%%%%");
        boost::filesystem::create_directories(path);
        setenv("HOV_PROGRAM_DATA", path.string().c_str(), 1);
        // Browser windows are plain X11 windows: Qt needs no OpenGL, and its
        // GLX integration would load (and unload) the system's GL driver.
        setenv("QT_XCB_GL_INTEGRATION", "none", 0);
        return path;
    }();
    return folder;
}

} // namespace hovruntimetest
