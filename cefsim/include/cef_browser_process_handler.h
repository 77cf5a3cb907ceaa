// Browser-process callbacks of the application.
#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_command_line.h"
#include "include/cef_print_handler.h"
#include "include/cef_values.h"

class CEF_EXPORT CefBrowserProcessHandler : public virtual CefBase {
 public:
  // UI thread, once CEF's context is ready.
  virtual void OnContextInitialized() {}

  // Before a child process starts: UI thread for a render process, IO thread
  // for other children.
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> /*command_line*/) {}

  // IO thread, when a render process's main thread is created; |extra_info|
  // reaches CefRenderProcessHandler::OnRenderThreadCreated.
  virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> /*extra_info*/) {}

  // Linux printing only.
  virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return NULL; }
};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
