// What the browser sub-process executable carries into every render process:
// the "hov" scheme registration, the renderer half of the message router,
// delivery of "TriggerEventMessage" to the page, and the page's commands sent
// as "NotifyRequestMessage". One instance per render process.
#ifndef CEFSIM_SRC_SUBPROCESSAPP_H_
#define CEFSIM_SRC_SUBPROCESSAPP_H_

#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_render_process_handler.h"
#include "include/wrapper/cef_message_router.h"
#include "SimLiveCounter.h"

namespace cefsim {

struct SimValue;

class SubProcessApp : public CefApp, public CefRenderProcessHandler {
 public:
  explicit SubProcessApp(const CefMessageRouterConfig& config);

  // Registers the app and the script-context factory with the render
  // process model (idempotent). Runs when the runtime starts.
  static void Install();

  // Renderer thread: the page runs a command.
  bool SendCommand(CefRefPtr<CefBrowser> browser, const std::string& command,
                   const std::vector<SimValue>& values);
  CefRefPtr<CefMessageRouterRendererSide> router() { return router_; }

  // CefApp
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override;
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // CefRenderProcessHandler
  void OnWebKitInitialized() override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  void DeliverPageEvent(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> args);

  const CefMessageRouterConfig config_;
  CefRefPtr<CefMessageRouterRendererSide> router_;  // renderer thread

  SimLive<SimLiveKind::kOther> live_;

  IMPLEMENT_REFCOUNTING(SubProcessApp);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SUBPROCESSAPP_H_
