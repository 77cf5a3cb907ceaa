// CefValue: its own simple data, or a reference to a binary, dictionary or
// list inside a container (see SimValueNode.h).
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
  explicit SimCefValue(const SimValueRef& ref) : ref_(ref) {}
  // The current reference (it changes when a setter replaces the data).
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

  std::mutex mutex_;  // guards ref_
  SimValueRef ref_;
  SimLive<SimLiveKind::kValue> live_;
  IMPLEMENT_REFCOUNTING(SimCefValue);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMCEFVALUE_H_
