/*
 * Turns a failed check into one log line, converting the wide message for the narrow format.
 */
#include "HovVerify.h"

#include "Logger.h"
#include "StringHelper.h"

void LogVerifyFailure(const char* function, const char* file, int line,
                      const std::wstring& message)
{
    const std::string text = StringHelper::WtoUTF8(message);
    Logger::LogA(3, "[VERIFY]", "%s@%s:%d %s", function, file, line, text.c_str());
}
