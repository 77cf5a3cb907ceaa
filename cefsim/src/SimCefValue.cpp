/*
 * Implements a value that either keeps simple data in ref_ or holds one binary, dictionary or list
 * object and answers through it. Simple setters go through Replace and object setters through
 * Hold; both drop the earlier content first, so at most one of the three slots is filled. Most
 * queries fetch the current reference through ref(), which releases mutex_ again before the node
 * is read.
 */
#include "SimValues.h"

namespace cefsim {

// The node's type picks the slot. A reference without a node falls to the default case and stays
// in ref_, so GetType reports VTYPE_INVALID for it rather than null data.
void SimCefValue::Take(const SimValueRef& ref) {
  Drop();
  SimNodePtr node = ref.Get();
  switch (node ? node->type : VTYPE_INVALID) {
    case VTYPE_BINARY:
      binary_ = new SimBinaryValue(ref);
      break;
    case VTYPE_DICTIONARY:
      dictionary_ = new SimDictionaryValue(ref);
      break;
    case VTYPE_LIST:
      list_ = new SimListValue(ref);
      break;
    default:
      ref_ = ref;
      break;
  }
}

void SimCefValue::Drop() {
  binary_ = NULL;
  dictionary_ = NULL;
  list_ = NULL;
  ref_ = SimValueRef::Own(SimValueNode::Null());
}

SimValueRef SimCefValue::RefLocked() {
  SimValueRef held;
  // The slots are asked first: while an object is held, ref_ is only the null node left by Drop
  // and would give the wrong type.
  if (values_internal::RefOf(binary_.get(), &held) || values_internal::RefOf(dictionary_.get(), &held) ||
      values_internal::RefOf(list_.get(), &held))
    return held;
  return ref_;
}

SimValueRef SimCefValue::ref() {
  std::lock_guard<std::mutex> lock(mutex_);
  return RefLocked();
}

void SimCefValue::Rebind(const SimValueRef& ref) {
  std::lock_guard<std::mutex> lock(mutex_);
  Take(ref);
}

bool SimCefValue::Replace(const SimNodePtr& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The value now holds data of its own and lets go of any object it held.
  Drop();
  ref_ = SimValueRef::Own(node);
  return true;
}

bool SimCefValue::IsValid() { return ref().Get() != nullptr; }

bool SimCefValue::IsOwned() {
  const SimValueRef r = ref();
  return r.Get() && r.owned;
}

bool SimCefValue::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Binary data cannot be changed through any CefValue.
  if (binary_)
    return true;
  const SimValueRef r = RefLocked();
  return r.controller && r.controller->read_only;
}

bool SimCefValue::IsSame(CefRefPtr<CefValue> that) {
  SimCefValue* other = dynamic_cast<SimCefValue*>(that.get());
  if (!other)
    return false;
  // A value is the same as itself only while its data still exists.
  if (other == this)
    return IsValid();
  SimNodePtr mine = ref().Get();
  return mine && mine == other->ref().Get();
}

bool SimCefValue::IsEqual(CefRefPtr<CefValue> that) {
  SimCefValue* other = dynamic_cast<SimCefValue*>(that.get());
  if (!other)
    return false;
  bool detach = false;
  // Each ref() call locks and unlocks before the next, so comparing a value with itself does not
  // take mutex_ twice. The result depends on content, whereas IsSame compares node pointers.
  SimNodePtr theirs = values_internal::TakeForInsert(other->ref(), nullptr, &detach);
  SimNodePtr mine = values_internal::TakeForInsert(ref(), nullptr, &detach);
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
  // The reference is copied first, so mutex_ is free again when the controller's mutex is taken.
  // The getters for simple data below follow the same order.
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
  // An int is widened, so SetInt(3) reads back here as 3.0. The reverse does not hold: after
  // SetDouble(2.5), GetInt returns 0.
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
  std::lock_guard<std::mutex> lock(mutex_);
  return binary_;
}

CefRefPtr<CefDictionaryValue> SimCefValue::GetDictionary() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dictionary_;
}

CefRefPtr<CefListValue> SimCefValue::GetList() {
  std::lock_guard<std::mutex> lock(mutex_);
  return list_;
}

bool SimCefValue::SetNull() { return Replace(SimValueNode::Null()); }

bool SimCefValue::SetBool(bool value) { return Replace(SimValueNode::Bool(value)); }

bool SimCefValue::SetInt(int value) { return Replace(SimValueNode::Int(value)); }

bool SimCefValue::SetDouble(double value) { return Replace(SimValueNode::Double(value)); }

bool SimCefValue::SetString(const CefString& value) { return Replace(SimValueNode::String(value)); }

// The object itself is kept (CEF neither copies nor detaches it).
template <class T>
bool SimCefValue::Hold(CefRefPtr<T> value, CefRefPtr<T> SimCefValue::*slot) {
  SimValueRef held;
  // An object that yields no reference is refused before Drop, so a failed call leaves the current
  // data as it was.
  if (!values_internal::RefOf(value.get(), &held))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // |value| has a reference of its own, so setting the object already held does not destroy it
  // here.
  Drop();
  this->*slot = value;
  return true;
}

bool SimCefValue::SetBinary(CefRefPtr<CefBinaryValue> value) { return Hold(value, &SimCefValue::binary_); }

bool SimCefValue::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  return Hold(value, &SimCefValue::dictionary_);
}

bool SimCefValue::SetList(CefRefPtr<CefListValue> value) { return Hold(value, &SimCefValue::list_); }

}  // namespace cefsim
