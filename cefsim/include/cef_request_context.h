// Request contexts: the cookie, cache and scheme-handler scope of browsers.
#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_callback.h"
#include "include/cef_cookie.h"
#include "include/cef_request_context_handler.h"
#include "include/cef_values.h"

// Gives access to one context's cookies, preferences, scheme factories and connections. An
// instance comes from the static functions: the global one, a new one made from settings, or one
// that shares the storage of another. ResolveHost and the clearing and closing calls report
// through a callback object, so their work may not be finished when the call returns. The factory
// class is only forward-declared because it appears here just as a CefRefPtr parameter.
class CefSchemeHandlerFactory;

// Told the result of CefRequestContext::ResolveHost (UI thread).
class CEF_EXPORT CefResolveCallback : public virtual CefBase {
 public:
  // A lookup can fail, so read |result| before the list. The list is passed by const reference;
  // copy whatever must outlive the call.
  virtual void OnResolveCompleted(cef_errorcode_t result, const std::vector<CefString>& resolved_ips) = 0;
};

class CEF_EXPORT CefRequestContext : public virtual CefBase {
 public:
  // The global context; NULL when CEF is not running.
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  // The type of the first argument picks the overload: settings configure a new context, while an
  // existing context lends its storage.
  static CefRefPtr<CefRequestContext> CreateContext(const CefRequestContextSettings& settings,
                                                    CefRefPtr<CefRequestContextHandler> handler);

  // A context sharing |other|'s storage.
  static CefRefPtr<CefRequestContext> CreateContext(CefRefPtr<CefRequestContext> other,
                                                    CefRefPtr<CefRequestContextHandler> handler);

  virtual bool IsSame(CefRefPtr<CefRequestContext> other) = 0;
  // Weaker than IsSame: if B was made by CreateContext(A, handler), A and B share storage but are
  // still two contexts.
  virtual bool IsSharingWith(CefRefPtr<CefRequestContext> other) = 0;
  virtual bool IsGlobal() = 0;
  virtual CefRefPtr<CefRequestContextHandler> GetHandler() = 0;
  virtual CefString GetCachePath() = 0;
  virtual CefRefPtr<CefCookieManager> GetDefaultCookieManager(CefRefPtr<CefCompletionCallback> callback) = 0;
  // Applies to this context, whereas the free function CefRegisterSchemeHandlerFactory takes no
  // context argument.
  virtual bool RegisterSchemeHandlerFactory(const CefString& scheme_name,
                                            const CefString& domain_name,
                                            CefRefPtr<CefSchemeHandlerFactory> factory) = 0;
  virtual bool ClearSchemeHandlerFactories() = 0;
  virtual void PurgePluginListCache(bool reload_pages) = 0;
  virtual bool HasPreference(const CefString& name) = 0;
  virtual CefRefPtr<CefValue> GetPreference(const CefString& name) = 0;
  virtual CefRefPtr<CefDictionaryValue> GetAllPreferences(bool include_defaults) = 0;
  virtual bool CanSetPreference(const CefString& name) = 0;
  // |error| is an output that explains a false result.
  virtual bool SetPreference(const CefString& name, CefRefPtr<CefValue> value, CefString& error) = 0;
  virtual void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) = 0;
  virtual void CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) = 0;
  virtual void ResolveHost(const CefString& origin, CefRefPtr<CefResolveCallback> callback) = 0;
  // Answers through its return value and |resolved_ips| without a callback, so it can use only
  // what is already cached.
  virtual cef_errorcode_t ResolveHostCached(const CefString& origin, std::vector<CefString>& resolved_ips) = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
