// Geolocation permission requests. Without a handler they are denied.
#ifndef CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_
#define CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "cefsim_export.h"

class CEFSIM_EXPORT CefGeolocationCallback : public virtual CefBase {
 public:
  virtual void Continue(bool allow) =0;
};

class CefGeolocationHandler : public virtual CefBase {
 public:
  virtual bool OnRequestGeolocationPermission(
      CefRefPtr<CefBrowser> /*browser*/,
      const CefString& /*requesting_url*/,
      int /*request_id*/,
      CefRefPtr<CefGeolocationCallback> /*callback*/) {
    return false;
  }

  virtual void OnCancelGeolocationPermission(CefRefPtr<CefBrowser> /*browser*/,
                                             int /*request_id*/) {}
};

#endif  // CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_
