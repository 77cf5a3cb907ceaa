/*
 * Implements a value whose reference can be swapped for another. Getters copy the reference under
 * mutex_, then lock that reference's controller and read the node, so the two locks are not held
 * together there. Setters build or take over a node and pass it to Replace, which makes the value
 * the owner of that data. A type mismatch in the simple getters gives a default instead of an
 * error.
 */
#include "SimValues.h"

namespace cefsim {

// Returns a copy so that callers work on one consistent reference, even if a setter swaps ref_
// meanwhile.
SimValueRef SimCefValue::ref() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ref_;
}

void SimCefValue::Rebind(const SimValueRef& ref) {
  std::lock_guard<std::mutex> lock(mutex_);
  ref_ = ref;
}

bool SimCefValue::Replace(const SimNodePtr& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A value whose node is gone cannot be revived by a setter, and a read-only controller refuses
  // the change; ref_ stays as it was in both cases.
  if (!ref_.Get() || ref_.controller->read_only)
    return false;
  // The value now holds data of its own; references it handed out (to its
  // former complex data) become invalid.
  ref_ = SimValueRef::Own(node);
  return true;
}

bool SimCefValue::IsValid() { return ref().Get() != nullptr; }

bool SimCefValue::IsOwned() {
  const SimValueRef r = ref();
  return r.Get() && r.owned;
}

bool SimCefValue::IsReadOnly() { return ref().controller->read_only; }

bool SimCefValue::IsSame(CefRefPtr<CefValue> that) {
  SimCefValue* other = dynamic_cast<SimCefValue*>(that.get());
  if (!other)
    return false;
  // An invalid value is not even the same as itself.
  if (other == this)
    return IsValid();
  SimNodePtr mine = ref().Get();
  // Identity means the same node, not equal content; the null test keeps two invalid values from
  // matching.
  return mine && mine == other->ref().Get();
}

bool SimCefValue::IsEqual(CefRefPtr<CefValue> that) {
  SimCefValue* other = dynamic_cast<SimCefValue*>(that.get());
  if (!other)
    return false;
  bool detach = false;
  SimNodePtr theirs = values_internal::TakeForInsert(other->ref(), nullptr, &detach);
  SimNodePtr mine = values_internal::TakeForInsert(ref(), nullptr, &detach);
  // If either side has no node the result is false, so two invalid values are not equal. The
  // detach flag is filled only because the call requires it.
  return mine && theirs && SimValueNode::DeepEqual(*mine, *theirs);
}

CefRefPtr<CefValue> SimCefValue::Copy() {
  bool detach = false;
  SimNodePtr mine = values_internal::TakeForInsert(ref(), nullptr, &detach);
  if (!mine)
    return NULL;
  return new SimCefValue(SimValueRef::Own(mine));
}

CefValueType SimCefValue::GetType() {
  // The local copy ties the lock and the node to the same controller; calling ref() twice could
  // mix two of them.
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node ? node->type : VTYPE_INVALID;
}

bool SimCefValue::GetBool() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_BOOL ? node->b : false;
}

int SimCefValue::GetInt() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_INT ? node->i : 0;
}

double SimCefValue::GetDouble() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  if (!node)
    return 0.0;
  if (node->type == VTYPE_DOUBLE)
    return node->d;
  // Integers widen, so 3 reads as 3.0. GetInt does not convert the other way: a stored 3.5 reads
  // there as 0.
  if (node->type == VTYPE_INT)
    return static_cast<double>(node->i);
  return 0.0;
}

CefString SimCefValue::GetString() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_STRING ? node->s : CefString();
}

CefRefPtr<CefBinaryValue> SimCefValue::GetBinary() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::BinaryFor(r.controller, r.Get());
}

CefRefPtr<CefDictionaryValue> SimCefValue::GetDictionary() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::DictionaryFor(r.controller, r.Get());
}

CefRefPtr<CefListValue> SimCefValue::GetList() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::ListFor(r.controller, r.Get());
}

bool SimCefValue::SetNull() { return Replace(SimValueNode::Null()); }

bool SimCefValue::SetBool(bool value) { return Replace(SimValueNode::Bool(value)); }

bool SimCefValue::SetInt(int value) { return Replace(SimValueNode::Int(value)); }

bool SimCefValue::SetDouble(double value) { return Replace(SimValueNode::Double(value)); }

bool SimCefValue::SetString(const CefString& value) { return Replace(SimValueNode::String(value)); }

bool SimCefValue::SetBinary(CefRefPtr<CefBinaryValue> value) {
  // ref() has released mutex_ by the time the lambda runs. That matters because Replace locks it
  // again and std::mutex is not recursive.
  return values_internal::InsertComplex(value.get(), VTYPE_BINARY, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

bool SimCefValue::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_DICTIONARY, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

bool SimCefValue::SetList(CefRefPtr<CefListValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_LIST, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

}  // namespace cefsim
