/*
 * Models a script context without a script engine. Native functions are kept by name in two maps;
 * a call looks one up, copies it and runs it with the context entered. Entering pushes the context
 * on a per-thread stack, and the static CefV8Context functions report from its top. After
 * Invalidate, calls fail with the same TypeError as for a missing function, and the browser and
 * frame read as null.
 */
#include "V8ContextImpl.h"

#include <algorithm>
#include <vector>

#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// The contexts entered on this thread, innermost last.
thread_local std::vector<V8ContextImpl*> t_entered;

std::string NotAFunction(const std::string& name) {
  return "TypeError: window." + name + " is not a function";
}

}  // namespace

// The task runner is that of the constructing thread, so the context must be created on the thread
// where its tasks are to run.
V8ContextImpl::V8ContextImpl(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame)
    : browser_(browser), frame_(frame), task_runner_(CefTaskRunner::GetForCurrentThread()) {}

V8ContextImpl::~V8ContextImpl() = default;

void V8ContextImpl::InstallQueryFunction(const std::string& name, QueryFunction fn) {
  CEF_REQUIRE_RENDERER_THREAD();
  // A name lives in one map at a time: the last installation wins, whichever kind it is.
  cancel_functions_.erase(name);
  query_functions_[name] = std::move(fn);
}

void V8ContextImpl::InstallCancelFunction(const std::string& name, CancelFunction fn) {
  CEF_REQUIRE_RENDERER_THREAD();
  query_functions_.erase(name);
  cancel_functions_[name] = std::move(fn);
}

bool V8ContextImpl::HasFunction(const std::string& name) const {
  return query_functions_.count(name) > 0 || cancel_functions_.count(name) > 0;
}

bool V8ContextImpl::CallQuery(const std::string& name, const QueryCall& call, int& result,
                              std::string& exception) {
  CEF_REQUIRE_RENDERER_THREAD();
  auto it = query_functions_.find(name);
  if (!valid_ || it == query_functions_.end()) {
    exception = NotAFunction(name);
    return false;
  }
  // Copy: the function may replace itself while it runs.
  QueryFunction fn = it->second;
  bool ok = false;
  RunInContext([&]() {
    // The exception text doubles as the sign that the function threw, so stale text from the
    // caller must go first. |result| is assigned even when the function throws.
    exception.clear();
    result = fn(call, exception);
    ok = exception.empty();
  });
  return ok;
}

bool V8ContextImpl::CallCancel(const std::string& name, int request_id, bool& result,
                               std::string& exception) {
  CEF_REQUIRE_RENDERER_THREAD();
  auto it = cancel_functions_.find(name);
  if (!valid_ || it == cancel_functions_.end()) {
    exception = NotAFunction(name);
    return false;
  }
  // Copied as in CallQuery: a reinstall or Invalidate during the call would otherwise destroy the
  // function while it runs.
  CancelFunction fn = it->second;
  bool ok = false;
  RunInContext([&]() {
    exception.clear();
    result = fn(request_id, exception);
    ok = exception.empty();
  });
  return ok;
}

void V8ContextImpl::RunInContext(const std::function<void()>& fn) {
  CEF_REQUIRE_RENDERER_THREAD();
  // |fn| may drop the last outside reference; this one keeps the object alive until Exit is done.
  CefRefPtr<V8ContextImpl> keep(this);
  Enter();
  fn();
  Exit();
}

void V8ContextImpl::Invalidate() {
  // Cleared first, so code that runs while the functions are being destroyed already finds the
  // context invalid.
  valid_ = false;
  // Drop the functions (and the components they hold) outside the maps.
  std::map<std::string, QueryFunction> queries;
  std::map<std::string, CancelFunction> cancels;
  queries.swap(query_functions_);
  cancels.swap(cancel_functions_);
}

CefRefPtr<CefTaskRunner> V8ContextImpl::GetTaskRunner() {
  return task_runner_;
}

bool V8ContextImpl::IsValid() {
  return valid_;
}

CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  return valid_ ? browser_ : nullptr;
}

CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  return valid_ ? frame_ : nullptr;
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  // cefsim has no JavaScript values.
  return nullptr;
}

bool V8ContextImpl::Enter() {
  CEF_REQUIRE_RENDERER_THREAD();
  // A context may be entered repeatedly; each entry needs its own Exit.
  t_entered.push_back(this);
  ++entered_;
  return true;
}

bool V8ContextImpl::Exit() {
  CEF_REQUIRE_RENDERER_THREAD();
  // Exits must mirror entries. With A entered and then B, A's Exit returns false and changes
  // nothing until B has left.
  if (entered_ == 0 || t_entered.empty() || t_entered.back() != this)
    return false;
  t_entered.pop_back();
  --entered_;
  return true;
}

bool V8ContextImpl::IsSame(CefRefPtr<CefV8Context> that) {
  return that.get() == this;
}

bool V8ContextImpl::Eval(const CefString& /*code*/,
                         CefRefPtr<CefV8Value>& retval,
                         CefRefPtr<CefV8Exception>& exception) {
  // No script engine: nothing is evaluated.
  retval = nullptr;
  exception = nullptr;
  return false;
}

}  // namespace cefsim

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  // The innermost entered context, or null outside any. GetEnteredContext gives the same answer,
  // as both read the top of the stack.
  return cefsim::t_entered.empty() ? nullptr : cefsim::t_entered.back();
}

CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
  return cefsim::t_entered.empty() ? nullptr : cefsim::t_entered.back();
}

bool CefV8Context::InContext() {
  return !cefsim::t_entered.empty();
}
