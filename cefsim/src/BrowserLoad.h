// One load of one frame: from the navigation request through the resource
// pipeline (IO) to the commit and the end of the frame's load (UI).
#ifndef CEFSIM_SRC_BROWSERLOAD_H_
#define CEFSIM_SRC_BROWSERLOAD_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BrowserImpl.h"
#include "FrameImpl.h"
#include "RequestImpl.h"
#include "ResourceJob.h"

namespace cefsim {

struct BrowserImpl::Load {
  uint64 serial = 0;
  CefRefPtr<FrameImpl> frame;
  int transition = TT_EXPLICIT;
  NavKind kind = NavKind::kNew;
  int history_index = -1;
  bool is_string = false;
  std::string html;
  int extra_flags = 0;
  cef_resource_type_t resource_type = RT_MAIN_FRAME;
  // Chromium's error page for a load that failed before its commit: it
  // commits the failed URL with an empty document, status 0.
  bool error_page = false;

  // Set by UI when the load dies early; the IO side stops at its next step.
  std::atomic<bool> cancelled{false};

  // The URL as it stands (redirects change it); any thread.
  std::string url() {
    std::lock_guard<std::mutex> lock(mutex);
    return url_;
  }
  void set_url(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex);
    url_ = url;
  }

  // IO thread only.
  int redirects = 0;
  bool certificate_allowed = false;
  CefRefPtr<RequestImpl> request;
  std::shared_ptr<ResourceJob> job;
  // OnResourceResponse / GetResourceResponseFilter already ran (IO).
  bool response_announced = false;

  // UI thread only.
  std::weak_ptr<Load> parent;
  bool committed = false;
  int pending = 0;  // sub-frame loads and sub-resources still running
  int status = 0;
  SimPage page;

 private:
  std::mutex mutex;
  std::string url_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERLOAD_H_
