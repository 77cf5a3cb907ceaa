// A module that LoadLibraryW's tests load by name from the executable's folder.
#include "hovwin32_testmodule_export.h"

extern "C" HOVWIN32_TESTMODULE_EXPORT int hovwin32TestModuleAnswer()
{
    return 42;
}
