// Navigations and resource requests of a browser: policy (UI), resource
// loading (IO), certificate errors, quota and render-process ends.
#ifndef CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#pragma once

#include "include/cef_auth_callback.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/cef_response.h"
#include "include/cef_response_filter.h"
#include "include/cef_ssl_info.h"
#include "cefsim_export.h"

// Answers a request that the client decides later. Any thread.
class CEFSIM_EXPORT CefRequestCallback : public virtual CefBase {
 public:
  // False cancels the request.
  virtual void Continue(bool allow) =0;
  virtual void Cancel() =0;
};

class CefRequestHandler : public virtual CefBase {
 public:
  typedef cef_return_value_t ReturnValue;
  typedef cef_termination_status_t TerminationStatus;
  typedef cef_urlrequest_status_t URLRequestStatus;
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // UI thread, before each navigation of each frame (and again for each
  // redirect). True cancels the navigation.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> /*browser*/,
                              CefRefPtr<CefFrame> /*frame*/,
                              CefRefPtr<CefRequest> /*request*/,
                              bool /*is_redirect*/) {
    return false;
  }

  // UI thread; navigations meant for another tab. True cancels.
  virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser> /*browser*/,
                                CefRefPtr<CefFrame> /*frame*/,
                                const CefString& /*target_url*/,
                                WindowOpenDisposition /*target_disposition*/,
                                bool /*user_gesture*/) {
    return false;
  }

  // IO thread; |request| may be changed.
  virtual ReturnValue OnBeforeResourceLoad(
      CefRefPtr<CefBrowser> /*browser*/,
      CefRefPtr<CefFrame> /*frame*/,
      CefRefPtr<CefRequest> /*request*/,
      CefRefPtr<CefRequestCallback> /*callback*/) {
    return RV_CONTINUE;
  }

  // IO thread; asked before the scheme handler factories.
  virtual CefRefPtr<CefResourceHandler> GetResourceHandler(
      CefRefPtr<CefBrowser> /*browser*/,
      CefRefPtr<CefFrame> /*frame*/,
      CefRefPtr<CefRequest> /*request*/) {
    return NULL;
  }

  // IO thread; |new_url| may be changed.
  virtual void OnResourceRedirect(CefRefPtr<CefBrowser> /*browser*/,
                                  CefRefPtr<CefFrame> /*frame*/,
                                  CefRefPtr<CefRequest> /*request*/,
                                  CefString& /*new_url*/) {}

  // IO thread.
  virtual bool OnResourceResponse(CefRefPtr<CefBrowser> /*browser*/,
                                  CefRefPtr<CefFrame> /*frame*/,
                                  CefRefPtr<CefRequest> /*request*/,
                                  CefRefPtr<CefResponse> /*response*/) {
    return false;
  }

  // IO thread.
  virtual CefRefPtr<CefResponseFilter> GetResourceResponseFilter(
      CefRefPtr<CefBrowser> /*browser*/,
      CefRefPtr<CefFrame> /*frame*/,
      CefRefPtr<CefRequest> /*request*/,
      CefRefPtr<CefResponse> /*response*/) {
    return NULL;
  }

  // IO thread.
  virtual void OnResourceLoadComplete(CefRefPtr<CefBrowser> /*browser*/,
                                      CefRefPtr<CefFrame> /*frame*/,
                                      CefRefPtr<CefRequest> /*request*/,
                                      CefRefPtr<CefResponse> /*response*/,
                                      URLRequestStatus /*status*/,
                                      int64 /*received_content_length*/) {}

  // IO thread.
  virtual bool GetAuthCredentials(CefRefPtr<CefBrowser> /*browser*/,
                                  CefRefPtr<CefFrame> /*frame*/,
                                  bool /*isProxy*/,
                                  const CefString& /*host*/,
                                  int /*port*/,
                                  const CefString& /*realm*/,
                                  const CefString& /*scheme*/,
                                  CefRefPtr<CefAuthCallback> /*callback*/) {
    return false;
  }

  // IO thread. True keeps the request open for |callback|; false denies it.
  virtual bool OnQuotaRequest(CefRefPtr<CefBrowser> /*browser*/,
                              const CefString& /*origin_url*/,
                              int64 /*new_size*/,
                              CefRefPtr<CefRequestCallback> /*callback*/) {
    return false;
  }

  // UI thread; a URL of a protocol the browser does not handle.
  virtual void OnProtocolExecution(CefRefPtr<CefBrowser> /*browser*/,
                                   const CefString& /*url*/,
                                   bool& /*allow_os_execution*/) {}

  // UI thread. True keeps the request open for |callback|; false cancels it.
  virtual bool OnCertificateError(CefRefPtr<CefBrowser> /*browser*/,
                                  cef_errorcode_t /*cert_error*/,
                                  const CefString& /*request_url*/,
                                  CefRefPtr<CefSSLInfo> /*ssl_info*/,
                                  CefRefPtr<CefRequestCallback> /*callback*/) {
    return false;
  }

  virtual void OnPluginCrashed(CefRefPtr<CefBrowser> /*browser*/,
                               const CefString& /*plugin_path*/) {}

  virtual void OnRenderViewReady(CefRefPtr<CefBrowser> /*browser*/) {}

  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> /*browser*/,
                                         TerminationStatus /*status*/) {}
};

#endif  // CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
