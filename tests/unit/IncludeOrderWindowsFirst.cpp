// <windows.h> first, then CEF's frame header and the registry lookup.
#include <windows.h>

#include "include/cef_frame.h"
#include "NuvolaLookup.h"

#include "IncludeOrderProbe.h"

namespace includeorder {
namespace windowsfirst {
#include "IncludeOrderCalls.inc"
} // namespace windowsfirst
} // namespace includeorder
