// Custom schemes: registration of the scheme in every process and of the
// factories that serve its requests in the browser process.
#ifndef CEF_INCLUDE_CEF_SCHEME_H_
#define CEF_INCLUDE_CEF_SCHEME_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/cef_response.h"
#include "cefsim_export.h"

class CefSchemeHandlerFactory;

// Registers a factory for requests of |scheme_name| (and |domain_name| for
// standard schemes; empty = every domain). A NULL factory removes the entry.
// Any browser-process thread. False when CEF's context is not running.
CEFSIM_EXPORT bool CefRegisterSchemeHandlerFactory(
    const CefString& scheme_name,
    const CefString& domain_name,
    CefRefPtr<CefSchemeHandlerFactory> factory);

// Removes every registered factory. False when CEF's context is not running.
CEFSIM_EXPORT bool CefClearSchemeHandlerFactories();

// Handed to CefApp::OnRegisterCustomSchemes in every process.
class CEFSIM_EXPORT CefSchemeRegistrar : public virtual CefBase {
 public:
  // False if the scheme is already registered or is a built-in one.
  virtual bool AddCustomScheme(const CefString& scheme_name,
                               bool is_standard,
                               bool is_local,
                               bool is_display_isolated) =0;
};

// Creates the resource handler of one request, on the IO thread. NULL lets
// the request go on without a custom handler.
class CefSchemeHandlerFactory : public virtual CefBase {
 public:
  virtual CefRefPtr<CefResourceHandler> Create(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      const CefString& scheme_name,
      CefRefPtr<CefRequest> request) =0;
};

#endif  // CEF_INCLUDE_CEF_SCHEME_H_
