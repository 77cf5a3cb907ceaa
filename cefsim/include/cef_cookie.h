// Cookie storage.
#ifndef CEF_INCLUDE_CEF_COOKIE_H_
#define CEF_INCLUDE_CEF_COOKIE_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_callback.h"

class CefCookieVisitor;
class CefSetCookieCallback;
class CefDeleteCookiesCallback;

// Any thread unless noted.
class CEF_EXPORT CefCookieManager : public virtual CefBase {
 public:
  // The global manager; NULL when CEF is not running. |callback| (may be
  // NULL) runs on the IO thread once the storage is ready.
  static CefRefPtr<CefCookieManager> GetGlobalManager(CefRefPtr<CefCompletionCallback> callback);

  // A new manager; an empty |path| keeps cookies in memory only.
  static CefRefPtr<CefCookieManager> CreateManager(const CefString& path,
                                                   bool persist_session_cookies,
                                                   CefRefPtr<CefCompletionCallback> callback);

  // Schemes with cookies besides http, https, ws and wss (always supported).
  // Runs on the IO thread; |callback| too.
  virtual void SetSupportedSchemes(const std::vector<CefString>& schemes,
                                   CefRefPtr<CefCompletionCallback> callback) = 0;

  // The visitor runs on the IO thread.
  virtual bool VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) = 0;
  virtual bool VisitUrlCookies(const CefString& url, bool includeHttpOnly, CefRefPtr<CefCookieVisitor> visitor) = 0;

  // False for an invalid |url|.
  virtual bool SetCookie(const CefString& url, const CefCookie& cookie, CefRefPtr<CefSetCookieCallback> callback) = 0;

  // Empty |url| and |cookie_name|: every cookie.
  virtual bool DeleteCookies(const CefString& url,
                             const CefString& cookie_name,
                             CefRefPtr<CefDeleteCookiesCallback> callback) = 0;

  virtual bool SetStoragePath(const CefString& path,
                              bool persist_session_cookies,
                              CefRefPtr<CefCompletionCallback> callback) = 0;

  virtual bool FlushStore(CefRefPtr<CefCompletionCallback> callback) = 0;
};

// Visits cookies on the IO thread.
class CEF_EXPORT CefCookieVisitor : public virtual CefBase {
 public:
  // Return false to stop; set |deleteCookie| to delete the visited cookie.
  virtual bool Visit(const CefCookie& cookie, int count, int total, bool& deleteCookie) = 0;
};

class CEF_EXPORT CefSetCookieCallback : public virtual CefBase {
 public:
  virtual void OnComplete(bool success) = 0;
};

class CEF_EXPORT CefDeleteCookiesCallback : public virtual CefBase {
 public:
  virtual void OnComplete(int num_deleted) = 0;
};

#endif  // CEF_INCLUDE_CEF_COOKIE_H_
