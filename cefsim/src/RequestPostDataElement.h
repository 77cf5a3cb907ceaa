// cefsim's CefPostDataElement: empty, a byte buffer or a file name.
#ifndef CEFSIM_SRC_REQUESTPOSTDATAELEMENT_H_
#define CEFSIM_SRC_REQUESTPOSTDATAELEMENT_H_

#include <mutex>
#include <vector>

#include "include/cef_request.h"
#include "SimLiveCounter.h"

namespace cefsim {

// The type decides which content counts: file_ is filled only for a file element, bytes_ only for
// a bytes element.
class RequestPostDataElement : public CefPostDataElement {
 public:
  RequestPostDataElement();
  ~RequestPostDataElement() override;

  // Makes a writable copy with its own byte buffer; null gives an empty element.
  static CefRefPtr<CefPostDataElement> CopyOf(CefRefPtr<CefPostDataElement> source);

  void SetReadOnly(bool read_only);

  bool IsReadOnly() override;
  void SetToEmpty() override;
  void SetToFile(const CefString& fileName) override;
  void SetToBytes(size_t size, const void* bytes) override;
  Type GetType() override;
  CefString GetFile() override;
  size_t GetBytesCount() override;
  size_t GetBytes(size_t size, void* bytes) override;

 private:
  // Guards the fields below and is not recursive, so a method holding it must not call another
  // public method of the same element.
  std::mutex mutex_;
  // Checked by the three SetTo methods; reading stays possible.
  bool read_only_ = false;
  Type type_;
  CefString file_;
  std::vector<unsigned char> bytes_;

  SimLive<SimLiveKind::kRequest> live_;

  IMPLEMENT_REFCOUNTING(RequestPostDataElement);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_REQUESTPOSTDATAELEMENT_H_
