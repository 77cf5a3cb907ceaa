// Information about a web plugin.
#ifndef CEF_INCLUDE_CEF_WEB_PLUGIN_H_
#define CEF_INCLUDE_CEF_WEB_PLUGIN_H_
#pragma once

#include "include/cef_base.h"

// A purely abstract interface that reports a plugin's descriptive strings; it stores nothing, so
// an implementing class supplies every value.
class CEF_EXPORT CefWebPluginInfo : public virtual CefBase {
 public:
  virtual CefString GetName() = 0;
  virtual CefString GetPath() = 0;
  virtual CefString GetVersion() = 0;
  virtual CefString GetDescription() = 0;
};

#endif  // CEF_INCLUDE_CEF_WEB_PLUGIN_H_
