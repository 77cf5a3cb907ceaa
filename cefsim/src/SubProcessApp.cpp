/*
 * Connects a render process to the browser process. Install registers one factory for the app and
 * one for script contexts; the render-process callbacks then create the message router and pass it
 * contexts and incoming messages. A message the router does not take may be a page event, which is
 * unpacked into SimValues and recorded through SimQueryControl. Commands travel the other way,
 * packed into the argument list of a process message. The router is created in
 * OnWebKitInitialized, so the callbacks that use it test for it first.
 */
#include "SubProcessApp.h"

#include <atomic>

#include "RendererProcess.h"
#include "SimQueryControl.h"
#include "V8ContextImpl.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

const char kSchemeName[] = "hov";
const char kTriggerEventMessage[] = "TriggerEventMessage";
const char kNotifyRequestMessage[] = "NotifyRequestMessage";

SimValue ValueAt(CefRefPtr<CefListValue> list, int index) {
  switch (list->GetType(index)) {
    case VTYPE_BOOL:
      return SimValue::Bool(list->GetBool(index));
    case VTYPE_INT:
      return SimValue::Int(list->GetInt(index));
    case VTYPE_DOUBLE:
      return SimValue::Double(list->GetDouble(index));
    case VTYPE_STRING:
      return SimValue::String(list->GetString(index).ToString());
    case VTYPE_NULL:
      return SimValue::Null();
    default: {
      // Binary, dictionary and list values have no page form here: keep the type.
      SimValue value;
      value.type = list->GetType(index);
      return value;
    }
  }
}

void SetValue(CefRefPtr<CefListValue> list, int index, const SimValue& value) {
  switch (value.type) {
    case VTYPE_BOOL:
      list->SetBool(index, value.bool_value);
      break;
    case VTYPE_INT:
      list->SetInt(index, value.int_value);
      break;
    case VTYPE_DOUBLE:
      list->SetDouble(index, value.double_value);
      break;
    case VTYPE_STRING:
      list->SetString(index, value.string_value);
      break;
    // A type without a page form, such as a list that ValueAt kept by type alone, is written as
    // null. The slot is still filled, so later arguments keep their positions.
    default:
      list->SetNull(index);
      break;
  }
}

}  // namespace

SubProcessApp::SubProcessApp(const CefMessageRouterConfig& config) : config_(config) {}

void SubProcessApp::Install() {
  static std::atomic<bool> installed{false};
  // exchange returns the previous value, so when several threads arrive together just one sees
  // false and registers the factories.
  if (installed.exchange(true))
    return;
  RendererProcess::AddAppFactory([]() -> CefRefPtr<CefApp> {
    // Built inside the factory, so the two function names are read each time an app is created,
    // not when Install runs.
    CefMessageRouterConfig config;
    config.js_query_function = SimQueryControl::RendererQueryFunction();
    config.js_cancel_function = SimQueryControl::RendererCancelFunction();
    return new SubProcessApp(config);
  });
  RendererProcess::SetContextFactory(
      [](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) -> CefRefPtr<CefV8Context> {
        return new V8ContextImpl(browser, frame);
      });
}

void SubProcessApp::OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) {
  // The same flags as the browser process registers.
  registrar->AddCustomScheme(kSchemeName, false, false, false);
}

void SubProcessApp::OnWebKitInitialized() {
  CEF_REQUIRE_RENDERER_THREAD();
  router_ = CefMessageRouterRendererSide::Create(config_);
}

void SubProcessApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (router_)
    router_->OnContextCreated(browser, frame, context);
}

void SubProcessApp::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (router_)
    router_->OnContextReleased(browser, frame, context);
  // Once every handler has seen the release, the context is dead.
  CefRefPtr<V8ContextImpl> page = dynamic_cast<V8ContextImpl*>(context.get());
  // The cast gives null for a context of another class, which is then left alone.
  if (page) {
    // Invalidation is posted, not done here, so code still handling this release sees a valid
    // context. The task captures a counted reference, which keeps the context alive until it has
    // run.
    if (RendererProcess* process = RendererProcess::Current())
      process->PostTask([page]() { page->Invalidate(); });
  }
}

bool SubProcessApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                             CefProcessId source_process,
                                             CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (!browser || !message)
    return false;
  // The router looks first; a message it handles goes no further.
  if (router_ && router_->OnProcessMessageReceived(browser, source_process, message))
    return true;
  if (message->GetName().ToString() == kTriggerEventMessage) {
    DeliverPageEvent(browser, message->GetArgumentList());
    // The name alone decides: the message counts as handled even if DeliverPageEvent drops it for
    // bad arguments.
    return true;
  }
  return false;
}

void SubProcessApp::DeliverPageEvent(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefListValue> args) {
  // An event without a name is not an event.
  if (!args || args->GetSize() == 0 || args->GetType(0) != VTYPE_STRING)
    return;
  SimPageEvent event;
  event.browser_id = browser->GetIdentifier();
  event.name = args->GetString(0).ToString();
  // Index 0 holds the name, so the arguments ("resize", 5, true) give the name "resize" and the
  // values 5 and true.
  for (int i = 1; i < static_cast<int>(args->GetSize()); ++i)
    event.values.push_back(ValueAt(args, i));
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  // Without a main frame the event is still recorded, with its frame fields left at their
  // defaults.
  if (frame) {
    event.frame_id = frame->GetIdentifier();
    event.frame_url = frame->GetURL().ToString();
    // Tells only whether the main frame has a script context at this moment; no page function is
    // called here.
    event.delivered = frame->GetV8Context() != nullptr;
  }
  SimQueryControl::RecordEvent(event);
}

bool SubProcessApp::SendCommand(CefRefPtr<CefBrowser> browser, const std::string& command,
                                const std::vector<SimValue>& values) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (!browser)
    return false;
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(kNotifyRequestMessage);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // The command takes index 0 and values[i] goes to i + 1, so two values fill indexes 1 and 2.
  // DeliverPageEvent reads the same layout in the other direction.
  args->SetString(0, command);
  for (size_t i = 0; i < values.size(); ++i)
    SetValue(args, static_cast<int>(i + 1), values[i]);
  return browser->SendProcessMessage(PID_BROWSER, message);
}

}  // namespace cefsim
