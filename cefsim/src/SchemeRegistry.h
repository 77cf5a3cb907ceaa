// Custom schemes and scheme handler factories of the running runtime, and the
// driving of a resource handler through one request on CEF's IO thread.
//
// Seam for the resource pipeline (IO thread): after the client's
// GetResourceHandler gave NULL, call SchemeRegistry::Get().Start(...); a null
// result means no factory took the request (default handling goes on).
// Otherwise the returned job calls |done| exactly once, on IO, with how the
// request ended. A handler from GetResourceHandler is driven the same way
// through ResourceJob::Start. Keep the job and call Cancel() on it if the
// request dies first (navigation stopped, browser closed): the handler then
// gets Cancel() and |done| reports the cancellation.
//
// Seam for start-up (core): CefInitialize hands CreateRegistrar(PID_BROWSER)
// to CefApp::OnRegisterCustomSchemes and calls Detach() on it afterwards.
#ifndef CEFSIM_SRC_SCHEMEREGISTRY_H_
#define CEFSIM_SRC_SCHEMEREGISTRY_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ResourceJob.h"
#include "SchemeRegistrarImpl.h"
#include "include/cef_scheme.h"
#include "cefsim_export.h"

namespace cefsim {

// One call of CefRegisterSchemeHandlerFactory, as the application made it
// (scheme and domain before any normalisation), kept for tests.
struct FactoryRegistration {
  std::string scheme_name;
  std::string domain_name;
  bool has_factory = false;
};

struct CustomSchemeRegistration {
  std::string scheme_name;
  bool is_standard = false;
  bool is_local = false;
  bool is_display_isolated = false;
};

class CEFSIM_EXPORT SchemeRegistry {
 public:
  static SchemeRegistry& Get();

  // Factories (any thread). Names are lower-cased; the domain counts only
  // for standard schemes. A NULL factory removes the entry.
  void RegisterFactory(const std::string& scheme, const std::string& domain,
                       CefRefPtr<CefSchemeHandlerFactory> factory);
  void ClearFactories();
  // Every RegisterFactory call since the last Reset, in order.
  std::vector<FactoryRegistration> FactoryRegistrations();
  // True when a factory is registered for the scheme of |url|.
  bool HasFactoryFor(const std::string& url);

  // IO thread. Asks the factory matching |request|'s URL (domain match
  // first, then the scheme's empty-domain entry) for a handler and, when it
  // gives one, starts it. NULL when no factory exists or it returned NULL.
  std::shared_ptr<ResourceJob> Start(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request,
                                     ResourceJob::Done done);

  // Custom schemes, per process kind (PID_BROWSER: the application's
  // OnRegisterCustomSchemes; PID_RENDERER: the render process's).
  CefRefPtr<SchemeRegistrarImpl> CreateRegistrar(CefProcessId process);
  std::vector<CustomSchemeRegistration> CustomSchemes(CefProcessId process);
  bool IsStandardScheme(const std::string& scheme);
  bool IsCustomScheme(const std::string& scheme);

  // Runtime start and shutdown.
  void Reset();

  // Used by SchemeRegistrarImpl.
  bool AddCustomScheme(CefProcessId process, const CustomSchemeRegistration& registration);
  bool AddRendererScheme(SchemeRegistrarImpl* registrar,
                         const CustomSchemeRegistration& registration);
  void EndRendererRound(SchemeRegistrarImpl* registrar);
  static std::string Lower(std::string text);

  static std::string SchemeOf(const std::string& url);
  static std::string HostOf(const std::string& url);

 private:
  SchemeRegistry() = default;

  struct FactoryEntry {
    std::string scheme;
    std::string domain;
    CefRefPtr<CefSchemeHandlerFactory> factory;
  };

  CefRefPtr<CefSchemeHandlerFactory> FindFactory(const std::string& scheme,
                                                 const std::string& host);
  bool IsStandardSchemeLocked(const std::string& scheme);
  static bool Normalized(const CustomSchemeRegistration& registration,
                         CustomSchemeRegistration* out);

  std::mutex mutex_;
  std::vector<FactoryEntry> factories_;
  std::vector<FactoryRegistration> factory_registrations_;
  std::vector<CustomSchemeRegistration> browser_schemes_;
  std::vector<CustomSchemeRegistration> renderer_schemes_;
  // Registrations of render processes still registering, by registrar.
  std::map<SchemeRegistrarImpl*, std::vector<CustomSchemeRegistration>> renderer_rounds_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SCHEMEREGISTRY_H_
