/*
 * Implements a dictionary handle whose entries live in a shared tree node, reached through a
 * SimValueRef. Reads lock the controller's mutex, look the entry up through Child and turn a
 * missing key, a wrong type or an unreachable node into a default. Writes of single entries pass a
 * node to Put, which takes the same mutex itself and refuses when the controller is read-only.
 * Child expects the lock to be held and Put expects it not to be, so a new method must pick its
 * locking to match.
 */
#include "SimValues.h"

namespace cefsim {

// Null stands for both an unreachable node and an absent key; callers do not tell the two apart.
SimNodePtr SimDictionaryValue::Child(const CefString& key) {
  // Caller holds the controller's lock.
  SimNodePtr node = ref_.Get();
  if (!node)
    return nullptr;
  // find rather than operator[], so that a lookup does not insert an empty entry.
  auto it = node->dict.find(key);
  return it == node->dict.end() ? nullptr : it->second;
}

// Adds the entry or replaces the one under the same key. The mutex is not recursive, so a caller
// that already holds it would deadlock here.
bool SimDictionaryValue::Put(const CefString& key, const SimNodePtr& child) {
  if (!child)
    return false;
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  // Tested under the same lock as the write, so the node found here is the one changed below.
  if (!node || ref_.controller->read_only)
    return false;
  node->dict[key] = child;
  return true;
}

bool SimDictionaryValue::IsValid() { return ref_.IsValid(); }

bool SimDictionaryValue::IsOwned() { return ref_.IsOwned(); }

// The flag belongs to the controller, so it covers every handle that shares it. Put, Clear and
// Remove check it.
bool SimDictionaryValue::IsReadOnly() { return ref_.controller->read_only; }

bool SimDictionaryValue::IsSame(CefRefPtr<CefDictionaryValue> that) {
  return values_internal::IsSameNode(ref_, that.get());
}

bool SimDictionaryValue::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  return values_internal::IsEqualNode(ref_, that.get());
}

// The copied node is wrapped by Own without passing this controller's read-only flag on. A null
// from CopyNode gives a null result.
CefRefPtr<CefDictionaryValue> SimDictionaryValue::Copy(bool exclude_empty_children) {
  SimNodePtr copy = values_internal::CopyNode(ref_, exclude_empty_children);
  return copy ? new SimDictionaryValue(SimValueRef::Own(copy)) : nullptr;
}

// 0 means either an empty dictionary or an unreachable node.
size_t SimDictionaryValue::GetSize() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  return node ? node->dict.size() : 0;
}

// Succeeds on a dictionary that is already empty; false means unreachable or read-only.
bool SimDictionaryValue::Clear() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node || ref_.controller->read_only)
    return false;
  node->dict.clear();
  return true;
}

// A key set with SetNull counts as present, because it holds a node of its own.
bool SimDictionaryValue::HasKey(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return Child(key) != nullptr;
}

// Appends to keys without clearing it, so names the caller left there stay in front. On failure
// keys is untouched.
bool SimDictionaryValue::GetKeys(KeyList& keys) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node)
    return false;
  for (const auto& entry : node->dict)
    keys.push_back(entry.first);
  return true;
}

bool SimDictionaryValue::Remove(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr node = ref_.Get();
  if (!node || ref_.controller->read_only)
    return false;
  // erase returns the number of entries removed, so a second Remove of the same key gives false.
  return node->dict.erase(key) > 0;
}

CefValueType SimDictionaryValue::GetType(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(key);
  return child ? child->type : VTYPE_INVALID;
}

// Child may yield null, which ValueFor then receives as its node. The helper runs with the mutex
// held and must not lock it again; the same goes for BinaryFor, DictionaryFor and ListFor.
CefRefPtr<CefValue> SimDictionaryValue::GetValue(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::ValueFor(ref_.controller, Child(key));
}

bool SimDictionaryValue::GetBool(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(key);
  return child && child->type == VTYPE_BOOL ? child->b : false;
}

// No conversion: a stored double 2.5 reads as 0, the same as a missing key. GetType tells such
// cases apart.
int SimDictionaryValue::GetInt(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(key);
  return child && child->type == VTYPE_INT ? child->i : 0;
}

double SimDictionaryValue::GetDouble(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(key);
  if (!child)
    return 0.0;
  if (child->type == VTYPE_DOUBLE)
    return child->d;
  // The only getter here that converts: a stored int 3 reads as 3.0.
  if (child->type == VTYPE_INT)
    return static_cast<double>(child->i);
  return 0.0;
}

CefString SimDictionaryValue::GetString(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr child = Child(key);
  return child && child->type == VTYPE_STRING ? child->s : CefString();
}

CefRefPtr<CefBinaryValue> SimDictionaryValue::GetBinary(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::BinaryFor(ref_.controller, Child(key));
}

CefRefPtr<CefDictionaryValue> SimDictionaryValue::GetDictionary(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::DictionaryFor(ref_.controller, Child(key));
}

CefRefPtr<CefListValue> SimDictionaryValue::GetList(const CefString& key) {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  return values_internal::ListFor(ref_.controller, Child(key));
}

// The lambda leads back to Put, so no lock is taken before InsertValue is called.
bool SimDictionaryValue::SetValue(const CefString& key, CefRefPtr<CefValue> value) {
  return values_internal::InsertValue(value.get(), ref_.controller,
                                      [this, &key](const SimNodePtr& n) { return Put(key, n); });
}

bool SimDictionaryValue::SetNull(const CefString& key) { return Put(key, SimValueNode::Null()); }

bool SimDictionaryValue::SetBool(const CefString& key, bool value) { return Put(key, SimValueNode::Bool(value)); }

bool SimDictionaryValue::SetInt(const CefString& key, int value) { return Put(key, SimValueNode::Int(value)); }

bool SimDictionaryValue::SetDouble(const CefString& key, double value) {
  return Put(key, SimValueNode::Double(value));
}

bool SimDictionaryValue::SetString(const CefString& key, const CefString& value) {
  return Put(key, SimValueNode::String(value));
}

// The expected type goes along with the value, and Put again does its own locking. SetDictionary
// and SetList differ only in that type.
bool SimDictionaryValue::SetBinary(const CefString& key, CefRefPtr<CefBinaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_BINARY, ref_.controller,
                                        [this, &key](const SimNodePtr& n) { return Put(key, n); });
}

bool SimDictionaryValue::SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_DICTIONARY, ref_.controller,
                                        [this, &key](const SimNodePtr& n) { return Put(key, n); });
}

bool SimDictionaryValue::SetList(const CefString& key, CefRefPtr<CefListValue> value) {
  return values_internal::InsertComplex(value.get(), VTYPE_LIST, ref_.controller,
                                        [this, &key](const SimNodePtr& n) { return Put(key, n); });
}

}  // namespace cefsim
