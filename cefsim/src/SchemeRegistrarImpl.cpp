/*
 * Passes the custom schemes an application declares on to SchemeRegistry, by a route that depends
 * on the process kind. Browser registrations enter the registry's list at once, while a render
 * process's are collected per registrar and take effect when Detach ends the round. After Detach,
 * AddCustomScheme refuses.
 */
#include "SchemeRegistrarImpl.h"

#include <cstdio>

#include "SchemeRegistry.h"

namespace cefsim {

SchemeRegistrarImpl::SchemeRegistrarImpl(CefProcessId process) : process_(process) {}

bool SchemeRegistrarImpl::AddCustomScheme(const CefString& scheme_name,
                                          bool is_standard,
                                          bool is_local,
                                          bool is_display_isolated) {
  if (detached_) {
    std::fprintf(stderr, "cefsim: AddCustomScheme outside OnRegisterCustomSchemes ignored\n");
    return false;
  }
  CustomSchemeRegistration registration;
  registration.scheme_name = scheme_name.ToString();
  registration.is_standard = is_standard;
  registration.is_local = is_local;
  registration.is_display_isolated = is_display_isolated;
  if (process_ == PID_BROWSER)
    return SchemeRegistry::Get().AddCustomScheme(process_, registration);
  // Each render process registers for itself: duplicates count per process.
  std::lock_guard<std::mutex> lock(mutex_);
  // own_ keeps names as the caller wrote them, so both sides are lowered: "App" after "app" is
  // refused.
  for (const auto& name : own_) {
    if (SchemeRegistry::Lower(name) == SchemeRegistry::Lower(registration.scheme_name))
      return false;
  }
  if (!SchemeRegistry::Get().AddRendererScheme(this, registration))
    return false;
  // Remembered only once the registry accepted it, so an invalid name leaves no trace here.
  own_.push_back(registration.scheme_name);
  return true;
}

void SchemeRegistrarImpl::Detach() {
  // Set before the round is published, so later calls are turned away.
  detached_ = true;
  if (process_ == PID_RENDERER)
    SchemeRegistry::Get().EndRendererRound(this);
}

}  // namespace cefsim
