/*
 * Keeps one mutex-guarded registry of scheme handler factories and custom scheme names, and uses
 * it to turn a request into a running ResourceJob. The two global functions at the end feed the
 * factory table while the runtime runs. On IO, Start splits the URL into scheme and host, finds a
 * factory, has it create a handler and passes that to the job. The browser process's registrations
 * decide which custom schemes are standard, which governs whether a factory's domain counts.
 * Factories are called and released with the mutex free, since client code may come back into the
 * registry.
 */
#include "SchemeRegistry.h"

#include <algorithm>
#include <cctype>

#include "FrameImpl.h"
#include "RequestImpl.h"
#include "SubProcessApp.h"
#include "SimRuntime.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

bool IsBuiltInScheme(const std::string& scheme) {
  static const char* const kBuiltIn[] = {"http", "https", "file", "ftp", "about", "data"};
  for (const char* name : kBuiltIn) {
    if (scheme == name)
      return true;
  }
  return false;
}

// A letter, then letters, digits, '+', '-' or '.': "my-app" passes, "1app" and "" fail. The casts
// matter because the <cctype> functions are undefined for negative char values.
bool IsValidSchemeName(const std::string& scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
    return false;
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

// The registry and the renderer half start and stop with the runtime.
const bool kHooksInstalled = [] {
  // Registered while this constant is initialised, so no explicit set-up call is needed.
  SimRuntime::AddHook(SimHookPhase::kStarting, [] { SubProcessApp::Install(); });
  // CancelAll belongs on the IO thread, hence this phase. Unfinished jobs end before the factories
  // are released.
  SimRuntime::AddHook(SimHookPhase::kShutdownIo, [] {
    ResourceJob::CancelAll();
    SchemeRegistry::Get().Reset();
  });
  return true;
}();

}  // namespace

std::string SchemeRegistry::Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

SchemeRegistry& SchemeRegistry::Get() {
  static SchemeRegistry* registry = new SchemeRegistry();  // never destroyed: used at exit
  return *registry;
}

std::string SchemeRegistry::SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos)
    return std::string();
  std::string scheme = Lower(url.substr(0, colon));
  return IsValidSchemeName(scheme) ? scheme : std::string();
}

std::string SchemeRegistry::HostOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || url.compare(colon, 3, "://") != 0)
    return std::string();
  const size_t start = colon + 3;
  // The authority is cut off first, so an '@' or ':' in the path or query is not mistaken for user
  // info or a port.
  const size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos)
    authority = authority.substr(at + 1);
  const size_t port = authority.find(':');
  if (port != std::string::npos)
    authority = authority.substr(0, port);
  return Lower(authority);
}

// Scheme and domain together form the key: a second registration replaces the first, and a null
// factory removes the entry or, with none there, changes only the log.
void SchemeRegistry::RegisterFactory(const std::string& scheme, const std::string& domain,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  const std::string scheme_lower = Lower(scheme);
  // Declared before the lock: a replaced factory is released after unlocking.
  CefRefPtr<CefSchemeHandlerFactory> old;
  std::lock_guard<std::mutex> lock(mutex_);
  // Logged with the caller's spelling, removals included. Whether the scheme is standard is looked
  // up just below, at this moment, so a custom scheme has to be registered before its factories
  // for their domain to be kept.
  factory_registrations_.push_back(FactoryRegistration{scheme, domain, factory != nullptr});
  // The domain means something only for standard schemes.
  const std::string domain_lower = IsStandardSchemeLocked(scheme_lower) ? Lower(domain) : std::string();
  auto it = std::find_if(factories_.begin(), factories_.end(), [&](const FactoryEntry& e) {
    return e.scheme == scheme_lower && e.domain == domain_lower;
  });
  if (it != factories_.end()) {
    // Keeps the factory alive past the unlock; its destructor could otherwise call back in and
    // block on the non-recursive mutex.
    old = it->factory;
    if (factory)
      it->factory = factory;
    else
      factories_.erase(it);
  } else if (factory) {
    factories_.push_back(FactoryEntry{scheme_lower, domain_lower, factory});
  }
}

std::vector<FactoryRegistration> SchemeRegistry::FactoryRegistrations() {
  std::lock_guard<std::mutex> lock(mutex_);
  return factory_registrations_;
}

void SchemeRegistry::ClearFactories() {
  std::vector<FactoryEntry> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old.swap(factories_);
  }
  // The client's factories are released here, outside the lock.
}

// Looks at the scheme alone. With a factory only for host "one", a URL on host "two" still gives
// true although FindFactory returns null for it.
bool SchemeRegistry::HasFactoryFor(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(factories_.begin(), factories_.end(),
                     [&](const FactoryEntry& e) { return e.scheme == scheme; });
}

// Expects lower-case arguments, as SchemeOf and HostOf produce them. An exact host wins over the
// entry without a domain, whatever their order in the table: with entries for "one" and "", host
// "one" gets the first and "two" the second.
CefRefPtr<CefSchemeHandlerFactory> SchemeRegistry::FindFactory(const std::string& scheme,
                                                               const std::string& host) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (IsStandardSchemeLocked(scheme) && !host.empty()) {
    for (const auto& e : factories_) {
      if (e.scheme == scheme && e.domain == host)
        return e.factory;
    }
  }
  for (const auto& e : factories_) {
    if (e.scheme == scheme && e.domain.empty())
      return e.factory;
  }
  return nullptr;
}

// Null means that no factory took the request; |done| is then never run, so the caller has to
// carry on itself.
std::shared_ptr<ResourceJob> SchemeRegistry::Start(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request,
                                                   ResourceJob::Done done) {
  CEF_REQUIRE_IO_THREAD();
  if (!request)
    return nullptr;
  const std::string url = request->GetURL().ToString();
  const std::string scheme = SchemeOf(url);
  CefRefPtr<CefSchemeHandlerFactory> factory = FindFactory(scheme, HostOf(url));
  if (!factory)
    return nullptr;

  // The handler sees the request as it stands, read-only and without cookies.
  CefRefPtr<CefRequest> view = request;
  // The copy shields the caller's request from the handler and keeps its identifier and types,
  // which the record reads below. Another CefRequest implementation is passed on as it is.
  if (RequestImpl* impl = dynamic_cast<RequestImpl*>(request.get())) {
    CefRefPtr<RequestImpl> copy = impl->Clone();
    copy->SetReadOnly(true);
    view = copy.get();
  }
  CefRefPtr<CefResourceHandler> handler = factory->Create(browser, frame, scheme, view);
  if (!handler)
    return nullptr;

  ResourceRecord record;
  record.identifier = view->GetIdentifier();
  record.url = url;
  record.scheme = scheme;
  record.resource_type = view->GetResourceType();
  record.transition_type = static_cast<int>(view->GetTransitionType());
  record.browser_id = browser ? browser->GetIdentifier() : 0;
  record.frame_id = frame ? frame->GetIdentifier() : 0;
  // Read through cefsim's own accessor: a call of the frame's API here would
  // count as the client's call on a browser that closed meanwhile.
  const FrameImpl* frame_impl = dynamic_cast<const FrameImpl*>(frame.get());
  record.main_frame = frame_impl ? frame_impl->is_main() : (frame && frame->IsMain());
  record.from_factory = true;
  // ProcessRequest has already been called when this returns.
  return ResourceJob::Start(handler, view, std::move(done), record);
}

// The registration with its name lower-cased; false for a name that is not
// a scheme or is built in.
bool SchemeRegistry::Normalized(const CustomSchemeRegistration& registration,
                                CustomSchemeRegistration* out) {
  *out = registration;
  // |out| is written even when the result is false, so callers use it only after true.
  out->scheme_name = Lower(out->scheme_name);
  return IsValidSchemeName(out->scheme_name) && !IsBuiltInScheme(out->scheme_name);
}

CefRefPtr<SchemeRegistrarImpl> SchemeRegistry::CreateRegistrar(CefProcessId process) {
  {
    // A new registration round replaces the previous one of that process
    // kind. The browser process registers once per runtime start: what the
    // previous run's render processes registered is gone with them.
    std::lock_guard<std::mutex> lock(mutex_);
    // A render process clears nothing here; its list is replaced when its round ends.
    if (process == PID_BROWSER) {
      browser_schemes_.clear();
      renderer_schemes_.clear();
    }
  }
  return new SchemeRegistrarImpl(process);
}

bool SchemeRegistry::AddCustomScheme(CefProcessId process,
                                     const CustomSchemeRegistration& registration) {
  CustomSchemeRegistration entry;
  if (!Normalized(registration, &entry))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  auto& list = process == PID_BROWSER ? browser_schemes_ : renderer_schemes_;
  // Names are compared after lower-casing, so "App" is refused once "app" is in the list.
  for (const auto& existing : list) {
    if (existing.scheme_name == entry.scheme_name)
      return false;
  }
  list.push_back(entry);
  return true;
}

bool SchemeRegistry::AddRendererScheme(SchemeRegistrarImpl* registrar,
                                       const CustomSchemeRegistration& registration) {
  CustomSchemeRegistration entry;
  if (!Normalized(registration, &entry))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // Rounds are kept per registrar, so render processes starting at the same time do not mix their
  // schemes. The pointer serves only as a key.
  renderer_rounds_[registrar].push_back(entry);
  return true;
}

void SchemeRegistry::EndRendererRound(SchemeRegistrarImpl* registrar) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = renderer_rounds_.find(registrar);
  if (it == renderer_rounds_.end())
    return;
  // What the latest render process registered (an app that registered
  // nothing leaves the record alone).
  renderer_schemes_ = it->second;
  // The key must go, since a later registrar could be allocated at the same address and inherit
  // these entries.
  renderer_rounds_.erase(it);
}

std::vector<CustomSchemeRegistration> SchemeRegistry::CustomSchemes(CefProcessId process) {
  std::lock_guard<std::mutex> lock(mutex_);
  return process == PID_BROWSER ? browser_schemes_ : renderer_schemes_;
}

bool SchemeRegistry::IsStandardScheme(const std::string& scheme) {
  std::lock_guard<std::mutex> lock(mutex_);
  return IsStandardSchemeLocked(Lower(scheme));
}

// The caller holds mutex_ and passes a lower-case name. Only the browser process's list is
// consulted after the fixed names, and an unknown scheme counts as not standard.
bool SchemeRegistry::IsStandardSchemeLocked(const std::string& scheme) {
  if (scheme == "http" || scheme == "https" || scheme == "file" || scheme == "ftp" ||
      scheme == "ws" || scheme == "wss")
    return true;
  for (const auto& s : browser_schemes_) {
    if (s.scheme_name == scheme)
      return s.is_standard;
  }
  return false;
}

// Built-in names such as "http" give false, because Normalized keeps them out of the list.
bool SchemeRegistry::IsCustomScheme(const std::string& scheme) {
  const std::string lower = Lower(scheme);
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(browser_schemes_.begin(), browser_schemes_.end(),
                     [&](const CustomSchemeRegistration& s) { return s.scheme_name == lower; });
}

void SchemeRegistry::Reset() {
  // Has to come before the lock, as ClearFactories takes the same mutex. The scheme lists stay
  // until the next browser-process registrar is created.
  ClearFactories();
  std::lock_guard<std::mutex> lock(mutex_);
  factory_registrations_.clear();
}

}  // namespace cefsim

bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name,
                                     const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  // False only means that the runtime is not running; otherwise the result is true, even when a
  // null factory found nothing to remove.
  if (!cefsim::SimRuntime::IsRunning()) {
    cefsim::SimRuntime::CallWithoutContext("CefRegisterSchemeHandlerFactory");
    return false;
  }
  cefsim::SchemeRegistry::Get().RegisterFactory(scheme_name.ToString(), domain_name.ToString(),
                                                factory);
  return true;
}

bool CefClearSchemeHandlerFactories() {
  if (!cefsim::SimRuntime::IsRunning()) {
    cefsim::SimRuntime::CallWithoutContext("CefClearSchemeHandlerFactories");
    return false;
  }
  // Drops the factories only; custom schemes and the registration log remain.
  cefsim::SchemeRegistry::Get().ClearFactories();
  return true;
}
