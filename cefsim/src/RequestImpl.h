// cefsim's CefRequest. The resource pipeline fills the fields a client cannot
// set (resource and transition type, identifier) and makes the request
// read-only before it hands it to callbacks that must not change it.
#ifndef CEFSIM_SRC_REQUESTIMPL_H_
#define CEFSIM_SRC_REQUESTIMPL_H_

#include <mutex>

#include "include/cef_request.h"
#include "cefsim_export.h"
#include "SimLiveCounter.h"

namespace cefsim {

class CEFSIM_EXPORT RequestImpl : public CefRequest {
 public:
  RequestImpl();
  ~RequestImpl() override;

  // A fresh, process-wide unique identifier (1, 2, ...).
  static uint64 NextIdentifier();

  // A writable deep copy, including the fields only cefsim sets.
  CefRefPtr<RequestImpl> Clone();

  void SetReadOnly(bool read_only);
  void SetResourceType(ResourceType type);
  void SetTransitionType(TransitionType type);
  void SetIdentifier(uint64 identifier);

  bool IsReadOnly() override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;
  CefString GetMethod() override;
  void SetMethod(const CefString& method) override;
  void SetReferrer(const CefString& referrer_url,
                   ReferrerPolicy policy) override;
  CefString GetReferrerURL() override;
  ReferrerPolicy GetReferrerPolicy() override;
  CefRefPtr<CefPostData> GetPostData() override;
  void SetPostData(CefRefPtr<CefPostData> postData) override;
  void GetHeaderMap(HeaderMap& headerMap) override;
  void SetHeaderMap(const HeaderMap& headerMap) override;
  void Set(const CefString& url,
           const CefString& method,
           CefRefPtr<CefPostData> postData,
           const HeaderMap& headerMap) override;
  int GetFlags() override;
  void SetFlags(int flags) override;
  CefString GetFirstPartyForCookies() override;
  void SetFirstPartyForCookies(const CefString& url) override;
  ResourceType GetResourceType() override;
  TransitionType GetTransitionType() override;
  uint64 GetIdentifier() override;

 private:
  // True when a setter may change the request; reports a refused change.
  bool Writable(const char* what);
  static void StripReferer(HeaderMap& map);

  std::mutex mutex_;
  bool read_only_ = false;
  CefString url_;
  CefString method_;
  CefString referrer_url_;
  ReferrerPolicy referrer_policy_;
  CefRefPtr<CefPostData> post_data_;
  HeaderMap headers_;
  int flags_;
  CefString first_party_;
  ResourceType resource_type_;
  TransitionType transition_type_;
  uint64 identifier_ = 0;

  SimLive<SimLiveKind::kRequest> live_;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_REQUESTIMPL_H_
