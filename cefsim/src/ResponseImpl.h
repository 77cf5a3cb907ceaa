// cefsim's CefResponse: status, mime type and headers of one response.
#ifndef CEFSIM_SRC_RESPONSEIMPL_H_
#define CEFSIM_SRC_RESPONSEIMPL_H_

#include <mutex>

#include "include/cef_response.h"
#include "cefsim_export.h"
#include "SimLiveCounter.h"

namespace cefsim {

// The setters come from CefResponse, but the switch that blocks them is declared here, so code
// holding only a CefResponse can ask whether it is read-only and cannot change that.
class CEFSIM_EXPORT ResponseImpl : public CefResponse {
 public:
  ResponseImpl();
  ~ResponseImpl() override;

  void SetReadOnly(bool read_only);

  bool IsReadOnly() override;
  int GetStatus() override;
  void SetStatus(int status) override;
  CefString GetStatusText() override;
  void SetStatusText(const CefString& statusText) override;
  CefString GetMimeType() override;
  void SetMimeType(const CefString& mimeType) override;
  CefString GetHeader(const CefString& name) override;
  void GetHeaderMap(HeaderMap& headerMap) override;
  void SetHeaderMap(const HeaderMap& headerMap) override;

 private:
  // Guards the fields from read_only_ to headers_. It is not recursive, so a method holding it
  // must not call another one that locks.
  std::mutex mutex_;
  bool read_only_ = false;
  // Stays 0 until a status is set.
  int status_ = 0;
  CefString status_text_;
  CefString mime_type_;
  HeaderMap headers_;

  SimLive<SimLiveKind::kResponse> live_;

  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_RESPONSEIMPL_H_
