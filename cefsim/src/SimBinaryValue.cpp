#include <string.h>

#include "SimValues.h"

namespace cefsim {

bool SimBinaryValue::IsValid() { return ref_.Get() != nullptr; }

bool SimBinaryValue::IsOwned() { return IsValid() && ref_.owned; }

bool SimBinaryValue::IsSame(CefRefPtr<CefBinaryValue> that) {
  SimValueRef other;
  if (!values_internal::RefOf(that.get(), &other))
    return false;
  SimNodePtr mine = ref_.Get();
  return mine && mine == other.Get();
}

bool SimBinaryValue::IsEqual(CefRefPtr<CefBinaryValue> that) {
  SimValueRef other;
  if (!values_internal::RefOf(that.get(), &other))
    return false;
  bool detach = false;
  SimNodePtr theirs = values_internal::TakeForInsert(other, nullptr, &detach);
  if (!theirs)
    return false;
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr mine = ref_.Get();
  return mine && SimValueNode::DeepEqual(*mine, *theirs);
}

CefRefPtr<CefBinaryValue> SimBinaryValue::Copy() {
  std::lock_guard<std::mutex> lock(ref_.controller->mutex);
  SimNodePtr mine = ref_.Get();
  if (!mine)
    return NULL;
  return new SimBinaryValue(SimValueRef::Own(SimValueNode::DeepCopy(*mine)));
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
  const size_t n = std::min(buffer_size, mine->bin.size() - data_offset);
  memcpy(buffer, mine->bin.data() + data_offset, n);
  return n;
}

}  // namespace cefsim
