/*
 * Implements CEF's request contexts as light objects holding a global flag, a cache path, a
 * handler and a shared storage token. The global context is created on demand while the runtime
 * runs and dropped by a stop hook; others are made fresh or from an existing context whose token
 * they then share. Cookies and scheme factories are passed on to process-wide facilities, so
 * contexts do not isolate them. Preferences and host lookups give fixed answers, and completion
 * callbacks are posted to the UI thread.
 */
#include "SimRequestContext.h"

#include <mutex>

#include "SimCookieManager.h"
#include "SimRuntime.h"
#include "include/cef_scheme.h"

namespace cefsim {

namespace {

struct GlobalState {
  std::mutex mutex;
  CefRefPtr<SimRequestContext> context;
};

GlobalState& G() {
  static GlobalState* state = new GlobalState();
  return *state;
}

const int kDropAtStop = SimRuntime::AddHook(SimHookPhase::kStopped, []() {
  // Declared before the lock guard so that it is destroyed after it: the context is released once
  // the mutex is free. Swapping the two lines would run its destructor under the lock.
  CefRefPtr<SimRequestContext> context;
  std::lock_guard<std::mutex> lock(G().mutex);
  context.swap(G().context);
});

}  // namespace

// The storage pointer serves as an identity: contexts are compared by the address it holds, not by
// the number behind it.
SimRequestContext::SimRequestContext(bool is_global, const std::shared_ptr<int>& storage,
                                     const std::string& cache_path, CefRefPtr<CefRequestContextHandler> handler)
    : is_global_(is_global), storage_(storage), cache_path_(cache_path), handler_(handler) {}

// Gives the same object throughout a run and a new one after a restart, because the stop hook
// empties the slot.
CefRefPtr<SimRequestContext> SimRequestContext::Global() {
  if (!SimRuntime::IsRunning())
    return NULL;
  std::lock_guard<std::mutex> lock(G().mutex);
  if (!G().context) {
    const CefSettings settings = SimRuntime::Settings();
    G().context = new SimRequestContext(true, std::make_shared<int>(0), CefString(&settings.cache_path).ToString(),
                                        NULL);
  }
  return G().context;
}

bool SimRequestContext::IsSame(CefRefPtr<CefRequestContext> other) {
  // The cast gives null both for a null argument and for a context of another class, so either one
  // compares as different.
  SimRequestContext* impl = dynamic_cast<SimRequestContext*>(other.get());
  if (!impl)
    return false;
  // Every handle of the global context is the same context.
  return impl == this || (is_global_ && impl->is_global_);
}

bool SimRequestContext::IsSharingWith(CefRefPtr<CefRequestContext> other) {
  SimRequestContext* impl = dynamic_cast<SimRequestContext*>(other.get());
  // Two contexts created separately do not share, even with equal cache paths; one created from
  // the other does.
  return impl && impl->storage_ == storage_;
}

bool SimRequestContext::IsGlobal() { return is_global_; }

CefRefPtr<CefRequestContextHandler> SimRequestContext::GetHandler() { return handler_; }

CefString SimRequestContext::GetCachePath() { return cache_path_; }

CefRefPtr<CefCookieManager> SimRequestContext::GetDefaultCookieManager(CefRefPtr<CefCompletionCallback> callback) {
  // Every context hands out the one global manager, so a cookie set through one context is visible
  // in all. The result is NULL when the runtime does not run.
  return CefCookieManager::GetGlobalManager(callback);
}

bool SimRequestContext::RegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  // Contexts share one scheme registry here.
  return CefRegisterSchemeHandlerFactory(scheme_name, domain_name, factory);
}

// Clears the shared registry, so factories registered through other contexts go too.
bool SimRequestContext::ClearSchemeHandlerFactories() { return CefClearSchemeHandlerFactories(); }

void SimRequestContext::PurgePluginListCache(bool /*reload_pages*/) {}

// No preference exists here, and the methods below agree on that: none is found, none can be set,
// and the full list is an empty dictionary, not NULL.
bool SimRequestContext::HasPreference(const CefString& /*name*/) { return false; }

CefRefPtr<CefValue> SimRequestContext::GetPreference(const CefString& /*name*/) { return NULL; }

CefRefPtr<CefDictionaryValue> SimRequestContext::GetAllPreferences(bool /*include_defaults*/) {
  return CefDictionaryValue::Create();
}

bool SimRequestContext::CanSetPreference(const CefString& /*name*/) { return false; }

bool SimRequestContext::SetPreference(const CefString& name, CefRefPtr<CefValue> /*value*/, CefString& error) {
  // The caller's error string is filled on each call, since setting a preference fails whatever
  // the name or value.
  error = "Trying to modify an unregistered preference: " + name.ToString();
  return false;
}

// There are no exceptions to clear, but the callback still arrives asynchronously on the UI
// thread. Without that thread the post fails and it is not called.
void SimRequestContext::ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) {
  if (callback)
    SimRuntime::Post(TID_UI, [callback]() { callback->OnComplete(); });
}

void SimRequestContext::CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) {
  if (callback)
    SimRuntime::Post(TID_UI, [callback]() { callback->OnComplete(); });
}

void SimRequestContext::ResolveHost(const CefString& /*origin*/, CefRefPtr<CefResolveCallback> callback) {
  // No network here: every lookup fails.
  if (callback) {
    SimRuntime::Post(TID_UI, [callback]() {
      callback->OnResolveCompleted(ERR_NAME_NOT_RESOLVED, std::vector<CefString>());
    });
  }
}

// Gives the same error as the asynchronous lookup and leaves the caller's address list untouched.
cef_errorcode_t SimRequestContext::ResolveHostCached(const CefString& /*origin*/,
                                                     std::vector<CefString>& /*resolved_ips*/) {
  return ERR_NAME_NOT_RESOLVED;
}

}  // namespace cefsim

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  if (!cefsim::SimRuntime::IsRunning())
    cefsim::SimRuntime::CallWithoutContext("CefRequestContext::GetGlobalContext");
  // When stopped, the call has been recorded above and Global() gives NULL, which is passed on.
  return cefsim::SimRequestContext::Global().get();
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(const CefRequestContextSettings& settings,
                                                              CefRefPtr<CefRequestContextHandler> handler) {
  // A new token for each call, so this context shares storage with no earlier one.
  return new cefsim::SimRequestContext(false, std::make_shared<int>(0), CefString(&settings.cache_path).ToString(),
                                       handler);
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(CefRefPtr<CefRequestContext> other,
                                                              CefRefPtr<CefRequestContextHandler> handler) {
  // Null or a context of another class cannot supply a token, so no context is created.
  cefsim::SimRequestContext* impl = dynamic_cast<cefsim::SimRequestContext*>(other.get());
  if (!impl)
    return NULL;
  // Takes over the token and cache path but not the handler or the global flag. A context made
  // from the global one therefore shares with it, yet IsSame() is false and IsGlobal() is false.
  return new cefsim::SimRequestContext(false, impl->storage(), impl->GetCachePath().ToString(), handler);
}
