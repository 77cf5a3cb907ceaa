// What is being dragged: a link, a text or HTML fragment, or files.
#ifndef CEF_INCLUDE_CEF_DRAG_DATA_H_
#define CEF_INCLUDE_CEF_DRAG_DATA_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_stream.h"
#include "cefsim_export.h"

// Carries the payload of a drag, which reaches the client through CefDragHandler::OnDragEnter. The
// predicates tell link, fragment and file apart, and the getters and setters are grouped the same
// way.
class CEFSIM_EXPORT CefDragData : public virtual CefBase {
 public:
  static CefRefPtr<CefDragData> Create();

  virtual CefRefPtr<CefDragData> Clone() =0;
  virtual bool IsReadOnly() =0;
  virtual bool IsLink() =0;
  virtual bool IsFragment() =0;
  virtual bool IsFile() =0;
  virtual CefString GetLinkURL() =0;
  virtual CefString GetLinkTitle() =0;
  virtual CefString GetLinkMetadata() =0;
  virtual CefString GetFragmentText() =0;
  virtual CefString GetFragmentHtml() =0;
  virtual CefString GetFragmentBaseURL() =0;
  virtual CefString GetFileName() =0;
  virtual size_t GetFileContents(CefRefPtr<CefStreamWriter> writer) =0;
  // The list comes back through |names|, a non-const reference; the bool result is separate, so
  // test it before using the list.
  virtual bool GetFileNames(std::vector<CefString>& names) =0;
  // This and the other setters return void, so a refused change is not reported; ask IsReadOnly
  // first.
  virtual void SetLinkURL(const CefString& url) =0;
  virtual void SetLinkTitle(const CefString& title) =0;
  virtual void SetLinkMetadata(const CefString& data) =0;
  virtual void SetFragmentText(const CefString& text) =0;
  virtual void SetFragmentHtml(const CefString& html) =0;
  virtual void SetFragmentBaseURL(const CefString& base_url) =0;
  virtual void ResetFileContents() =0;
  virtual void AddFile(const CefString& path, const CefString& display_name) =0;
};

#endif  // CEF_INCLUDE_CEF_DRAG_DATA_H_
