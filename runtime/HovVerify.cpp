#include "HovVerify.h"

#include "Logger.h"
#include "StringHelper.h"

namespace {

// The file name at the end of a path, with either kind of separator: the line
// names the source file, not the folder the build found it in.
const char* fileName(const char* path)
{
    const char* name = path;
    for (const char* at = path; *at; ++at)
        if (*at == '/' || *at == '\\')
            name = at + 1;
    return name;
}

} // namespace

void LogVerifyFailure(const char* function, const char* file, int line,
                      const std::wstring& message)
{
    const std::string text = StringHelper::WtoUTF8(message);
    Logger::LogA(3, "[VERIFY]", "%s@%s:%d %s", function, fileName(file), line, text.c_str());
}
