// CefDictionaryValue over a value tree node (see SimValueNode.h).
#ifndef CEFSIM_SRC_SIMDICTIONARYVALUE_H_
#define CEFSIM_SRC_SIMDICTIONARYVALUE_H_

#include "include/cef_values.h"
#include "SimLiveCounter.h"
#include "SimValueNode.h"

namespace cefsim {

// A handle, not the data itself: the entries sit in a tree node that is fetched through ref_ on
// each access, so several handles can show the same dictionary. When the node can no longer be
// reached, getters give defaults and setters return false.
class SimDictionaryValue : public CefDictionaryValue {
 public:
  // Keeps a copy of the reference; no node is created here, so the caller decides between Own and
  // Refer.
  explicit SimDictionaryValue(const SimValueRef& ref) : ref_(ref) {}
  // Returned by reference, so it must not outlive this object.
  const SimValueRef& ref() const { return ref_; }

  bool IsValid() OVERRIDE;
  bool IsOwned() OVERRIDE;
  bool IsReadOnly() OVERRIDE;
  bool IsSame(CefRefPtr<CefDictionaryValue> that) OVERRIDE;
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) OVERRIDE;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) OVERRIDE;
  size_t GetSize() OVERRIDE;
  bool Clear() OVERRIDE;
  bool HasKey(const CefString& key) OVERRIDE;
  bool GetKeys(KeyList& keys) OVERRIDE;
  bool Remove(const CefString& key) OVERRIDE;
  CefValueType GetType(const CefString& key) OVERRIDE;
  CefRefPtr<CefValue> GetValue(const CefString& key) OVERRIDE;
  bool GetBool(const CefString& key) OVERRIDE;
  int GetInt(const CefString& key) OVERRIDE;
  double GetDouble(const CefString& key) OVERRIDE;
  CefString GetString(const CefString& key) OVERRIDE;
  CefRefPtr<CefBinaryValue> GetBinary(const CefString& key) OVERRIDE;
  CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) OVERRIDE;
  CefRefPtr<CefListValue> GetList(const CefString& key) OVERRIDE;
  bool SetValue(const CefString& key, CefRefPtr<CefValue> value) OVERRIDE;
  bool SetNull(const CefString& key) OVERRIDE;
  bool SetBool(const CefString& key, bool value) OVERRIDE;
  bool SetInt(const CefString& key, int value) OVERRIDE;
  bool SetDouble(const CefString& key, double value) OVERRIDE;
  bool SetString(const CefString& key, const CefString& value) OVERRIDE;
  bool SetBinary(const CefString& key, CefRefPtr<CefBinaryValue> value) OVERRIDE;
  bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) OVERRIDE;
  bool SetList(const CefString& key, CefRefPtr<CefListValue> value) OVERRIDE;

 private:
  // Needs the controller's mutex held by the caller; returns null when there is no such entry.
  SimNodePtr Child(const CefString& key);
  // Takes the controller's mutex itself, so it must be called without it.
  bool Put(const CefString& key, const SimNodePtr& child);

  // Const, so a handle stays bound to one node for life; changes go through the pointers inside
  // it.
  const SimValueRef ref_;
  // Counts handles, not nodes: two handles on one dictionary add 2 to kValue.
  SimLive<SimLiveKind::kValue> live_;
  IMPLEMENT_REFCOUNTING(SimDictionaryValue);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMDICTIONARYVALUE_H_
