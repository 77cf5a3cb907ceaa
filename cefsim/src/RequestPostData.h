// cefsim's CefPostData: the element list of a request body.
#ifndef CEFSIM_SRC_REQUESTPOSTDATA_H_
#define CEFSIM_SRC_REQUESTPOSTDATA_H_

#include <mutex>

#include "include/cef_request.h"
#include "SimLiveCounter.h"

namespace cefsim {

class RequestPostData : public CefPostData {
 public:
  RequestPostData();
  ~RequestPostData() override;

  // A writable deep copy of any CefPostData.
  static CefRefPtr<CefPostData> CopyOf(CefRefPtr<CefPostData> source);

  void SetReadOnly(bool read_only);

  bool IsReadOnly() override;
  bool HasExcludedElements() override;
  size_t GetElementCount() override;
  void GetElements(ElementVector& elements) override;
  bool RemoveElement(CefRefPtr<CefPostDataElement> element) override;
  bool AddElement(CefRefPtr<CefPostDataElement> element) override;
  void RemoveElements() override;

 private:
  std::mutex mutex_;
  bool read_only_ = false;
  ElementVector elements_;

  SimLive<SimLiveKind::kRequest> live_;

  IMPLEMENT_REFCOUNTING(RequestPostData);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_REQUESTPOSTDATA_H_
