// Generic asynchronous continuation callbacks.
#ifndef CEF_INCLUDE_CEF_CALLBACK_H_
#define CEF_INCLUDE_CEF_CALLBACK_H_
#pragma once

#include "include/cef_base.h"

// Continues or cancels a pending request. Any thread.
class CEF_EXPORT CefCallback : public virtual CefBase {
 public:
  virtual void Continue() = 0;
  virtual void Cancel() = 0;
};

// Told when an asynchronous operation has completed.
class CEF_EXPORT CefCompletionCallback : public virtual CefBase {
 public:
  virtual void OnComplete() = 0;
};

#endif  // CEF_INCLUDE_CEF_CALLBACK_H_
