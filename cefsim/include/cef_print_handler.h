// Printing hooks (used on Linux only; declared for CefBrowserProcessHandler).
#ifndef CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#define CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#pragma once

#include "include/cef_base.h"

// Lets a client take part in printing, from the start through settings, dialog and job to the
// reset. Every hook is pure virtual, so an implementing class has to define all five. The classes
// are only forward-declared because they appear here just as CefRefPtr parameters.
class CefBrowser;
class CefPrintSettings;
class CefPrintDialogCallback;
class CefPrintJobCallback;

class CEF_EXPORT CefPrintHandler : public virtual CefBase {
 public:
  virtual void OnPrintStart(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnPrintSettings(CefRefPtr<CefPrintSettings> settings, bool get_defaults) = 0;
  // |callback| lets the client deliver the user's choice after this method has returned.
  virtual bool OnPrintDialog(bool has_selection, CefRefPtr<CefPrintDialogCallback> callback) = 0;
  virtual bool OnPrintJob(const CefString& document_name,
                          const CefString& pdf_file_path,
                          CefRefPtr<CefPrintJobCallback> callback) = 0;
  virtual void OnPrintReset() = 0;
};

#endif  // CEF_INCLUDE_CEF_PRINT_HANDLER_H_
