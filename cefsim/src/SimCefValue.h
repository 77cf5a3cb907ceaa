// CefValue: simple data of its own, or a binary, dictionary or list object
// that it holds (see SimValueNode.h). As in CEF, SetBinary/SetDictionary/
// SetList keep the object given, not a copy: GetX() returns that object, and
// the value is valid, owned and read-only exactly as long as that object is.
// (Not to be confused with cefsim::SimValue of testing/SimQueryControl.h,
// the plain value a page event carries.)
#ifndef CEFSIM_SRC_SIMCEFVALUE_H_
#define CEFSIM_SRC_SIMCEFVALUE_H_

#include <mutex>

#include "include/cef_values.h"
#include "SimLiveCounter.h"
#include "SimValueNode.h"

namespace cefsim {

class SimCefValue : public CefValue {
 public:
  // Simple data: the value has it; binary, dictionary or list data: the value
  // holds a new object over |ref|.
  explicit SimCefValue(const SimValueRef& ref) { Take(ref); }
  // The reference of the current data (that of the held object, if any).
  SimValueRef ref();
  // After SetValue put this value's complex data into a container: refer to
  // it there (as CEF does).
  void Rebind(const SimValueRef& ref);

  bool IsValid() OVERRIDE;
  bool IsOwned() OVERRIDE;
  bool IsReadOnly() OVERRIDE;
  bool IsSame(CefRefPtr<CefValue> that) OVERRIDE;
  bool IsEqual(CefRefPtr<CefValue> that) OVERRIDE;
  CefRefPtr<CefValue> Copy() OVERRIDE;
  CefValueType GetType() OVERRIDE;
  bool GetBool() OVERRIDE;
  int GetInt() OVERRIDE;
  double GetDouble() OVERRIDE;
  CefString GetString() OVERRIDE;
  CefRefPtr<CefBinaryValue> GetBinary() OVERRIDE;
  CefRefPtr<CefDictionaryValue> GetDictionary() OVERRIDE;
  CefRefPtr<CefListValue> GetList() OVERRIDE;
  bool SetNull() OVERRIDE;
  bool SetBool(bool value) OVERRIDE;
  bool SetInt(int value) OVERRIDE;
  bool SetDouble(double value) OVERRIDE;
  bool SetString(const CefString& value) OVERRIDE;
  bool SetBinary(CefRefPtr<CefBinaryValue> value) OVERRIDE;
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) OVERRIDE;
  bool SetList(CefRefPtr<CefListValue> value) OVERRIDE;

 private:
  bool Replace(const SimNodePtr& node);
  // Under mutex_ (or in the constructor).
  void Take(const SimValueRef& ref);
  void Drop();
  SimValueRef RefLocked();
  template <class T>
  bool Hold(CefRefPtr<T> value, CefRefPtr<T> SimCefValue::*slot);

  std::mutex mutex_;  // guards the members below
  SimValueRef ref_;   // simple data (when no object is held)
  CefRefPtr<CefBinaryValue> binary_;
  CefRefPtr<CefDictionaryValue> dictionary_;
  CefRefPtr<CefListValue> list_;
  SimLive<SimLiveKind::kValue> live_;
  IMPLEMENT_REFCOUNTING(SimCefValue);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMCEFVALUE_H_
