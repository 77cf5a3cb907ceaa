// The CefSchemeRegistrar handed to CefApp::OnRegisterCustomSchemes. It is
// valid only during that call; afterwards AddCustomScheme refuses.
#ifndef CEFSIM_SRC_SCHEMEREGISTRARIMPL_H_
#define CEFSIM_SRC_SCHEMEREGISTRARIMPL_H_

#include <atomic>
#include <mutex>
#include <vector>

#include "include/cef_scheme.h"
#include "cefsim_export.h"
#include "SimLiveCounter.h"

namespace cefsim {

struct CustomSchemeRegistration;

class CEFSIM_EXPORT SchemeRegistrarImpl : public CefSchemeRegistrar {
 public:
  explicit SchemeRegistrarImpl(CefProcessId process);

  bool AddCustomScheme(const CefString& scheme_name,
                       bool is_standard,
                       bool is_local,
                       bool is_display_isolated) override;

  // Ends the registration round; a render process's registrations become
  // the ones SchemeRegistry reports for PID_RENDERER.
  void Detach();

 private:
  const CefProcessId process_;
  std::atomic<bool> detached_{false};
  std::mutex mutex_;
  std::vector<std::string> own_;  // this registrar's schemes (a render process's)

  SimLive<SimLiveKind::kOther> live_;

  IMPLEMENT_REFCOUNTING(SchemeRegistrarImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SCHEMEREGISTRARIMPL_H_
