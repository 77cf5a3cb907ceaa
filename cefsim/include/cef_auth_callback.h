// Answers a request for credentials. Any thread.
#ifndef CEF_INCLUDE_CEF_AUTH_CALLBACK_H_
#define CEF_INCLUDE_CEF_AUTH_CALLBACK_H_
#pragma once

#include "include/cef_base.h"
#include "cefsim_export.h"

// Carries the answer to a credentials request: whoever holds the reference either supplies a user
// name and password or cancels the request.
class CEFSIM_EXPORT CefAuthCallback : public virtual CefBase {
 public:
  virtual void Continue(const CefString& username,
                        const CefString& password) =0;
  virtual void Cancel() =0;
};

#endif  // CEF_INCLUDE_CEF_AUTH_CALLBACK_H_
