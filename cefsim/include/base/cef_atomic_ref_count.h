// Atomic reference-count primitives used by CefRefCount.
#ifndef CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
#define CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
#pragma once

#include <stdint.h>

namespace base {
namespace subtle {
typedef int32_t Atomic32;
}  // namespace subtle

typedef subtle::Atomic32 AtomicRefCount;

// Increment by |increment| (full barrier).
inline void AtomicRefCountIncN(volatile AtomicRefCount* ptr, AtomicRefCount increment) {
  __atomic_add_fetch(const_cast<AtomicRefCount*>(ptr), increment, __ATOMIC_RELAXED);
}

// Decrement by |decrement|; true when the result is non-zero.
inline bool AtomicRefCountDecN(volatile AtomicRefCount* ptr, AtomicRefCount decrement) {
  return __atomic_sub_fetch(const_cast<AtomicRefCount*>(ptr), decrement, __ATOMIC_ACQ_REL) != 0;
}

inline void AtomicRefCountInc(volatile AtomicRefCount* ptr) { AtomicRefCountIncN(ptr, 1); }

inline bool AtomicRefCountDec(volatile AtomicRefCount* ptr) { return AtomicRefCountDecN(ptr, 1); }

inline bool AtomicRefCountIsOne(volatile AtomicRefCount* ptr) {
  return __atomic_load_n(const_cast<AtomicRefCount*>(ptr), __ATOMIC_ACQUIRE) == 1;
}

inline bool AtomicRefCountIsZero(volatile AtomicRefCount* ptr) {
  return __atomic_load_n(const_cast<AtomicRefCount*>(ptr), __ATOMIC_ACQUIRE) == 0;
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
