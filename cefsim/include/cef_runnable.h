// Tasks that call a method of a counted object, or a plain function, with
// arguments copied when the task is made:
//
//   CefPostTask(TID_UI, NewCefRunnableMethod(this, &MyClass::DoIt, 42));
//   CefPostTask(TID_IO, NewCefRunnableFunction(&DoThat, std::string("x")));
//
// The task holds a reference to the object (AddRef/Release) until it is
// destroyed, unless DISABLE_RUNNABLE_METHOD_REFCOUNT(Type) is used.
#ifndef CEF_INCLUDE_CEF_RUNNABLE_H_
#define CEF_INCLUDE_CEF_RUNNABLE_H_
#pragma once

#if defined(BUILDING_CEF_SHARED)
#error This header cannot be used when building the CEF library itself.
#endif

#include <tuple>
#include <type_traits>
#include <utility>

#include "include/cef_base.h"
#include "include/cef_task.h"

// How a runnable method keeps its object alive.
template <class T>
struct CefRunnableMethodTraits {
  CefRunnableMethodTraits() {}
  ~CefRunnableMethodTraits() {}

  void RetainCallee(T* obj) { obj->AddRef(); }
  void ReleaseCallee(T* obj) { obj->Release(); }
};

// For types that are not reference counted: the caller keeps the object
// alive. Use at global scope.
#define DISABLE_RUNNABLE_METHOD_REFCOUNT(TypeName) \
  template <>                                      \
  struct CefRunnableMethodTraits<TypeName> {       \
    void RetainCallee(TypeName*) {}                \
    void ReleaseCallee(TypeName*) {}               \
  }

template <class T, class Method, class Params>
class CefRunnableMethod : public CefTask {
 public:
  CefRunnableMethod(T* obj, Method meth, const Params& params) : obj_(obj), meth_(meth), params_(params) {
    if (obj_)
      traits_.RetainCallee(obj_);
  }

  ~CefRunnableMethod() {
    T* obj = obj_;
    obj_ = NULL;
    if (obj)
      traits_.ReleaseCallee(obj);
  }

  void Execute() OVERRIDE {
    if (obj_)
      Call(std::make_index_sequence<std::tuple_size<Params>::value>());
  }

 private:
  template <size_t... I>
  void Call(std::index_sequence<I...>) {
    (obj_->*meth_)(std::get<I>(params_)...);
  }

  T* obj_;
  Method meth_;
  Params params_;
  CefRunnableMethodTraits<T> traits_;

  IMPLEMENT_REFCOUNTING(CefRunnableMethod);
};

template <class T, class Method, typename... Args>
inline CefRefPtr<CefTask> NewCefRunnableMethod(T* object, Method method, const Args&... args) {
  typedef std::tuple<typename std::decay<const Args>::type...> Params;
  return new CefRunnableMethod<T, Method, Params>(object, method, Params(args...));
}

template <class Function, class Params>
class CefRunnableFunction : public CefTask {
 public:
  CefRunnableFunction(Function function, const Params& params) : function_(function), params_(params) {}

  ~CefRunnableFunction() {}

  void Execute() OVERRIDE {
    if (function_)
      Call(std::make_index_sequence<std::tuple_size<Params>::value>());
  }

 private:
  template <size_t... I>
  void Call(std::index_sequence<I...>) {
    function_(std::get<I>(params_)...);
  }

  Function function_;
  Params params_;

  IMPLEMENT_REFCOUNTING(CefRunnableFunction);
};

template <class Function, typename... Args>
inline CefRefPtr<CefTask> NewCefRunnableFunction(Function function, const Args&... args) {
  typedef std::tuple<typename std::decay<const Args>::type...> Params;
  return new CefRunnableFunction<Function, Params>(function, Params(args...));
}

#endif  // CEF_INCLUDE_CEF_RUNNABLE_H_
