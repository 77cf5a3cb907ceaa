#pragma once

// Calls compiled in translation units that include the maker's registry header,
// CEF's frame header and <windows.h> in different orders. Each .cpp includes
// its headers in its order before this one.

#include "include/cef_frame.h"

#include <memory>
#include <string>
#include <vector>

namespace includeorder {

struct Widget {
    int id;
};

// A frame that records every LoadString call as "text|url".
CefRefPtr<CefFrame> makeRecordingFrame();
std::vector<std::string> recordedLoads(CefRefPtr<CefFrame> frame);

// IncludeOrderMakerFirst.cpp: the maker's and CEF's headers ahead of <windows.h>.
namespace makerfirst {
std::shared_ptr<Widget> lookUp(const std::wstring& name);
void loadText(CefRefPtr<CefFrame> frame, const std::string& text, const std::string& url);
} // namespace makerfirst

// IncludeOrderWindowsFirst.cpp: <windows.h> ahead of the maker's and CEF's headers.
namespace windowsfirst {
std::shared_ptr<Widget> lookUp(const std::wstring& name);
void loadText(CefRefPtr<CefFrame> frame, const std::string& text, const std::string& url);
} // namespace windowsfirst

} // namespace includeorder
