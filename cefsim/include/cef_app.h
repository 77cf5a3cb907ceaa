// Process start-up and shut-down, and the application object.
#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_resource_bundle_handler.h"
#include "include/cef_scheme.h"

class CefApp;

// Runs a sub-process (a "--type" switch on the command line) and returns its
// exit code; returns -1 at once in the browser process.
CEF_EXPORT int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Starts CEF's browser process on the calling thread. Only
// |settings.multi_threaded_message_loop| = 1 is supported: CEF then runs its
// own UI thread and the caller pumps nothing. True at once if CEF already
// runs.
CEF_EXPORT bool CefInitialize(const CefMainArgs& args,
                              const CefSettings& settings,
                              CefRefPtr<CefApp> application,
                              void* windows_sandbox_info);

// Shuts CEF down, on the thread that called CefInitialize. Does nothing when
// no start succeeded.
CEF_EXPORT void CefShutdown();

// Message-loop integration for the single-threaded loop (not supported here:
// these return at once).
CEF_EXPORT void CefDoMessageLoopWork();
CEF_EXPORT void CefRunMessageLoop();
CEF_EXPORT void CefQuitMessageLoop();

CEF_EXPORT void CefSetOSModalLoop(bool osModalLoop);

CEF_EXPORT void CefEnableHighDPISupport();

// The application object: process-level callbacks.
class CEF_EXPORT CefApp : public virtual CefBase {
 public:
  // Main thread of each process, during start-up; |process_type| is empty in
  // the browser process.
  virtual void OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                             CefRefPtr<CefCommandLine> /*command_line*/) {}

  // Main thread of every process, during start-up.
  virtual void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> /*registrar*/) {}

  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return NULL; }

  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return NULL; }

  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return NULL; }
};

#endif  // CEF_INCLUDE_CEF_APP_H_
