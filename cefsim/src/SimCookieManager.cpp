/*
 * Keeps cookies in a vector in memory and implements CEF's cookie manager interface over it. Calls
 * check their arguments on the calling thread and then post the work to the IO thread, where the
 * vector is read or changed under the manager's mutex; callbacks and visitors run there once that
 * lock is released. One shared manager is created on demand while the runtime runs and dropped by
 * a stop hook, while the record of schemes set on it has its own mutex and survives until the next
 * start.
 */
#include "SimCookieManager.h"

#include <algorithm>

#include "SimRuntime.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// Shared by the hooks and the static accessors, with each field guarded by this mutex. The schemes
// and their count sit outside the manager so that they can still be read after it has been
// dropped.
struct GlobalState {
  std::mutex mutex;
  CefRefPtr<SimCookieManager> manager;
  std::vector<std::string> schemes;
  int set_schemes_count = 0;
};

// Allocated once and never destroyed, so hooks and late callers can use it during static
// destruction.
GlobalState& G() {
  static GlobalState* state = new GlobalState();
  return *state;
}

// The global manager lives as long as the runtime; the record stays for tests.
const int kDropAtStop = SimRuntime::AddHook(SimHookPhase::kStopped, []() {
  // Declared outside the locked block on purpose: the reference taken by the swap is released
  // after the mutex is unlocked, so a destructor never runs under the global lock.
  CefRefPtr<SimCookieManager> manager;
  {
    std::lock_guard<std::mutex> lock(G().mutex);
    manager.swap(G().manager);
  }
});

// The record is cleared at the next start, not at stop, so a test can read it after CefShutdown.
const int kResetAtStart = SimRuntime::AddHook(SimHookPhase::kStarting, []() {
  std::lock_guard<std::mutex> lock(G().mutex);
  G().schemes.clear();
  G().set_schemes_count = 0;
});

// "scheme://host[:port]/..." -> "host" (lower case); empty when not a URL.
std::string HostOf(const std::string& url) {
  const size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0)
    return std::string();
  size_t start = sep + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // User info must go before the port is looked for, because it can hold a colon itself; cutting
  // at the first colon of "user:pw@host" would leave "user".
  const size_t at = host.rfind('@');
  if (at != std::string::npos)
    host = host.substr(at + 1);
  const size_t colon = host.find(':');
  if (colon != std::string::npos)
    host = host.substr(0, colon);
  // Taking the character as unsigned char matters: std::tolower is undefined for negative values,
  // which bytes above 127 have where char is signed.
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host;
}

// False means there was no IO thread to take the task or it refused it; the function then does not
// run.
bool PostIo(std::function<void()> fn) { return SimRuntime::Post(TID_IO, std::move(fn)); }

}  // namespace

SimCookieManager::SimCookieManager(const std::string& path, bool persist_session_cookies)
    : path_(path), persist_session_cookies_(persist_session_cookies) {}

// The global mutex is held while Settings() takes the runtime's mutex. Hooks run without the
// runtime's mutex, so the two are not taken in the opposite order there; keep it that way.
CefRefPtr<SimCookieManager> SimCookieManager::Global() {
  if (!SimRuntime::IsRunning())
    return NULL;
  std::lock_guard<std::mutex> lock(G().mutex);
  if (!G().manager) {
    const CefSettings settings = SimRuntime::Settings();
    G().manager =
        new SimCookieManager(CefString(&settings.cache_path).ToString(), settings.persist_session_cookies != 0);
  }
  return G().manager;
}

std::vector<std::string> SimCookieManager::GlobalSupportedSchemes() {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().schemes;
}

int SimCookieManager::GlobalSetSupportedSchemesCount() {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().set_schemes_count;
}

// Stores the list on this manager, and in the global record only if this is the current global
// manager. The two mutexes are taken one after the other, never nested.
void SimCookieManager::RecordSchemes(const std::vector<std::string>& schemes) {
  CEF_REQUIRE_IO_THREAD();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    schemes_ = schemes;
  }
  std::lock_guard<std::mutex> lock(G().mutex);
  // A manager made by CreateManager, or one kept from an earlier run, fails this test and leaves
  // the record and its count alone.
  if (G().manager.get() == this) {
    G().schemes = schemes;
    ++G().set_schemes_count;
  }
}

void SimCookieManager::SetSupportedSchemes(const std::vector<CefString>& schemes,
                                           CefRefPtr<CefCompletionCallback> callback) {
  // Converted and captured by value, since the caller's vector may be gone by the time a posted
  // task runs.
  std::vector<std::string> names;
  for (const CefString& scheme : schemes)
    names.push_back(scheme.ToString());
  CefRefPtr<SimCookieManager> self(this);
  // Runs on IO, as CEF does (posted when called elsewhere).
  auto apply = [self, names, callback]() {
    self->RecordSchemes(names);
    if (callback)
      callback->OnComplete();
  };
  // On the IO thread the callback has already run when this method returns; from any other thread
  // it comes later.
  if (CefCurrentlyOn(TID_IO))
    apply();
  else
    PostIo(apply);
}

// Runs on the IO thread. An empty host selects the cookies of every host.
void SimCookieManager::Visit(CefRefPtr<CefCookieVisitor> visitor, const std::string& host, bool include_http_only) {
  // The visitor sees a snapshot and is called without the lock, so it may call SetStoragePath,
  // which locks the same non-recursive mutex. Changes made meanwhile do not affect this walk.
  std::vector<CefCookie> matching;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& entry : cookies_) {
      if (!host.empty() && entry.host != host)
        continue;
      if (!include_http_only && entry.cookie.httponly)
        continue;
      matching.push_back(entry.cookie);
    }
  }
  // Fixed for the whole walk, even when cookies are deleted: three matches are visited as 0, 1 and
  // 2 of 3. With no match the visitor is not called at all.
  const int total = static_cast<int>(matching.size());
  for (int i = 0; i < total; ++i) {
    bool delete_cookie = false;
    const bool more = visitor->Visit(matching[i], i, total, delete_cookie);
    // Handled before the stop check, so a visitor can delete a cookie and end the walk in the same
    // call.
    if (delete_cookie) {
      const std::string name = CefString(&matching[i].name).ToString();
      std::lock_guard<std::mutex> lock(mutex_);
      cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                    [&](const Entry& e) {
                                      return CefString(&e.cookie.name).ToString() == name &&
                                             (host.empty() || e.host == host);
                                    }),
                     cookies_.end());
    }
    if (!more)
      break;
  }
}

// The result only says whether the walk was queued; the visitor is called later on the IO thread.
bool SimCookieManager::VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) {
  if (!visitor)
    return false;
  CefRefPtr<SimCookieManager> self(this);
  return PostIo([self, visitor]() { self->Visit(visitor, std::string(), true); });
}

bool SimCookieManager::VisitUrlCookies(const CefString& url, bool includeHttpOnly, CefRefPtr<CefCookieVisitor> visitor) {
  const std::string host = HostOf(url.ToString());
  if (!visitor || host.empty())
    return false;
  CefRefPtr<SimCookieManager> self(this);
  return PostIo([self, visitor, host, includeHttpOnly]() { self->Visit(visitor, host, includeHttpOnly); });
}

bool SimCookieManager::SetCookie(const CefString& url, const CefCookie& cookie,
                                 CefRefPtr<CefSetCookieCallback> callback) {
  const std::string host = HostOf(url.ToString());
  if (host.empty())
    return false;
  CefRefPtr<SimCookieManager> self(this);
  // The task owns its copy because the caller's cookie need not outlive this call.
  CefCookie copy(cookie);
  return PostIo([self, host, copy, callback]() {
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      const std::string name = CefString(&copy.name).ToString();
      auto& cookies = self->cookies_;
      // Host and name together identify a cookie here. Setting "id" twice for one host leaves a
      // single entry, which moves to the end and is then visited last.
      cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                   [&](const Entry& e) {
                                     return e.host == host && CefString(&e.cookie.name).ToString() == name;
                                   }),
                    cookies.end());
      cookies.push_back(Entry{host, copy});
    }
    // Called after the block above has released the lock, so the callback may use the manager
    // again.
    if (callback)
      callback->OnComplete(true);
  });
}

bool SimCookieManager::DeleteCookies(const CefString& url, const CefString& cookie_name,
                                     CefRefPtr<CefDeleteCookiesCallback> callback) {
  const std::string host = HostOf(url.ToString());
  // An empty URL is a valid request for everything, but a non-empty one without a host is refused
  // before anything is queued.
  if (!url.empty() && host.empty())
    return false;
  // As in CEF: no URL deletes every cookie (whatever the name); a URL and a
  // name delete that cookie of the host, and the store does not count it.
  const std::string name = host.empty() ? std::string() : cookie_name.ToString();
  CefRefPtr<SimCookieManager> self(this);
  return PostIo([self, host, name, callback]() {
    int deleted = 0;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      auto& cookies = self->cookies_;
      const size_t before = cookies.size();
      cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                   [&](const Entry& e) {
                                     // An empty host or name matches anything, so a host without a
                                     // name removes all cookies of that host.
                                     return (host.empty() || e.host == host) &&
                                            (name.empty() || CefString(&e.cookie.name).ToString() == name);
                                   }),
                    cookies.end());
      // For a host with three cookies, an empty name reports 3, while a given name reports -1
      // whether or not it matched.
      deleted = name.empty() ? static_cast<int>(before - cookies.size()) : -1;
    }
    if (callback)
      callback->OnComplete(deleted);
  });
}

// Takes effect at once on the calling thread and leaves the stored cookies as they are; only the
// callback goes through the IO thread.
bool SimCookieManager::SetStoragePath(const CefString& path, bool persist_session_cookies,
                                      CefRefPtr<CefCompletionCallback> callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path.ToString();
    persist_session_cookies_ = persist_session_cookies;
  }
  if (callback)
    PostIo([callback]() { callback->OnComplete(); });
  return true;
}

// There is nothing to write out, so this only completes the callback. With one given, the result
// tells whether it was queued.
bool SimCookieManager::FlushStore(CefRefPtr<CefCompletionCallback> callback) {
  if (callback)
    return PostIo([callback]() { callback->OnComplete(); });
  return true;
}

}  // namespace cefsim

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback> callback) {
  // The call is only recorded and reported here; Global() then gives NULL, so the callback is not
  // posted.
  if (!cefsim::SimRuntime::IsRunning())
    cefsim::SimRuntime::CallWithoutContext("CefCookieManager::GetGlobalManager");
  CefRefPtr<cefsim::SimCookieManager> manager = cefsim::SimCookieManager::Global();
  if (!manager)
    return NULL;
  if (callback)
    cefsim::SimRuntime::Post(TID_IO, [callback]() { callback->OnComplete(); });
  return manager.get();
}

// Needs no running runtime to create the manager, only to deliver the callback. Each call gives a
// separate, empty store.
CefRefPtr<CefCookieManager> CefCookieManager::CreateManager(const CefString& path, bool persist_session_cookies,
                                                            CefRefPtr<CefCompletionCallback> callback) {
  CefRefPtr<cefsim::SimCookieManager> manager = new cefsim::SimCookieManager(path.ToString(), persist_session_cookies);
  if (callback)
    cefsim::SimRuntime::Post(TID_IO, [callback]() { callback->OnComplete(); });
  return manager.get();
}
