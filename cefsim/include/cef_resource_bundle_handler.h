// Supplies localized strings and resources instead of CEF's pack files.
#ifndef CEF_INCLUDE_CEF_RESOURCE_BUNDLE_HANDLER_H_
#define CEF_INCLUDE_CEF_RESOURCE_BUNDLE_HANDLER_H_
#pragma once

#include "include/cef_base.h"

// Called on several threads of the browser and render processes.
class CEF_EXPORT CefResourceBundleHandler : public virtual CefBase {
 public:
  typedef cef_scale_factor_t ScaleFactor;

  virtual bool GetLocalizedString(int string_id, CefString& string) = 0;
  virtual bool GetDataResource(int resource_id, void*& data, size_t& data_size) = 0;
  virtual bool GetDataResourceForScale(int resource_id,
                                       ScaleFactor scale_factor,
                                       void*& data,
                                       size_t& data_size) = 0;
};

#endif  // CEF_INCLUDE_CEF_RESOURCE_BUNDLE_HANDLER_H_
