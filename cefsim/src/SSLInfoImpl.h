// The certificate reported with a certificate error: the page model gives
// only the error, so the certificate itself is empty.
#ifndef CEFSIM_SRC_SSLINFOIMPL_H_
#define CEFSIM_SRC_SSLINFOIMPL_H_

#include "SimLiveCounter.h"
#include "include/cef_ssl_info.h"

namespace cefsim {

// Answers both name queries with the one string it was built with and leaves the other fields
// empty. The name is const, so reads need no lock.
class SSLCertPrincipalImpl : public CefSSLCertPrincipal {
 public:
  explicit SSLCertPrincipalImpl(const std::string& name) : name_(name) {}
  CefString GetDisplayName() override { return name_; }
  CefString GetCommonName() override { return name_; }
  CefString GetLocalityName() override { return CefString(); }
  CefString GetStateOrProvinceName() override { return CefString(); }
  CefString GetCountryName() override { return CefString(); }
  // The list getters clear the caller's vector, so one reused from an earlier call does not keep
  // old entries.
  void GetStreetAddresses(std::vector<CefString>& v) override { v.clear(); }
  void GetOrganizationNames(std::vector<CefString>& v) override { v.clear(); }
  void GetOrganizationUnitNames(std::vector<CefString>& v) override { v.clear(); }
  void GetDomainComponents(std::vector<CefString>& v) override { v.clear(); }

 private:
  const std::string name_;
  IMPLEMENT_REFCOUNTING(SSLCertPrincipalImpl);
};

// Built from a status and a host name: the host becomes the subject, the issuer is a fixed name,
// and the remaining certificate data is reported as absent.
class SSLInfoImpl : public CefSSLInfo {
 public:
  SSLInfoImpl(cef_cert_status_t status, const std::string& host)
      : status_(status), host_(host) {}
  cef_cert_status_t GetCertStatus() override { return status_; }
  // Any status other than CERT_STATUS_NONE counts as an error, and none is ever reported as minor.
  bool IsCertStatusError() override { return status_ != CERT_STATUS_NONE; }
  bool IsCertStatusMinorError() override { return false; }
  // Each call makes a new object, so two results must be compared by name, not by pointer.
  CefRefPtr<CefSSLCertPrincipal> GetSubject() override {
    return new SSLCertPrincipalImpl(host_);
  }
  CefRefPtr<CefSSLCertPrincipal> GetIssuer() override {
    return new SSLCertPrincipalImpl("cefsim test authority");
  }
  // Null, not an empty binary value: callers must test the result before using it. The DER and PEM
  // getters do the same.
  CefRefPtr<CefBinaryValue> GetSerialNumber() override { return nullptr; }
  CefTime GetValidStart() override { return CefTime(); }
  CefTime GetValidExpiry() override { return CefTime(); }
  CefRefPtr<CefBinaryValue> GetDEREncoded() override { return nullptr; }
  CefRefPtr<CefBinaryValue> GetPEMEncoded() override { return nullptr; }
  // Agrees with the two chain getters below, which hand back empty lists.
  size_t GetIssuerChainSize() override { return 0; }
  void GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) override { chain.clear(); }
  void GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) override { chain.clear(); }

 private:
  const cef_cert_status_t status_;
  const std::string host_;
  SimLive<SimLiveKind::kOther> live_;
  IMPLEMENT_REFCOUNTING(SSLInfoImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SSLINFOIMPL_H_
