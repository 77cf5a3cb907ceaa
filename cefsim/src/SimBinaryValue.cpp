/*
 * Reads a binary node of a value tree. Comparison and copying go through values_internal, while
 * the two byte readers hold the controller's mutex from resolving the node until they have
 * finished with its bytes. A reference that yields no node reads as empty.
 */
#include <string.h>

#include "SimValues.h"

namespace cefsim {

bool SimBinaryValue::IsValid() { return ref_.IsValid(); }

bool SimBinaryValue::IsOwned() { return ref_.IsOwned(); }

bool SimBinaryValue::IsSame(CefRefPtr<CefBinaryValue> that) {
  return values_internal::IsSameNode(ref_, that.get());
}

bool SimBinaryValue::IsEqual(CefRefPtr<CefBinaryValue> that) {
  return values_internal::IsEqualNode(ref_, that.get());
}

CefRefPtr<CefBinaryValue> SimBinaryValue::Copy() {
  SimNodePtr copy = values_internal::CopyNode(ref_);
  return copy ? new SimBinaryValue(SimValueRef::Own(copy)) : nullptr;
}

size_t SimBinaryValue::GetSize() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr mine = ref_.Get();
  return mine ? mine->bin.size() : 0;
}

size_t SimBinaryValue::GetData(void* buffer, size_t buffer_size, size_t data_offset) {
  if (!buffer || buffer_size == 0)
    return 0;
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr mine = ref_.Get();
  if (!mine || data_offset >= mine->bin.size())
    return 0;
  // The offset check above keeps this subtraction from wrapping. With 10 bytes, offset 8 and a
  // 4-byte buffer, 2 bytes are copied.
  const size_t n = std::min(buffer_size, mine->bin.size() - data_offset);
  memcpy(buffer, mine->bin.data() + data_offset, n);
  return n;
}

}  // namespace cefsim
