// One download and its progress.
#ifndef CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_
#pragma once

#include "include/cef_base.h"
#include "cefsim_export.h"

// Read-only view of one download: its getters report state, progress, times and names, and none of
// them changes the download. CefBase's reference count governs its lifetime.
class CEFSIM_EXPORT CefDownloadItem : public virtual CefBase {
 public:
  virtual bool IsValid() =0;
  virtual bool IsInProgress() =0;
  virtual bool IsComplete() =0;
  virtual bool IsCanceled() =0;
  virtual int64 GetCurrentSpeed() =0;
  virtual int GetPercentComplete() =0;
  // Signed 64-bit, since a 3 GiB file has 3221225472 bytes, past the int32 maximum of 2147483647.
  virtual int64 GetTotalBytes() =0;
  virtual int64 GetReceivedBytes() =0;
  virtual CefTime GetStartTime() =0;
  virtual CefTime GetEndTime() =0;
  virtual CefString GetFullPath() =0;
  virtual uint32 GetId() =0;
  virtual CefString GetURL() =0;
  virtual CefString GetOriginalUrl() =0;
  virtual CefString GetSuggestedFileName() =0;
  virtual CefString GetContentDisposition() =0;
  virtual CefString GetMimeType() =0;
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_
