// Helpers shared by the value wrappers, and the statics of cef_values.h.
#include "SimValues.h"

namespace cefsim {
namespace values_internal {

// Tries each wrapper class in turn with dynamic_cast, so a CefBase from another implementation
// ends in false. |out| is written only when the result is true.
bool RefOf(CefBase* value, SimValueRef* out) {
  if (!value)
    return false;
  if (SimListValue* list = dynamic_cast<SimListValue*>(value)) {
    *out = list->ref();
    return true;
  }
  if (SimDictionaryValue* dict = dynamic_cast<SimDictionaryValue*>(value)) {
    *out = dict->ref();
    return true;
  }
  if (SimBinaryValue* binary = dynamic_cast<SimBinaryValue*>(value)) {
    *out = binary->ref();
    return true;
  }
  if (SimCefValue* v = dynamic_cast<SimCefValue*>(value)) {
    *out = v->ref();
    return true;
  }
  return false;
}

// Even data that is to move is deep-copied here; the move is completed by the caller, which
// invalidates the source when |detach| is set. The source's mutex is released on return, so a
// caller can lock the target afterwards without holding both. With a null |target| the tree
// comparison always differs, and the callers that pass one ignore |detach|.
SimNodePtr TakeForInsert(const SimValueRef& ref, const SimControllerPtr& target, bool* detach) {
  *detach = false;
  if (!ref.controller)
    return nullptr;
  std::lock_guard<std::mutex> lock(ref.controller->mutex);
  SimNodePtr node = ref.Get();
  if (!node)
    return nullptr;
  *detach = !ref.owned && !ref.controller->read_only && ref.controller != target;
  return SimValueNode::DeepCopy(*node);
}

// The flag sits on the controller, not on the node, so each reference that shares this controller
// is affected, not just |ref|.
void Invalidate(const SimValueRef& ref) {
  if (ref.controller)
    ref.controller->valid = false;
}

// Compares node pointers, not contents. Two references without a node do not count as the same.
bool IsSameNode(const SimValueRef& mine, CefBase* that) {
  SimValueRef other;
  if (!RefOf(that, &other))
    return false;
  SimNodePtr node = mine.Get();
  return node && node == other.Get();
}

// Copies the other side first and locks |mine| only after that lock is gone. Both values may sit
// in one tree, where holding its std::mutex twice would hang.
bool IsEqualNode(const SimValueRef& mine, CefBase* that) {
  SimValueRef other;
  if (!RefOf(that, &other))
    return false;
  bool detach = false;
  SimNodePtr theirs = TakeForInsert(other, nullptr, &detach);
  if (!theirs)
    return false;
  std::lock_guard<std::mutex> lock(mine.controller->mutex);
  SimNodePtr node = mine.Get();
  return node && SimValueNode::DeepEqual(*node, *theirs);
}

SimNodePtr CopyNode(const SimValueRef& mine, bool exclude_empty_children) {
  std::lock_guard<std::mutex> lock(mine.controller->mutex);
  SimNodePtr node = mine.Get();
  return node ? SimValueNode::DeepCopy(*node, exclude_empty_children) : nullptr;
}

bool InsertComplex(CefBase* value, CefValueType expected, const SimControllerPtr& target,
                   const std::function<bool(const SimNodePtr&)>& put) {
  SimValueRef ref;
  if (!RefOf(value, &ref))
    return false;
  bool detach = false;
  SimNodePtr copy = TakeForInsert(ref, target, &detach);
  // The type check and |put| come before Invalidate, so a failed insert leaves the source usable:
  // a dictionary offered where VTYPE_LIST is expected returns false and keeps its data.
  if (!copy || copy->type != expected || !put(copy))
    return false;
  if (detach)
    Invalidate(ref);
  return true;
}

bool InsertValue(CefValue* value, const SimControllerPtr& target, const std::function<bool(const SimNodePtr&)>& put) {
  SimCefValue* impl = dynamic_cast<SimCefValue*>(value);
  if (!impl)
    return false;
  bool detach = false;
  // Taken by value, since Rebind below changes what |impl| refers to while the old controller is
  // still needed for Invalidate.
  const SimValueRef source = impl->ref();
  SimNodePtr copy = TakeForInsert(source, target, &detach);
  if (!copy || copy->type == VTYPE_INVALID || !put(copy))
    return false;
  // |copy| is the very node that |put| stored, so later changes through the CefValue reach the
  // target's tree. A simple value skips this block: a CefValue holding the integer 5 stays
  // independent of the stored 5.
  if (copy->type == VTYPE_BINARY || copy->type == VTYPE_DICTIONARY || copy->type == VTYPE_LIST) {
    // The object the value held moves in, as with SetList and the like.
    if (detach)
      Invalidate(source);
    impl->Rebind(SimValueRef::Refer(target, copy));
  }
  return true;
}

CefRefPtr<CefValue> ValueFor(const SimControllerPtr& controller, const SimNodePtr& child) {
  if (!child)
    return NULL;
  switch (child->type) {
    case VTYPE_BINARY:
    case VTYPE_DICTIONARY:
    case VTYPE_LIST:
      return new SimCefValue(SimValueRef::Refer(controller, child));
    default:
      return new SimCefValue(SimValueRef::Own(SimValueNode::DeepCopy(*child)));
  }
}

// A child of another type gives NULL and is not converted; DictionaryFor and ListFor follow the
// same rule.
CefRefPtr<CefBinaryValue> BinaryFor(const SimControllerPtr& controller, const SimNodePtr& child) {
  if (!child || child->type != VTYPE_BINARY)
    return NULL;
  return new SimBinaryValue(SimValueRef::Refer(controller, child));
}

CefRefPtr<CefDictionaryValue> DictionaryFor(const SimControllerPtr& controller, const SimNodePtr& child) {
  if (!child || child->type != VTYPE_DICTIONARY)
    return NULL;
  return new SimDictionaryValue(SimValueRef::Refer(controller, child));
}

CefRefPtr<CefListValue> ListFor(const SimControllerPtr& controller, const SimNodePtr& child) {
  if (!child || child->type != VTYPE_LIST)
    return NULL;
  return new SimListValue(SimValueRef::Refer(controller, child));
}

}  // namespace values_internal

// |detach| is ignored, so the source list stays valid whatever its ownership. The result has a
// controller of its own, and DetachList on it leaves the source alone.
CefRefPtr<CefListValue> MakeReadOnlyList(CefRefPtr<CefListValue> list) {
  SimValueRef ref;
  if (!values_internal::RefOf(list.get(), &ref))
    return NULL;
  bool detach = false;
  SimNodePtr copy = values_internal::TakeForInsert(ref, nullptr, &detach);
  if (!copy)
    return NULL;
  return new SimListValue(SimValueRef::Own(copy, true));
}

void DetachList(CefRefPtr<CefListValue> list) {
  SimValueRef ref;
  if (values_internal::RefOf(list.get(), &ref))
    values_internal::Invalidate(ref);
}

}  // namespace cefsim

using cefsim::SimValueNode;
using cefsim::SimValueRef;

CefRefPtr<CefValue> CefValue::Create() { return new cefsim::SimCefValue(SimValueRef::Own(SimValueNode::Null())); }

// Empty input gives NULL, not an empty value. The bytes are copied into the node, so the caller
// may free |data| afterwards.
CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data, size_t data_size) {
  if (!data || data_size == 0)
    return NULL;
  cefsim::SimNodePtr node = std::make_shared<SimValueNode>(VTYPE_BINARY);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  node->bin.assign(bytes, bytes + data_size);
  return new cefsim::SimBinaryValue(SimValueRef::Own(node));
}

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return new cefsim::SimDictionaryValue(SimValueRef::Own(std::make_shared<SimValueNode>(VTYPE_DICTIONARY)));
}

CefRefPtr<CefListValue> CefListValue::Create() {
  return new cefsim::SimListValue(SimValueRef::Own(std::make_shared<SimValueNode>(VTYPE_LIST)));
}
