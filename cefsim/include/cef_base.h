// CefBase, the root of every reference-counted CEF interface, and the
// macros that implement its counting.
#ifndef CEF_INCLUDE_CEF_BASE_H_
#define CEF_INCLUDE_CEF_BASE_H_
#pragma once

#include "include/base/cef_atomic_ref_count.h"
#include "include/base/cef_build.h"
#include "include/base/cef_lock.h"
#include "include/base/cef_logging.h"
#include "include/base/cef_macros.h"

// Bring in common C++ type definitions used by the API.
#include "include/internal/cef_export.h"
#include "include/internal/cef_ptr.h"
#include "include/internal/cef_types_wrappers.h"
#include "include/internal/cef_win.h"

// Every interface the API hands across its boundary derives (virtually) from
// CefBase; the object deletes itself when its count returns to 0.
class CefBase {
 public:
  // Called for every new copy of a pointer to the object.
  virtual void AddRef() const = 0;

  // True when the count reached 0 and the object deleted itself.
  virtual bool Release() const = 0;

  // True when the count is exactly 1.
  virtual bool HasOneRef() const = 0;

 protected:
  virtual ~CefBase() {}
};

// The thread-safe count behind IMPLEMENT_REFCOUNTING. Starts at 0.
class CefRefCount {
 public:
  CefRefCount() : ref_count_(0) {}

  void AddRef() const { base::AtomicRefCountInc(&ref_count_); }

  // True when the count reached 0.
  bool Release() const { return !base::AtomicRefCountDec(&ref_count_); }

  bool HasOneRef() const { return base::AtomicRefCountIsOne(&ref_count_); }

 private:
  mutable base::AtomicRefCount ref_count_;
  DISALLOW_COPY_AND_ASSIGN(CefRefCount);
};

// Implements CefBase's counting in |ClassName|. Leaves the access at
// 'private:' and makes the class non-copyable.
#define IMPLEMENT_REFCOUNTING(ClassName)                           \
 public:                                                           \
  void AddRef() const OVERRIDE { ref_count_.AddRef(); }            \
  bool Release() const OVERRIDE {                                  \
    if (ref_count_.Release()) {                                    \
      delete static_cast<const ClassName*>(this);                  \
      return true;                                                 \
    }                                                              \
    return false;                                                  \
  }                                                                \
  bool HasOneRef() const OVERRIDE { return ref_count_.HasOneRef(); } \
                                                                   \
 private:                                                          \
  CefRefCount ref_count_;

// Adds a lock with Lock(), Unlock() and a scoped AutoLock to |ClassName|.
// Leaves the access at 'private:'.
#define IMPLEMENT_LOCKING(ClassName)                              \
 public:                                                          \
  class AutoLock {                                                \
   public:                                                        \
    explicit AutoLock(ClassName* base) : base_(base) { base_->Lock(); } \
    ~AutoLock() { base_->Unlock(); }                              \
                                                                  \
   private:                                                       \
    ClassName* base_;                                             \
    DISALLOW_COPY_AND_ASSIGN(AutoLock);                           \
  };                                                              \
  void Lock() { lock_.Acquire(); }                                \
  void Unlock() { lock_.Release(); }                              \
                                                                  \
 private:                                                         \
  base::Lock lock_;

#endif  // CEF_INCLUDE_CEF_BASE_H_
