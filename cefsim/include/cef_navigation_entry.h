// One entry of a browser's navigation history.
#ifndef CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#define CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#pragma once

#include "include/cef_base.h"
#include "cefsim_export.h"

// Read-only view of one history entry: it has getters only, so a caller can inspect the addresses,
// title, transition and load result but cannot change the history through it.
class CEFSIM_EXPORT CefNavigationEntry : public virtual CefBase {
 public:
  typedef cef_transition_type_t TransitionType;

  // A counted reference can outlive the entry it describes, so ask this before relying on the
  // other getters.
  virtual bool IsValid() =0;
  virtual CefString GetURL() =0;
  virtual CefString GetDisplayURL() =0;
  virtual CefString GetOriginalURL() =0;
  virtual CefString GetTitle() =0;
  virtual TransitionType GetTransitionType() =0;
  virtual bool HasPostData() =0;
  virtual CefTime GetCompletionTime() =0;
  virtual int GetHttpStatusCode() =0;
};

#endif  // CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
