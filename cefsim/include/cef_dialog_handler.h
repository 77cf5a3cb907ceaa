// File dialogs that a page opens. UI thread.
#ifndef CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "cefsim_export.h"

class CEFSIM_EXPORT CefFileDialogCallback : public virtual CefBase {
 public:
  virtual void Continue(int selected_accept_filter,
                        const std::vector<CefString>& file_paths) =0;
  virtual void Cancel() =0;
};

class CefDialogHandler : public virtual CefBase {
 public:
  typedef cef_file_dialog_mode_t FileDialogMode;

  // True: the client shows the dialog and answers through |callback|.
  virtual bool OnFileDialog(CefRefPtr<CefBrowser> /*browser*/,
                            FileDialogMode /*mode*/,
                            const CefString& /*title*/,
                            const CefString& /*default_file_path*/,
                            const std::vector<CefString>& /*accept_filters*/,
                            int /*selected_accept_filter*/,
                            CefRefPtr<CefFileDialogCallback> /*callback*/) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
