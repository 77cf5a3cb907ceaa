// <windows.h> first, then CEF's frame header and the registry lookup.
#include <windows.h>

#include "include/cef_frame.h"
#include "NuvolaLookup.h"

#include "IncludeOrderProbe.h"

namespace includeorder {
namespace windowsfirst {

std::shared_ptr<Widget> lookUp(const std::wstring& name)
{
    return Framework::GetNuvola()->GetObject<Widget>(name);
}

void loadText(CefRefPtr<CefFrame> frame, const std::string& text, const std::string& url)
{
    frame->LoadString(text, url);
}

} // namespace windowsfirst
} // namespace includeorder
