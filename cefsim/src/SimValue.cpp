/*
 * Implements a CefValue as a handle on a node, which sits in a tree of its own or inside another
 * object's tree. |mutex_| guards which node the handle points at; the controller's mutex guards
 * the node's contents. Typed getters copy the reference under the first lock, release it, then
 * read under the second. Setters do not edit the current node: a new one reaches Replace(), which
 * points the handle at it.
 */
#include "SimValues.h"

namespace cefsim {

SimValueRef SimValue::ref() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ref_;
}

void SimValue::Rebind(const SimValueRef& ref) {
  std::lock_guard<std::mutex> lock(mutex_);
  ref_ = ref;
}

bool SimValue::Replace(const SimNodePtr& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Uses |ref_| directly because ref() would lock the non-recursive |mutex_| again. If the value
  // referred into a list or dictionary, the element there stays as it was; only this handle moves.
  if (!ref_.Get() || ref_.controller->read_only)
    return false;
  // The value now holds data of its own; references it handed out (to its
  // former complex data) become invalid.
  ref_ = SimValueRef::Own(node);
  return true;
}

bool SimValue::IsValid() { return ref().Get() != nullptr; }

bool SimValue::IsOwned() {
  const SimValueRef r = ref();
  return r.Get() && r.owned;
}

// Validity is not checked, so an invalid value still reports its tree's flag; the reference must
// have a controller.
bool SimValue::IsReadOnly() { return ref().controller->read_only; }

bool SimValue::IsSame(CefRefPtr<CefValue> that) {
  SimValue* other = dynamic_cast<SimValue*>(that.get());
  if (!other)
    return false;
  if (other == this)
    return IsValid();
  SimNodePtr mine = ref().Get();
  return mine && mine == other->ref().Get();
}

// Compares deep copies, so the two trees need not be locked together. Nothing is inserted, so
// |detach| is ignored and both values keep their data.
bool SimValue::IsEqual(CefRefPtr<CefValue> that) {
  SimValue* other = dynamic_cast<SimValue*>(that.get());
  if (!other)
    return false;
  bool detach = false;
  SimNodePtr theirs = values_internal::TakeForInsert(other->ref(), nullptr, &detach);
  SimNodePtr mine = values_internal::TakeForInsert(ref(), nullptr, &detach);
  return mine && theirs && SimValueNode::DeepEqual(*mine, *theirs);
}

CefRefPtr<CefValue> SimValue::Copy() {
  bool detach = false;
  SimNodePtr mine = values_internal::TakeForInsert(ref(), nullptr, &detach);
  if (!mine)
    return NULL;
  // The copy owns its tree and is writable even when this value is read-only.
  return new SimValue(SimValueRef::Own(mine));
}

CefValueType SimValue::GetType() {
  // |r| must be declared before the lock: it is then destroyed last, so the controller and its
  // mutex outlive the guard even if another thread rebinds this value meanwhile.
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node ? node->type : VTYPE_INVALID;
}

bool SimValue::GetBool() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_BOOL ? node->b : false;
}

int SimValue::GetInt() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_INT ? node->i : 0;
}

double SimValue::GetDouble() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  if (!node)
    return 0.0;
  if (node->type == VTYPE_DOUBLE)
    return node->d;
  // Only this direction converts: an int 3 reads as 3.0 here, but a double 3.0 read with GetInt()
  // gives 0.
  if (node->type == VTYPE_INT)
    return static_cast<double>(node->i);
  return 0.0;
}

CefString SimValue::GetString() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  SimNodePtr node = r.Get();
  return node && node->type == VTYPE_STRING ? node->s : CefString();
}

CefRefPtr<CefBinaryValue> SimValue::GetBinary() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::BinaryFor(r.controller, r.Get());
}

CefRefPtr<CefDictionaryValue> SimValue::GetDictionary() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::DictionaryFor(r.controller, r.Get());
}

CefRefPtr<CefListValue> SimValue::GetList() {
  const SimValueRef r = ref();
  std::lock_guard<std::mutex> lock(r.controller->mutex);
  return values_internal::ListFor(r.controller, r.Get());
}

bool SimValue::SetNull() { return Replace(SimValueNode::Null()); }

bool SimValue::SetBool(bool value) { return Replace(SimValueNode::Bool(value)); }

bool SimValue::SetInt(int value) { return Replace(SimValueNode::Int(value)); }

bool SimValue::SetDouble(double value) { return Replace(SimValueNode::Double(value)); }

bool SimValue::SetString(const CefString& value) { return Replace(SimValueNode::String(value)); }

// ref() has released |mutex_| before InsertComplex runs, so the lambda's Replace() can lock it.
bool SimValue::SetBinary(CefRefPtr<CefBinaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_BINARY, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

bool SimValue::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_DICTIONARY, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

bool SimValue::SetList(CefRefPtr<CefListValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_LIST, ref().controller,
                                        [this](const SimNodePtr& n) { return Replace(n); });
}

}  // namespace cefsim
