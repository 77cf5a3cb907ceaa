// Routes JavaScript queries of a page to handlers in the browser process and
// their answers back: a browser-side half living on CEF's UI thread and a
// renderer-side half living on the render process's thread. Both halves must
// be created with the same configuration.
//
// The page calls window.<js_query_function>({request: "...", persistent: bool,
// onSuccess: function(response), onFailure: function(error_code, error_message)})
// which returns the request id, and window.<js_cancel_function>(request_id).
//
// Process messages (names: the function names with "Msg" appended):
//  renderer -> browser, query:  [frame id low, frame id high, is main frame,
//                                context id, request id, request, persistent]
//  renderer -> browser, cancel: [context id, request id (0 = whole context)]
//  browser -> renderer, answer: [context id, request id, true, response] or
//                               [context id, request id, false, code, message]
#ifndef CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#define CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#pragma once

#include "include/base/cef_ref_counted.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"
#include "cefsim_export.h"

struct CEFSIM_EXPORT CefMessageRouterConfig {
  // "cefQuery" and "cefQueryCancel".
  CefMessageRouterConfig();

  CefString js_query_function;
  CefString js_cancel_function;
};

class CEFSIM_EXPORT CefMessageRouterBrowserSide
    : public base::RefCountedThreadSafe<CefMessageRouterBrowserSide> {
 public:
  // Answers one query. Callable from any browser-process thread; the answer
  // reaches the page through CEF's UI thread. A non-persistent query takes one
  // answer; a persistent one any number of successes, ended by a failure.
  // After the query was cancelled every call is ignored.
  class Callback : public CefBase {
   public:
    virtual void Success(const CefString& response) =0;
    virtual void Failure(int error_code, const CefString& error_message) =0;
  };

  // Implemented by the client; not reference counted. Called on the UI thread.
  class Handler {
   public:
    typedef CefMessageRouterBrowserSide::Callback Callback;

    // True takes the query: it must then be answered through |callback|.
    virtual bool OnQuery(CefRefPtr<CefBrowser> /*browser*/,
                         CefRefPtr<CefFrame> /*frame*/,
                         int64 /*query_id*/,
                         const CefString& /*request*/,
                         bool /*persistent*/,
                         CefRefPtr<Callback> /*callback*/) {
      return false;
    }

    // A query this handler took must not be answered any more.
    virtual void OnQueryCanceled(CefRefPtr<CefBrowser> /*browser*/,
                                 CefRefPtr<CefFrame> /*frame*/,
                                 int64 /*query_id*/) {}

    virtual ~Handler() {}
  };

  // NULL if either function name of |config| is empty.
  static CefRefPtr<CefMessageRouterBrowserSide> Create(
      const CefMessageRouterConfig& config);

  virtual bool AddHandler(Handler* handler, bool first) =0;
  virtual bool RemoveHandler(Handler* handler) =0;
  virtual void CancelPending(CefRefPtr<CefBrowser> browser,
                             Handler* handler) =0;
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser,
                              Handler* handler) =0;

  // Wiring from the client's callbacks.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) =0;
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) =0;
  virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame) =0;
  virtual bool OnProcessMessageReceived(
      CefRefPtr<CefBrowser> browser,
      CefProcessId source_process,
      CefRefPtr<CefProcessMessage> message) =0;

 protected:
  friend class base::RefCountedThreadSafe<CefMessageRouterBrowserSide>;
  virtual ~CefMessageRouterBrowserSide() {}
};

class CEFSIM_EXPORT CefMessageRouterRendererSide
    : public base::RefCountedThreadSafe<CefMessageRouterRendererSide> {
 public:
  // NULL if either function name of |config| is empty.
  static CefRefPtr<CefMessageRouterRendererSide> Create(
      const CefMessageRouterConfig& config);

  // Pending requests of |browser| and/or |context| (either may be NULL).
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefV8Context> context) =0;

  // Wiring from the render process handler; all on the renderer thread.
  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) =0;
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) =0;
  virtual bool OnProcessMessageReceived(
      CefRefPtr<CefBrowser> browser,
      CefProcessId source_process,
      CefRefPtr<CefProcessMessage> message) =0;

 protected:
  friend class base::RefCountedThreadSafe<CefMessageRouterRendererSide>;
  virtual ~CefMessageRouterRendererSide() {}
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
