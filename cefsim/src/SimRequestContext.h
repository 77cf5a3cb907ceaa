// CefRequestContext: the global context (and contexts sharing it) as far as
// browser creation needs them.
#ifndef CEFSIM_SRC_SIMREQUESTCONTEXT_H_
#define CEFSIM_SRC_SIMREQUESTCONTEXT_H_

#include <memory>
#include <string>

#include "include/cef_request_context.h"
#include "SimLiveCounter.h"
#include "cefsim_export.h"

namespace cefsim {

// Describes one request context by four values given at construction: the global flag, the storage
// token, the cache path and the handler. They are const members, so a context cannot be re-pointed
// at other storage or another handler later. Contexts built with the same token count as sharing,
// and storage() hands that token out for building a further one. Instances are reference counted
// and belong in a CefRefPtr.
class CEFSIM_EXPORT SimRequestContext : public CefRequestContext {
 public:
  // |storage| identifies what contexts share (cookies, cache).
  SimRequestContext(bool is_global, const std::shared_ptr<int>& storage, const std::string& cache_path,
                    CefRefPtr<CefRequestContextHandler> handler);

  // The global context of the running runtime, or NULL.
  static CefRefPtr<SimRequestContext> Global();

  bool IsSame(CefRefPtr<CefRequestContext> other) OVERRIDE;
  bool IsSharingWith(CefRefPtr<CefRequestContext> other) OVERRIDE;
  bool IsGlobal() OVERRIDE;
  CefRefPtr<CefRequestContextHandler> GetHandler() OVERRIDE;
  CefString GetCachePath() OVERRIDE;
  CefRefPtr<CefCookieManager> GetDefaultCookieManager(CefRefPtr<CefCompletionCallback> callback) OVERRIDE;
  bool RegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                    CefRefPtr<CefSchemeHandlerFactory> factory) OVERRIDE;
  bool ClearSchemeHandlerFactories() OVERRIDE;
  void PurgePluginListCache(bool reload_pages) OVERRIDE;
  bool HasPreference(const CefString& name) OVERRIDE;
  CefRefPtr<CefValue> GetPreference(const CefString& name) OVERRIDE;
  CefRefPtr<CefDictionaryValue> GetAllPreferences(bool include_defaults) OVERRIDE;
  bool CanSetPreference(const CefString& name) OVERRIDE;
  bool SetPreference(const CefString& name, CefRefPtr<CefValue> value, CefString& error) OVERRIDE;
  void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) OVERRIDE;
  void CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) OVERRIDE;
  void ResolveHost(const CefString& origin, CefRefPtr<CefResolveCallback> callback) OVERRIDE;
  cef_errorcode_t ResolveHostCached(const CefString& origin, std::vector<CefString>& resolved_ips) OVERRIDE;

  // Returns a reference to the member, which lasts only as long as this context. Copy the
  // shared_ptr to keep the storage token beyond that.
  const std::shared_ptr<int>& storage() const { return storage_; }

 private:
  const bool is_global_;
  // Holding a share keeps the int alive with this context, so its address cannot be reused by
  // other storage meanwhile.
  const std::shared_ptr<int> storage_;
  const std::string cache_path_;
  // Keeps the handler alive until the context is destroyed. Const fixes which handler is held, not
  // the handler's own state.
  const CefRefPtr<CefRequestContextHandler> handler_;
  SimLive<SimLiveKind::kRequestContext> live_;

  IMPLEMENT_REFCOUNTING(SimRequestContext);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMREQUESTCONTEXT_H_
