// CefCookieManager: an in-memory cookie store. The global manager records
// the schemes the application asks for (readable through the testing API).
#ifndef CEFSIM_SRC_SIMCOOKIEMANAGER_H_
#define CEFSIM_SRC_SIMCOOKIEMANAGER_H_

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_cookie.h"
#include "SimLiveCounter.h"
#include "cefsim_export.h"

namespace cefsim {

class CEFSIM_EXPORT SimCookieManager : public CefCookieManager {
 public:
  SimCookieManager(const std::string& path, bool persist_session_cookies);

  // The global manager of the running runtime (created on first use), or
  // NULL when the runtime does not run.
  static CefRefPtr<SimCookieManager> Global();

  // What SetSupportedSchemes recorded on the global manager (the last
  // call's list; empty when never called) and how often it was called.
  static std::vector<std::string> GlobalSupportedSchemes();
  static int GlobalSetSupportedSchemesCount();

  void SetSupportedSchemes(const std::vector<CefString>& schemes, CefRefPtr<CefCompletionCallback> callback) OVERRIDE;
  bool VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) OVERRIDE;
  bool VisitUrlCookies(const CefString& url, bool includeHttpOnly, CefRefPtr<CefCookieVisitor> visitor) OVERRIDE;
  bool SetCookie(const CefString& url, const CefCookie& cookie, CefRefPtr<CefSetCookieCallback> callback) OVERRIDE;
  bool DeleteCookies(const CefString& url, const CefString& cookie_name,
                     CefRefPtr<CefDeleteCookiesCallback> callback) OVERRIDE;
  bool SetStoragePath(const CefString& path, bool persist_session_cookies,
                      CefRefPtr<CefCompletionCallback> callback) OVERRIDE;
  bool FlushStore(CefRefPtr<CefCompletionCallback> callback) OVERRIDE;

 private:
  struct Entry {
    std::string host;  // from the URL it was set for
    CefCookie cookie;
  };

  void RecordSchemes(const std::vector<std::string>& schemes);
  void Visit(CefRefPtr<CefCookieVisitor> visitor, const std::string& host, bool include_http_only);

  std::mutex mutex_;  // guards the fields below
  std::string path_;
  bool persist_session_cookies_;
  std::vector<std::string> schemes_;
  std::vector<Entry> cookies_;
  SimLive<SimLiveKind::kCookieManager> live_;

  IMPLEMENT_REFCOUNTING(SimCookieManager);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMCOOKIEMANAGER_H_
