// Export and calling-convention macros of the CEF API. Everything this
// runtime implements lives in the cefsim shared library.
#ifndef CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
#define CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
#pragma once

#include "include/base/cef_build.h"
#include "cefsim_export.h"

#ifndef CEF_EXPORT
#define CEF_EXPORT CEFSIM_EXPORT
#endif

#ifndef CEF_CALLBACK
#define CEF_CALLBACK
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
