// Intrusive reference counting: scoped_refptr<T> and the base::RefCounted*
// base classes.
#ifndef CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_
#define CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_
#pragma once

#include <assert.h>
#include <stddef.h>

#include "include/base/cef_atomic_ref_count.h"
#include "include/base/cef_macros.h"

namespace base {

namespace cef_subtle {

class RefCountedBase {
 public:
  bool HasOneRef() const { return ref_count_ == 1; }

 protected:
  // The count starts at 0, so a new object belongs to nobody until a first AddRef, normally made
  // by a scoped_refptr.
  RefCountedBase() : ref_count_(0) {}
  ~RefCountedBase() {}

  void AddRef() const { ++ref_count_; }

  // True when the last reference went.
  bool Release() const { return --ref_count_ == 0; }

 private:
  mutable int ref_count_;
  DISALLOW_COPY_AND_ASSIGN(RefCountedBase);
};

class RefCountedThreadSafeBase {
 public:
  bool HasOneRef() const { return AtomicRefCountIsOne(&ref_count_); }

 protected:
  RefCountedThreadSafeBase() : ref_count_(0) {}
  ~RefCountedThreadSafeBase() {}

  void AddRef() const { AtomicRefCountInc(&ref_count_); }

  // True when the last reference went.
  bool Release() const { return !AtomicRefCountDec(&ref_count_); }

 private:
  mutable AtomicRefCount ref_count_;
  DISALLOW_COPY_AND_ASSIGN(RefCountedThreadSafeBase);
};

}  // namespace cef_subtle

// Single-threaded reference counting.
template <class T>
class RefCounted : public cef_subtle::RefCountedBase {
 public:
  RefCounted() {}

  void AddRef() const { cef_subtle::RefCountedBase::AddRef(); }

  // Deletes through T, so no virtual destructor is needed as long as T is the object's real type.
  void Release() const {
    if (cef_subtle::RefCountedBase::Release())
      delete static_cast<const T*>(this);
  }

 protected:
  ~RefCounted() {}

 private:
  DISALLOW_COPY_AND_ASSIGN(RefCounted<T>);
};

// Declared ahead because the default traits name this class, while its own default argument names
// the traits.
template <class T, typename Traits>
class RefCountedThreadSafe;

// Deletes the object when its last reference goes.
template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(x);
  }
};

// Thread-safe reference counting; deletion through Traits::Destruct.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T> >
class RefCountedThreadSafe : public cef_subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() {}

  void AddRef() const { cef_subtle::RefCountedThreadSafeBase::AddRef(); }

  // The decrement has acquire-release order, so the thread that drops the last reference sees what
  // other threads wrote before dropping theirs.
  void Release() const {
    if (cef_subtle::RefCountedThreadSafeBase::Release())
      Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCountedThreadSafe() {}

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  // The delete happens inside this class, so a T with a private destructor need only befriend
  // RefCountedThreadSafe, as RefCountedData does.
  static void DeleteInternal(const T* x) { delete x; }

  DISALLOW_COPY_AND_ASSIGN(RefCountedThreadSafe);
};

// Wraps a value in a thread-safe counted object.
template <typename T>
class RefCountedData : public base::RefCountedThreadSafe<base::RefCountedData<T> > {
 public:
  RefCountedData() : data() {}
  RefCountedData(const T& in_value) : data(in_value) {}

  T data;

 private:
  friend class base::RefCountedThreadSafe<base::RefCountedData<T> >;
  ~RefCountedData() {}
};

}  // namespace base

// Smart pointer for intrusively counted objects: any T with AddRef() and
// Release(). Comparisons and boolean tests go through operator T*().
template <class T>
class scoped_refptr {
 public:
  typedef T element_type;

  scoped_refptr() : ptr_(NULL) {}

  // Implicit, and adds a reference of its own: a fresh object goes from 0 to 1 and dies with the
  // last pointer.
  scoped_refptr(T* p) : ptr_(p) {
    if (ptr_)
      ptr_->AddRef();
  }

  // Needed beside the template below, because a constructor template never serves as the copy
  // constructor.
  scoped_refptr(const scoped_refptr<T>& r) : ptr_(r.ptr_) {
    if (ptr_)
      ptr_->AddRef();
  }

  // Compiles only where U* converts implicitly to T*, such as derived to base.
  template <typename U>
  scoped_refptr(const scoped_refptr<U>& r) : ptr_(r.get()) {
    if (ptr_)
      ptr_->AddRef();
  }

  ~scoped_refptr() {
    if (ptr_)
      ptr_->Release();
  }

  T* get() const { return ptr_; }

  operator T*() const { return ptr_; }

  T* operator->() const {
    // The check disappears when NDEBUG is defined.
    assert(ptr_ != NULL);
    return ptr_;
  }

  scoped_refptr<T>& operator=(T* p) {
    // AddRef first so that self-assignment works.
    if (p)
      p->AddRef();
    // The old object is released last, when ptr_ already holds the new one, so a destructor that
    // reaches back to this pointer does not find the dying object.
    T* old_ptr = ptr_;
    ptr_ = p;
    if (old_ptr)
      old_ptr->Release();
    return *this;
  }

  scoped_refptr<T>& operator=(const scoped_refptr<T>& r) { return *this = r.ptr_; }

  template <typename U>
  scoped_refptr<T>& operator=(const scoped_refptr<U>& r) {
    return *this = r.get();
  }

  // Trades ownership without touching either count: the reference held by *pp moves in and the one
  // held here moves out to the caller.
  void swap(T** pp) {
    T* p = ptr_;
    ptr_ = *pp;
    *pp = p;
  }

  void swap(scoped_refptr<T>& r) { swap(&r.ptr_); }

 protected:
  T* ptr_;
};

// Lets the compiler deduce T; the result holds its own additional reference.
template <typename T>
scoped_refptr<T> make_scoped_refptr(T* t) {
  return scoped_refptr<T>(t);
}

#endif  // CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_
