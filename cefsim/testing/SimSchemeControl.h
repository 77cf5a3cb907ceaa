// Custom schemes and resource handlers, for tests: the registrations of each
// process kind with their flags, and what happened to every request that
// reached a resource handler.
#ifndef CEFSIM_TESTING_SIMSCHEMECONTROL_H_
#define CEFSIM_TESTING_SIMSCHEMECONTROL_H_

#include <string>
#include <vector>

#include "include/internal/cef_types.h"
#include "cefsim_export.h"

namespace cefsim {

struct SimCustomScheme {
  std::string scheme_name;
  bool is_standard = false;
  bool is_local = false;
  bool is_display_isolated = false;
};

// One CefRegisterSchemeHandlerFactory call, scheme and domain as given.
struct SimFactoryRegistration {
  std::string scheme_name;
  std::string domain_name;
  bool has_factory = false;
};

struct SimResourceRequest {
  enum Outcome { kPending, kCancelled, kServed, kRedirected };
  std::string url;
  std::string scheme;
  cef_resource_type_t resource_type = RT_SUB_RESOURCE;
  int transition_type = 0;
  int browser_id = 0;
  long long frame_id = 0;
  bool main_frame = false;
  bool from_factory = false;          // a scheme handler factory's handler
  bool process_request_result = false;
  bool cancel_called = false;         // the handler's Cancel() ran
  Outcome outcome = kPending;
  int status = 0;
  std::string mime_type;
  std::string body;
};

class CEFSIM_EXPORT SimSchemeControl {
 public:
  // PID_BROWSER: from CefApp::OnRegisterCustomSchemes at start-up;
  // PID_RENDERER: from the last render process's registration.
  static std::vector<SimCustomScheme> CustomSchemes(cef_process_id_t process);

  // Every request that reached a resource handler, in start order.
  static std::vector<SimResourceRequest> Requests();
  // Every factory registration of the running runtime, in order.
  static std::vector<SimFactoryRegistration> FactoryRegistrations();
  // Waits until |count| requests for |url| (any URL when empty) have ended.
  static bool WaitForFinished(size_t count, const std::string& url = std::string(),
                              int timeout_ms = 10000);
  static void ClearRequests();
};

}  // namespace cefsim

#endif  // CEFSIM_TESTING_SIMSCHEMECONTROL_H_
