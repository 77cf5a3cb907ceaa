// CefListValue over a value tree node (see SimValueNode.h).
#ifndef CEFSIM_SRC_SIMLISTVALUE_H_
#define CEFSIM_SRC_SIMLISTVALUE_H_

#include "include/cef_values.h"
#include "SimLiveCounter.h"
#include "SimValueNode.h"

namespace cefsim {

// A handle on a list held in a tree node. Each access fetches the node through ref_, so a change
// made through one handle shows in any other on the same node. When the node is unreachable,
// getters give defaults and setters return false.
class SimListValue : public CefListValue {
 public:
  // Only stores the reference; ownership of the node is settled by how the caller built it.
  explicit SimListValue(const SimValueRef& ref) : ref_(ref) {}
  // Valid only while this object lives.
  const SimValueRef& ref() const { return ref_; }

  bool IsValid() OVERRIDE;
  bool IsOwned() OVERRIDE;
  bool IsReadOnly() OVERRIDE;
  bool IsSame(CefRefPtr<CefListValue> that) OVERRIDE;
  bool IsEqual(CefRefPtr<CefListValue> that) OVERRIDE;
  CefRefPtr<CefListValue> Copy() OVERRIDE;
  bool SetSize(size_t size) OVERRIDE;
  size_t GetSize() OVERRIDE;
  bool Clear() OVERRIDE;
  bool Remove(int index) OVERRIDE;
  CefValueType GetType(int index) OVERRIDE;
  CefRefPtr<CefValue> GetValue(int index) OVERRIDE;
  bool GetBool(int index) OVERRIDE;
  int GetInt(int index) OVERRIDE;
  double GetDouble(int index) OVERRIDE;
  CefString GetString(int index) OVERRIDE;
  CefRefPtr<CefBinaryValue> GetBinary(int index) OVERRIDE;
  CefRefPtr<CefDictionaryValue> GetDictionary(int index) OVERRIDE;
  CefRefPtr<CefListValue> GetList(int index) OVERRIDE;
  bool SetValue(int index, CefRefPtr<CefValue> value) OVERRIDE;
  bool SetNull(int index) OVERRIDE;
  bool SetBool(int index, bool value) OVERRIDE;
  bool SetInt(int index, int value) OVERRIDE;
  bool SetDouble(int index, double value) OVERRIDE;
  bool SetString(int index, const CefString& value) OVERRIDE;
  bool SetBinary(int index, CefRefPtr<CefBinaryValue> value) OVERRIDE;
  bool SetDictionary(int index, CefRefPtr<CefDictionaryValue> value) OVERRIDE;
  bool SetList(int index, CefRefPtr<CefListValue> value) OVERRIDE;

 private:
  // The caller must hold the controller's mutex; a bad index gives null.
  SimNodePtr Child(int index);
  // Locks the controller's mutex itself and may pad the list with nulls up to index.
  bool Put(int index, const SimNodePtr& child);

  // Const, so the handle cannot be moved to another node.
  const SimValueRef ref_;
  // One count per handle, under the same kind as dictionary handles.
  SimLive<SimLiveKind::kValue> live_;
  IMPLEMENT_REFCOUNTING(SimListValue);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMLISTVALUE_H_
