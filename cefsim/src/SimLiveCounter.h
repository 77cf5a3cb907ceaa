// Counts of the live objects cefsim hands out, by kind, so that a test can
// show leaks: every count is back at 0 once CefShutdown has returned and the
// test has dropped its references.
//
// Give each object a member of type SimLive<kind>:
//   cefsim::SimLive<cefsim::SimLiveKind::kBrowser> live_;
#ifndef CEFSIM_SRC_SIMLIVECOUNTER_H_
#define CEFSIM_SRC_SIMLIVECOUNTER_H_

#include <string>

#include "cefsim_export.h"

namespace cefsim {

enum class SimLiveKind {
  kBrowser,        // browser-side CefBrowser / CefBrowserHost
  kFrame,          // browser-side CefFrame
  kRendererObject, // renderer-side browsers, frames, V8 contexts and values
  kValue,          // CefValue, CefBinaryValue, CefDictionaryValue, CefListValue
  kMessage,        // CefProcessMessage
  kTask,           // a posted task waiting in a queue
  kTaskRunner,     // CefTaskRunner
  kCommandLine,    // CefCommandLine
  kRequest,        // CefRequest, CefPostData, CefPostDataElement
  kResponse,       // CefResponse
  kCallback,       // callbacks cefsim gives the client (CefCallback, CefRequestCallback, ...)
  kResourceJob,    // a request being served by a resource handler
  kMenuModel,      // CefMenuModel, CefContextMenuParams
  kDragData,       // CefDragData
  kCookieManager,  // CefCookieManager
  kRequestContext, // CefRequestContext
  kRouter,         // message router objects
  kOther,
  kCount
};

class CEFSIM_EXPORT SimLiveCounter {
 public:
  static void Add(SimLiveKind kind);
  static void Remove(SimLiveKind kind);
  static int Count(SimLiveKind kind);
  // Sum over every kind.
  static int Total();
  static const char* Name(SimLiveKind kind);
  // "browser=1 value=3" for the kinds that are not 0; empty when none.
  static std::string Report();
};

// Counts its owner for as long as the owner lives.
template <SimLiveKind K>
class SimLive {
 public:
  SimLive() { SimLiveCounter::Add(K); }
  SimLive(const SimLive&) { SimLiveCounter::Add(K); }
  SimLive& operator=(const SimLive&) { return *this; }
  ~SimLive() { SimLiveCounter::Remove(K); }
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMLIVECOUNTER_H_
