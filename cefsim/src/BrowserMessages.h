// How process messages cross between the browser and its render process:
// the receiver gets a read-only copy made at send time, detached once its
// callback returns.
#ifndef CEFSIM_SRC_BROWSERMESSAGES_H_
#define CEFSIM_SRC_BROWSERMESSAGES_H_

#include "SimValues.h"
#include "include/cef_process_message.h"

namespace cefsim {

inline CefRefPtr<CefProcessMessage> CopyForReceiver(CefRefPtr<CefProcessMessage> message) {
  return MakeReceivedMessage(message);
}

inline void DetachReceived(CefRefPtr<CefProcessMessage> message) {
  DetachMessage(message);
}

inline CefRefPtr<CefListValue> ReadOnlyListCopy(CefRefPtr<CefListValue> list) {
  return MakeReadOnlyList(list);
}

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERMESSAGES_H_
