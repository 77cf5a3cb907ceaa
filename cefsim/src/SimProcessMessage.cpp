/*
 * Implements messages that own a tree of arguments and hand out one list handle on it. The message
 * and that handle share a controller, so validity and the read-only flag apply to both at once.
 * Copies get a new tree.
 */
#include "SimProcessMessage.h"

namespace cefsim {

SimProcessMessage::SimProcessMessage(const CefString& name, const SimNodePtr& arguments, bool read_only)
    : name_(name), own_(SimValueRef::Own(arguments, read_only)) {
  // Needs own_ set first: the handle refers to the same controller instead of owning the tree a
  // second time.
  arguments_ = new SimListValue(SimValueRef::Refer(own_.controller, arguments));
}

// Lists handed out earlier become invalid too, through the shared controller.
void SimProcessMessage::Detach() { own_.controller->valid = false; }

bool SimProcessMessage::IsValid() { return own_.controller->valid; }

bool SimProcessMessage::IsReadOnly() { return own_.controller->read_only; }

SimNodePtr SimProcessMessage::CopyArguments() {
  std::lock_guard<std::mutex> lock(own_.controller->mutex);
  SimNodePtr node = own_.Get();
  return node ? SimValueNode::DeepCopy(*node) : nullptr;
}

CefRefPtr<CefProcessMessage> SimProcessMessage::Copy() {
  SimNodePtr copy = CopyArguments();
  if (!copy)
    return NULL;
  // Writable even when this message is read-only.
  return new SimProcessMessage(name_, copy, false);
}

CefString SimProcessMessage::GetName() { return IsValid() ? name_ : CefString(); }

CefRefPtr<CefListValue> SimProcessMessage::GetArgumentList() {
  if (!IsValid())
    return NULL;
  return arguments_;
}

// Deep copies the arguments, so later changes by the sender do not show. The result is read-only;
// null, foreign or detached messages give NULL.
CefRefPtr<CefProcessMessage> MakeReceivedMessage(CefRefPtr<CefProcessMessage> message) {
  SimProcessMessage* impl = dynamic_cast<SimProcessMessage*>(message.get());
  if (!impl)
    return NULL;
  SimNodePtr copy = impl->CopyArguments();
  if (!copy)
    return NULL;
  return new SimProcessMessage(impl->GetName(), copy, true);
}

void DetachMessage(CefRefPtr<CefProcessMessage> message) {
  if (SimProcessMessage* impl = dynamic_cast<SimProcessMessage*>(message.get()))
    impl->Detach();
}

}  // namespace cefsim


CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  if (name.empty())
    return NULL;  // CEF refuses a nameless message
  return new cefsim::SimProcessMessage(name, std::make_shared<cefsim::SimValueNode>(VTYPE_LIST), false);
}
