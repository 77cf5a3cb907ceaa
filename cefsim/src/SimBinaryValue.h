// CefBinaryValue over a value tree node (see SimValueNode.h).
#ifndef CEFSIM_SRC_SIMBINARYVALUE_H_
#define CEFSIM_SRC_SIMBINARYVALUE_H_

#include "include/cef_values.h"
#include "SimLiveCounter.h"
#include "SimValueNode.h"

namespace cefsim {

// Holds no bytes itself: GetSize and GetData look the node up through the reference on each call,
// so they report its present state.
class SimBinaryValue : public CefBinaryValue {
 public:
  explicit SimBinaryValue(const SimValueRef& ref) : ref_(ref) {}
  const SimValueRef& ref() const { return ref_; }

  bool IsValid() OVERRIDE;
  bool IsOwned() OVERRIDE;
  bool IsSame(CefRefPtr<CefBinaryValue> that) OVERRIDE;
  bool IsEqual(CefRefPtr<CefBinaryValue> that) OVERRIDE;
  CefRefPtr<CefBinaryValue> Copy() OVERRIDE;
  size_t GetSize() OVERRIDE;
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) OVERRIDE;

 private:
  // Const, so it is read without a lock of its own; the bytes behind it are read under the
  // controller's mutex.
  const SimValueRef ref_;
  SimLive<SimLiveKind::kValue> live_;
  IMPLEMENT_REFCOUNTING(SimBinaryValue);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMBINARYVALUE_H_
