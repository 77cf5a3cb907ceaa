// Drag data: a link, a fragment or file names. Any thread (own lock).
#ifndef CEFSIM_SRC_DRAGDATAIMPL_H_
#define CEFSIM_SRC_DRAGDATAIMPL_H_

#include <mutex>
#include <string>
#include <vector>

#include "SimLiveCounter.h"
#include "include/cef_drag_data.h"

namespace cefsim {

// Reference-counted holder that can be shared between threads: each accessor takes the lock for
// its own call only. Two getter calls in a row may therefore straddle a change by another thread.
class DragDataImpl : public CefDragData {
 public:
  DragDataImpl() = default;
  // Not part of CefDragData, so it is reached through the concrete type. Passing false makes the
  // object writable again.
  void SetReadOnly(bool read_only);

  CefRefPtr<CefDragData> Clone() override;
  bool IsReadOnly() override;
  bool IsLink() override;
  bool IsFragment() override;
  bool IsFile() override;
  CefString GetLinkURL() override;
  CefString GetLinkTitle() override;
  CefString GetLinkMetadata() override;
  CefString GetFragmentText() override;
  CefString GetFragmentHtml() override;
  CefString GetFragmentBaseURL() override;
  CefString GetFileName() override;
  size_t GetFileContents(CefRefPtr<CefStreamWriter> writer) override;
  bool GetFileNames(std::vector<CefString>& names) override;
  void SetLinkURL(const CefString& url) override;
  void SetLinkTitle(const CefString& title) override;
  void SetLinkMetadata(const CefString& data) override;
  void SetFragmentText(const CefString& text) override;
  void SetFragmentHtml(const CefString& html) override;
  void SetFragmentBaseURL(const CefString& base_url) override;
  void ResetFileContents() override;
  void AddFile(const CefString& path, const CefString& display_name) override;

 private:
  // The contents stand apart from the lock and the read-only mark, so Clone can copy them in one
  // assignment; a field added here is cloned with the rest.
  struct Data {
    CefString link_url, link_title, link_metadata;
    CefString fragment_text, fragment_html, fragment_base_url;
    std::vector<CefString> files;
  };

  // Guards data_ and read_only_.
  std::mutex mutex_;
  Data data_;
  bool read_only_ = false;
  SimLive<SimLiveKind::kDragData> live_;

  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_DRAGDATAIMPL_H_
