/*
 * Implements a list handle over a shared tree node, with the same split of work as the dictionary
 * handle. Getters lock the controller's mutex, fetch the element through Child and fall back to a
 * default for a bad index, a wrong type or an unreachable node. Setters hand a node to Put, which
 * locks for itself, refuses read-only trees and may grow the list to reach the index. Put and
 * SetSize share one limit on how much a single call may add.
 */
#include "SimValues.h"

namespace cefsim {

namespace {

// A setter far beyond the end pads with nulls (Chromium's ListValue::Set);
// refuse absurd gaps rather than exhaust memory.
const size_t kMaxPadding = 1u << 20;

}  // namespace

// Indexes are checked here, so the getters can pass on whatever they were given. Unlike Put, a
// lookup past the end does not grow the list.
SimNodePtr SimListValue::Child(int index) {
  // Caller holds the controller's lock.
  SimNodePtr node = ref_.Get();
  if (!node || index < 0 || static_cast<size_t>(index) >= node->list.size())
    return nullptr;
  return node->list[index];
}

// Writes at, or past, the end are allowed. With 2 elements, Put(5, x) adds nulls at 2, 3 and 4,
// then appends x, leaving 6 elements. Call it without the mutex held, since it is not recursive.
bool SimListValue::Put(int index, const SimNodePtr& child) {
  if (index < 0 || !child)
    return false;
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node || ref_.controller->read_only)
    return false;
  const size_t i = static_cast<size_t>(index);
  // The limit is relative to the current size: with 2 elements, index 1048578 is the last one
  // accepted and 1048579 is refused. This comes before the padding loop, so a refused call leaves
  // the list as it was.
  if (i > node->list.size() + kMaxPadding)
    return false;
  // Each gap gets a Null node of its own, so no two elements share one.
  while (node->list.size() < i)
    node->list.push_back(SimValueNode::Null());
  // Equal when the index was at or past the old end; otherwise the element exists and is replaced.
  if (i == node->list.size())
    node->list.push_back(child);
  else
    node->list[i] = child;
  return true;
}

bool SimListValue::IsValid() { return ref_.IsValid(); }

bool SimListValue::IsOwned() { return ref_.IsOwned(); }

bool SimListValue::IsReadOnly() { return ref_.controller->read_only; }

bool SimListValue::IsSame(CefRefPtr<CefListValue> that) {
  return values_internal::IsSameNode(ref_, that.get());
}

bool SimListValue::IsEqual(CefRefPtr<CefListValue> that) {
  return values_internal::IsEqualNode(ref_, that.get());
}

// Takes no option to drop empty children, unlike the dictionary's Copy. The new list does not
// inherit this controller's read-only flag.
CefRefPtr<CefListValue> SimListValue::Copy() {
  SimNodePtr copy = values_internal::CopyNode(ref_);
  return copy ? new SimListValue(SimValueRef::Own(copy)) : nullptr;
}

// Growing fills with Null nodes and shrinking drops elements from the end. Asking for the current
// size changes nothing and returns true.
bool SimListValue::SetSize(size_t size) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node || ref_.controller->read_only)
    return false;
  // Same limit as in Put, again tested before anything is changed.
  if (size > node->list.size() + kMaxPadding)
    return false;
  // Shrinking to 0 simply empties the list (CEF's own loop never ends there).
  if (size < node->list.size())
    node->list.resize(size);
  // Not done with resize, which would add null pointers: Child would return them as missing, and
  // GetType would say VTYPE_INVALID.
  while (node->list.size() < size)
    node->list.push_back(SimValueNode::Null());
  return true;
}

// 0 means either an empty list or an unreachable node.
size_t SimListValue::GetSize() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  return node ? node->list.size() : 0;
}

bool SimListValue::Clear() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node || ref_.controller->read_only)
    return false;
  node->list.clear();
  return true;
}

bool SimListValue::Remove(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  // The index is tested under the lock, so the size cannot change under it before the erase.
  if (!node || ref_.controller->read_only || index < 0 || static_cast<size_t>(index) >= node->list.size())
    return false;
  // Later elements move down by one: removing index 0 from a, b, c leaves b at 0 and c at 1. Loops
  // that remove several should go from the end.
  node->list.erase(node->list.begin() + index);
  return true;
}

CefValueType SimListValue::GetType(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(index);
  return child ? child->type : VTYPE_INVALID;
}

// A bad index reaches ValueFor as a null node. The mutex is held during the call, so the helper
// must not take it.
CefRefPtr<CefValue> SimListValue::GetValue(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::ValueFor(ref_.controller, Child(index));
}

bool SimListValue::GetBool(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(index);
  return child && child->type == VTYPE_BOOL ? child->b : false;
}

// Strict on type: a stored double 2.5 gives 0, just like an index out of range.
int SimListValue::GetInt(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(index);
  return child && child->type == VTYPE_INT ? child->i : 0;
}

double SimListValue::GetDouble(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(index);
  if (!child)
    return 0.0;
  if (child->type == VTYPE_DOUBLE)
    return child->d;
  if (child->type == VTYPE_INT)
    return static_cast<double>(child->i);  // the one conversion CEF makes
  return 0.0;
}

CefString SimListValue::GetString(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(index);
  return child && child->type == VTYPE_STRING ? child->s : CefString();
}

CefRefPtr<CefBinaryValue> SimListValue::GetBinary(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::BinaryFor(ref_.controller, Child(index));
}

CefRefPtr<CefDictionaryValue> SimListValue::GetDictionary(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::DictionaryFor(ref_.controller, Child(index));
}

CefRefPtr<CefListValue> SimListValue::GetList(int index) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::ListFor(ref_.controller, Child(index));
}

// InsertValue is called without the lock, because Put, reached through the lambda, takes it.
bool SimListValue::SetValue(int index, CefRefPtr<CefValue> value) {
  return values_internal::InsertValue(value.get(), ref_.controller,
                                      [this, index](const SimNodePtr& n) { return Put(index, n); });
}

// Past the end this also grows the list, as every setter built on Put does.
bool SimListValue::SetNull(int index) { return Put(index, SimValueNode::Null()); }

bool SimListValue::SetBool(int index, bool value) { return Put(index, SimValueNode::Bool(value)); }

bool SimListValue::SetInt(int index, int value) { return Put(index, SimValueNode::Int(value)); }

bool SimListValue::SetDouble(int index, double value) { return Put(index, SimValueNode::Double(value)); }

bool SimListValue::SetString(int index, const CefString& value) { return Put(index, SimValueNode::String(value)); }


// Passes the expected type along with the value; SetDictionary and SetList differ only in that
// type.
bool SimListValue::SetBinary(int index, CefRefPtr<CefBinaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_BINARY, ref_.controller,
                                        [this, index](const SimNodePtr& n) { return Put(index, n); });
}

bool SimListValue::SetDictionary(int index, CefRefPtr<CefDictionaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_DICTIONARY, ref_.controller,
                                        [this, index](const SimNodePtr& n) { return Put(index, n); });
}

bool SimListValue::SetList(int index, CefRefPtr<CefListValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_LIST, ref_.controller,
                                        [this, index](const SimNodePtr& n) { return Put(index, n); });
}

}  // namespace cefsim
