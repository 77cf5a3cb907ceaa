/*
 * Keeps one process-wide table of browsers: strong references to the live ones, plus a record per
 * id that stays after its browser has gone. A single mutex guards all of it. Code that changes a
 * record or the live set wakes the shared condition variable after unlocking, and Wait rechecks
 * its predicate on each wake. The hooks registered during static initialization note which
 * browsers are still open as shutdown begins, destroy the remaining ones on the UI thread, then
 * close the X connection.
 */
#include "BrowserRegistry.h"

#include <chrono>

#include "BrowserImpl.h"
#include "SimRuntime.h"
#include "X11Display.h"

namespace cefsim {

namespace {

// Runtime shutdown: CEF destroys the browsers still alive (each gets
// OnBeforeClose) on its UI thread; the X connection goes once the threads
// have stopped.
struct ShutdownHooks {
  ShutdownHooks() {
    SimRuntime::AddHook(SimHookPhase::kShutdownBegins, []() { BrowserRegistry::Get().NoteShutdownBegins(); });
    // Live() returns a copy, so the loop holds no lock and DestroyForShutdown may call back into
    // the registry without a deadlock or a broken iterator.
    SimRuntime::AddHook(SimHookPhase::kShutdownUi, []() {
      for (CefRefPtr<BrowserImpl>& browser : BrowserRegistry::Get().Live())
        browser->DestroyForShutdown();
    });
    SimRuntime::AddHook(SimHookPhase::kStopped, []() { X11Display::Shutdown(); });
  }
};

ShutdownHooks g_shutdown_hooks;

}  // namespace

BrowserRegistry& BrowserRegistry::Get() {
  // Allocated once and not deleted, so threads and static destructors that run late can still use
  // the registry.
  static BrowserRegistry* registry = new BrowserRegistry();
  return *registry;
}

int BrowserRegistry::NextBrowserId() {
  std::lock_guard<std::mutex> lock(mutex_);
  const int id = ++last_id_;
  // Creating the record together with the id lets Read and Wait find it before Add is called. Ids
  // start at 1.
  records_[id].browser_id = id;
  return id;
}

int BrowserRegistry::CreatedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_id_;
}

int BrowserRegistry::AnnouncedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  // Records outlive their browsers, so closed ones must be filtered out: with 1 closed, 2
  // announced and 3 not yet announced, the count is 1.
  for (const auto& entry : records_)
    if (entry.second.announced && !entry.second.closed)
      ++count;
  return count;
}

void BrowserRegistry::Add(CefRefPtr<BrowserImpl> browser) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    live_[browser->id()] = browser;
    records_[browser->id()].browser_id = browser->id();
  }
  changed_.notify_all();
}

void BrowserRegistry::Remove(int browser_id) {
  // Declared outside the locked block so that dropping what may be the last reference, and running
  // the destructor, cannot re-enter a held mutex.
  CefRefPtr<BrowserImpl> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = live_.find(browser_id);
    if (it != live_.end()) {
      released = it->second;
      live_.erase(it);
    }
  }
  changed_.notify_all();
  // |released| goes here, outside the lock.
}

CefRefPtr<BrowserImpl> BrowserRegistry::Find(int browser_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(browser_id);
  return it == live_.end() ? nullptr : it->second;
}

std::vector<CefRefPtr<BrowserImpl>> BrowserRegistry::Live() {
  std::vector<CefRefPtr<BrowserImpl>> browsers;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : live_)
    browsers.push_back(entry.second);
  return browsers;
}

void BrowserRegistry::Update(int browser_id,
                             const std::function<void(BrowserRecord&)>& fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown id gets a fresh record here. |fn| runs under a non-recursive mutex, so it must
    // not call the registry.
    BrowserRecord& record = records_[browser_id];
    record.browser_id = browser_id;
    fn(record);
  }
  changed_.notify_all();
}

void BrowserRegistry::Read(int browser_id,
                           const std::function<void(const BrowserRecord&)>& fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = records_.find(browser_id);
  if (it != records_.end()) {
    fn(it->second);
  } else {
    // An unknown id is shown as a default record without being inserted, so reading leaves the
    // table unchanged. |fn| must not call the registry here either.
    BrowserRecord empty;
    empty.browser_id = browser_id;
    fn(empty);
  }
}

bool BrowserRegistry::Wait(int browser_id,
                           const std::function<bool(const BrowserRecord*)>& done,
                           int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The deadline is fixed once, so wakes caused by other browsers do not extend the wait: with 500
  // ms and a wake at 400, 100 remain.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Looked up again in each round, because the record may have been created while the mutex was
    // released. |done| gets null until then.
    auto it = records_.find(browser_id);
    if (done(it == records_.end() ? nullptr : &it->second))
      return true;
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last check, since the state may have changed just as the deadline passed.
      it = records_.find(browser_id);
      return done(it == records_.end() ? nullptr : &it->second);
    }
  }
}

void BrowserRegistry::CountCallAfterClose(int browser_id, const char* method) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    BrowserRecord& record = records_[browser_id];
    ++record.calls_after_close;
    record.calls_after_close_names.push_back(method);
    ++total_calls_after_close_;
  }
  changed_.notify_all();
}

void BrowserRegistry::ForgetRendererMessages() {
  std::vector<CefRefPtr<CefProcessMessage>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : records_) {
      auto& messages = entry.second.renderer_messages;
      // The references are copied out before the clear, so the messages are released when
      // |dropped| goes, after the mutex is unlocked.
      dropped.insert(dropped.end(), messages.begin(), messages.end());
      messages.clear();
    }
  }
}

void BrowserRegistry::NoteShutdownBegins() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A repeated call replaces the earlier list. With 1, 2 and 3 live and 2 already closing, the
  // result is 1 and 3.
  alive_at_shutdown_.clear();
  for (const auto& entry : live_) {
    auto record = records_.find(entry.first);
    if (record == records_.end() || !record->second.closing)
      alive_at_shutdown_.push_back(entry.first);
  }
}

std::vector<int> BrowserRegistry::AliveAtShutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  return alive_at_shutdown_;
}

int BrowserRegistry::TotalCallsAfterClose() {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_calls_after_close_;
}

bool BrowserRegistry::default_dialog_answer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return default_dialog_answer_;
}

void BrowserRegistry::set_default_dialog_answer(bool accept) {
  std::lock_guard<std::mutex> lock(mutex_);
  default_dialog_answer_ = accept;
}

}  // namespace cefsim
