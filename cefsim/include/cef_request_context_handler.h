// Client hooks of a request context.
#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_cookie.h"
#include "include/cef_web_plugin.h"

class CEF_EXPORT CefRequestContextHandler : public virtual CefBase {
 public:
  typedef cef_plugin_policy_t PluginPolicy;

  // The cookie manager of this context (IO thread); NULL for the default.
  virtual CefRefPtr<CefCookieManager> GetCookieManager() { return NULL; }

  // Whether a plugin may load (UI thread); true after changing
  // |plugin_policy|.
  virtual bool OnBeforePluginLoad(const CefString& /*mime_type*/,
                                  const CefString& /*plugin_url*/,
                                  const CefString& /*top_origin_url*/,
                                  CefRefPtr<CefWebPluginInfo> /*plugin_info*/,
                                  PluginPolicy* /*plugin_policy*/) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_
