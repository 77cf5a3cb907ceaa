// Thread assertions and thread-bound deletion.
#ifndef CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
#define CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
#pragma once

#include "include/base/cef_logging.h"
#include "include/cef_task.h"

// Each asserts that the caller runs on that thread; a failure reports the
// file and line on stderr and aborts (always on in this runtime).
#define CEF_REQUIRE_UI_THREAD() DCHECK(CefCurrentlyOn(TID_UI));
#define CEF_REQUIRE_IO_THREAD() DCHECK(CefCurrentlyOn(TID_IO));
#define CEF_REQUIRE_FILE_THREAD() DCHECK(CefCurrentlyOn(TID_FILE));
#define CEF_REQUIRE_RENDERER_THREAD() DCHECK(CefCurrentlyOn(TID_RENDERER));

namespace cef_helpers_internal {

template <typename T>
class DeleteTask : public CefTask {
 public:
  explicit DeleteTask(const T* object) : object_(object) {}
  // A task dropped unrun (its thread stopped) still deletes the object.
  ~DeleteTask() { delete object_; }
  void Execute() OVERRIDE {
    delete object_;
    object_ = NULL;
  }

 private:
  const T* object_;
  IMPLEMENT_REFCOUNTING(DeleteTask);
};

}  // namespace cef_helpers_internal

// Traits for base::RefCountedThreadSafe that delete the object on |thread|:
//   class Foo : public base::RefCountedThreadSafe<Foo, CefDeleteOnUIThread>
template <CefThreadId thread>
struct CefDeleteOnThread {
  template <typename T>
  static void Destruct(const T* x) {
    if (CefCurrentlyOn(thread)) {
      delete x;
    } else if (!CefPostTask(thread, new cef_helpers_internal::DeleteTask<T>(x))) {
      // The thread is gone: delete here rather than leak.
      delete x;
    }
  }
};

struct CefDeleteOnUIThread : public CefDeleteOnThread<TID_UI> {};
struct CefDeleteOnIOThread : public CefDeleteOnThread<TID_IO> {};
struct CefDeleteOnFileThread : public CefDeleteOnThread<TID_FILE> {};
struct CefDeleteOnRendererThread : public CefDeleteOnThread<TID_RENDERER> {};

#endif  // CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
