// CefProcessMessage: a name and an argument list owned by the message.
#ifndef CEFSIM_SRC_SIMPROCESSMESSAGE_H_
#define CEFSIM_SRC_SIMPROCESSMESSAGE_H_

#include "include/cef_process_message.h"
#include "SimLiveCounter.h"
#include "SimValues.h"

namespace cefsim {

class SimProcessMessage : public CefProcessMessage {
 public:
  // |arguments| becomes the message's own list (a new tree).
  SimProcessMessage(const CefString& name, const SimNodePtr& arguments, bool read_only);

  // From now on IsValid() is false and accessors give defaults.
  void Detach();

  bool IsValid() OVERRIDE;
  bool IsReadOnly() OVERRIDE;
  CefRefPtr<CefProcessMessage> Copy() OVERRIDE;
  CefString GetName() OVERRIDE;
  CefRefPtr<CefListValue> GetArgumentList() OVERRIDE;

  // A deep copy of the arguments (null when detached).
  SimNodePtr CopyArguments();

 private:
  const CefString name_;
  const SimValueRef own_;              // owns the argument tree
  CefRefPtr<CefListValue> arguments_;  // the reference handed out
  SimLive<SimLiveKind::kMessage> live_;

  IMPLEMENT_REFCOUNTING(SimProcessMessage);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMPROCESSMESSAGE_H_
