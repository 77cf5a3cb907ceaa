// A snapshot of one history entry for GetNavigationEntries.
#ifndef CEFSIM_SRC_NAVIGATIONENTRYIMPL_H_
#define CEFSIM_SRC_NAVIGATIONENTRYIMPL_H_

#include <string>

#include "include/cef_navigation_entry.h"

namespace cefsim {

// Holds copies of its values in const members, so an entry does not change when the history moves
// on.
class NavigationEntryImpl : public CefNavigationEntry {
 public:
  NavigationEntryImpl(const std::string& url, const std::string& title,
                      int transition, int status)
      : url_(url), title_(title), transition_(transition), status_(status) {}

  bool IsValid() override { return true; }
  // One stored URL answers all three URL getters, so display and original URL do not differ from
  // it.
  CefString GetURL() override { return url_; }
  CefString GetDisplayURL() override { return url_; }
  CefString GetOriginalURL() override { return url_; }
  CefString GetTitle() override { return title_; }
  // The transition is kept as a plain int and cast back unchecked, so the creator must pass a
  // TransitionType value.
  TransitionType GetTransitionType() override {
    return static_cast<TransitionType>(transition_);
  }
  bool HasPostData() override { return false; }
  // No time is recorded; the result is a default CefTime.
  CefTime GetCompletionTime() override { return CefTime(); }
  int GetHttpStatusCode() override { return status_; }

 private:
  const std::string url_;
  const std::string title_;
  const int transition_;
  const int status_;
  IMPLEMENT_REFCOUNTING(NavigationEntryImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_NAVIGATIONENTRYIMPL_H_
