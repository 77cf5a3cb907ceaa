// The certificate of a secure connection, as reported with a certificate
// error.
#ifndef CEF_INCLUDE_CEF_SSL_INFO_H_
#define CEF_INCLUDE_CEF_SSL_INFO_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_values.h"
#include "cefsim_export.h"

// Subject or issuer of a certificate.
class CEFSIM_EXPORT CefSSLCertPrincipal : public virtual CefBase {
 public:
  virtual CefString GetDisplayName() =0;
  virtual CefString GetCommonName() =0;
  virtual CefString GetLocalityName() =0;
  virtual CefString GetStateOrProvinceName() =0;
  virtual CefString GetCountryName() =0;
  // A certificate name can repeat this field, so the values fill a list supplied by the caller
  // instead of forming one string.
  virtual void GetStreetAddresses(std::vector<CefString>& addresses) =0;
  virtual void GetOrganizationNames(std::vector<CefString>& names) =0;
  virtual void GetOrganizationUnitNames(std::vector<CefString>& names) =0;
  virtual void GetDomainComponents(std::vector<CefString>& components) =0;
};

// Joins the verification status with the certificate's own data: its principals, validity period,
// encoded bytes and issuer chain.
class CEFSIM_EXPORT CefSSLInfo : public virtual CefBase {
 public:
  typedef std::vector<CefRefPtr<CefBinaryValue> > IssuerChainBinaryList;

  virtual cef_cert_status_t GetCertStatus() =0;
  // The status is a set of flags, some of which are not errors, so a nonzero GetCertStatus does
  // not by itself mean failure.
  virtual bool IsCertStatusError() =0;
  // Separates problems such as a revocation check that could not be made from serious ones; a
  // minor error still counts as an error.
  virtual bool IsCertStatusMinorError() =0;
  virtual CefRefPtr<CefSSLCertPrincipal> GetSubject() =0;
  virtual CefRefPtr<CefSSLCertPrincipal> GetIssuer() =0;
  virtual CefRefPtr<CefBinaryValue> GetSerialNumber() =0;
  virtual CefTime GetValidStart() =0;
  virtual CefTime GetValidExpiry() =0;
  virtual CefRefPtr<CefBinaryValue> GetDEREncoded() =0;
  // PEM is text, yet it is returned as binary data like the DER form.
  virtual CefRefPtr<CefBinaryValue> GetPEMEncoded() =0;
  virtual size_t GetIssuerChainSize() =0;
  virtual void GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) =0;
  virtual void GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) =0;
};

#endif  // CEF_INCLUDE_CEF_SSL_INFO_H_
