// A client object that serves one request on the IO thread.
#ifndef CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
#define CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_callback.h"
#include "include/cef_cookie.h"
#include "include/cef_request.h"
#include "include/cef_response.h"

// All methods run on the IO thread.
class CefResourceHandler : public virtual CefBase {
 public:
  // True to handle the request (call callback->Continue() once the headers
  // are known); false cancels the request.
  virtual bool ProcessRequest(CefRefPtr<CefRequest> request,
                              CefRefPtr<CefCallback> callback) =0;

  // Status, mime type and headers; response_length -1 when unknown; a
  // non-empty redirectUrl redirects.
  virtual void GetResponseHeaders(CefRefPtr<CefResponse> response,
                                  int64& response_length,
                                  CefString& redirectUrl) =0;

  // Copies up to bytes_to_read bytes and returns true; bytes_read 0 with true
  // means "later, through callback"; false ends the response.
  virtual bool ReadResponse(void* data_out,
                            int bytes_to_read,
                            int& bytes_read,
                            CefRefPtr<CefCallback> callback) =0;

  virtual bool CanGetCookie(const CefCookie& /*cookie*/) { return true; }
  virtual bool CanSetCookie(const CefCookie& /*cookie*/) { return true; }

  // The request was cancelled before it completed.
  virtual void Cancel() =0;
};

#endif  // CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
