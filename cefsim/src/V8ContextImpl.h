// A frame document's script context in cefsim's page model. It stands for the
// JavaScript world of one document: the native functions that renderer-side
// components install on its window object (by name), and the running of page
// callbacks inside it. Renderer thread only, except IsValid.
#ifndef CEFSIM_SRC_V8CONTEXTIMPL_H_
#define CEFSIM_SRC_V8CONTEXTIMPL_H_

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "include/cef_v8.h"
#include "cefsim_export.h"
#include "SimLiveCounter.h"

namespace cefsim {

class CEFSIM_EXPORT V8ContextImpl : public CefV8Context {
 public:
  // What the page passes to a query function: the members "request",
  // "persistent", "onSuccess" and "onFailure" of its argument object.
  struct QueryCall {
    CefString request;
    bool persistent = false;
    std::function<void(const CefString& response)> on_success;
    std::function<void(int error_code, const CefString& error_message)> on_failure;
  };
  // Return the function's result; set |exception| to throw instead.
  typedef std::function<int(const QueryCall& call, std::string& exception)> QueryFunction;
  typedef std::function<bool(int request_id, std::string& exception)> CancelFunction;

  V8ContextImpl(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);
  ~V8ContextImpl() override;

  // The page model's window functions.
  void InstallQueryFunction(const std::string& name, QueryFunction fn);
  void InstallCancelFunction(const std::string& name, CancelFunction fn);
  bool HasFunction(const std::string& name) const;

  // The page calls window[name](...) with this context entered. False with
  // |exception| set when the call threw (no such function included).
  bool CallQuery(const std::string& name, const QueryCall& call, int& result,
                 std::string& exception);
  bool CallCancel(const std::string& name, int request_id, bool& result,
                  std::string& exception);

  // Runs |fn| with this context entered (how page callbacks run).
  void RunInContext(const std::function<void()>& fn);

  // The document went away: the context becomes invalid and forgets its
  // window functions (and what they hold).
  void Invalidate();

  // CefV8Context
  CefRefPtr<CefTaskRunner> GetTaskRunner() override;
  bool IsValid() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;
  bool IsSame(CefRefPtr<CefV8Context> that) override;
  bool Eval(const CefString& code,
            CefRefPtr<CefV8Value>& retval,
            CefRefPtr<CefV8Exception>& exception) override;

 private:
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefTaskRunner> task_runner_;
  std::atomic<bool> valid_{true};
  int entered_ = 0;
  std::map<std::string, QueryFunction> query_functions_;
  std::map<std::string, CancelFunction> cancel_functions_;

  SimLive<SimLiveKind::kRendererObject> live_;

  IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_V8CONTEXTIMPL_H_
