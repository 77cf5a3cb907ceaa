// Downloads. Without a download handler, downloads are refused. UI thread.
#ifndef CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_download_item.h"
#include "cefsim_export.h"

// Takes a download from question to progress: the handler first receives the item with a callback
// that accepts a target path and a choice of save dialog, then receives updates with a second
// callback that can cancel, pause or resume.
class CEFSIM_EXPORT CefBeforeDownloadCallback : public virtual CefBase {
 public:
  virtual void Continue(const CefString& download_path, bool show_dialog) =0;
};

class CEFSIM_EXPORT CefDownloadItemCallback : public virtual CefBase {
 public:
  virtual void Cancel() =0;
  virtual void Pause() =0;
  virtual void Resume() =0;
};

class CefDownloadHandler : public virtual CefBase {
 public:
  // Pure virtual, unlike OnDownloadUpdated, so a concrete handler must implement it and answer
  // through |callback|.
  virtual void OnBeforeDownload(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefDownloadItem> download_item,
      const CefString& suggested_name,
      CefRefPtr<CefBeforeDownloadCallback> callback) =0;

  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> /*browser*/,
                                 CefRefPtr<CefDownloadItem> /*download_item*/,
                                 CefRefPtr<CefDownloadItemCallback> /*callback*/) {}
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
