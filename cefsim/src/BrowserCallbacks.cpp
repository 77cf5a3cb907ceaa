/*
 * Each callback class sends its answers, and its destructor's negative one, through one Oneshot
 * member. The first Run takes the stored function, so later ones, the destructor's included, find
 * nothing to call.
 */
#include "BrowserCallbacks.h"

#include "BrowserTask.h"

namespace cefsim {

template <typename... Args>
void OneShot<Args...>::Run(bool released, Args... args) {
  Fn fn;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken under the lock so that only one of two racing answers gets it, but called after the
    // unlock, so the function may use this callback again without deadlock.
    fn.swap(fn_);
  }
  if (!fn)
    return;
  if (CefCurrentlyOn(thread_)) {
    fn(released, args...);
    return;
  }
  BrowserTask::Post(thread_, [fn, released, args...]() { fn(released, args...); });
}

// The template's body is in this file, so an argument list not instantiated here would fail to
// link.
template class OneShot<bool>;
template class OneShot<bool, std::string>;
template class OneShot<int, int>;

RequestCallbackImpl::RequestCallbackImpl(CefThreadId thread, Fn fn)
    : shot_(thread, std::move(fn)) {}

RequestCallbackImpl::~RequestCallbackImpl() {
  shot_.Run(true, false);
}

void RequestCallbackImpl::Continue(bool allow) {
  shot_.Run(false, allow);
}

void RequestCallbackImpl::Cancel() {
  shot_.Run(false, false);
}

JSDialogCallbackImpl::JSDialogCallbackImpl(CefThreadId thread, Fn fn)
    : shot_(thread, std::move(fn)) {}

JSDialogCallbackImpl::~JSDialogCallbackImpl() {
  shot_.Run(true, false, std::string());
}

void JSDialogCallbackImpl::Continue(bool success, const CefString& user_input) {
  shot_.Run(false, success, user_input.ToString());
}

RunContextMenuCallbackImpl::RunContextMenuCallbackImpl(CefThreadId thread, Fn fn)
    : shot_(thread, std::move(fn)) {}

RunContextMenuCallbackImpl::~RunContextMenuCallbackImpl() {
  shot_.Run(true, -1, 0);
}

void RunContextMenuCallbackImpl::Continue(int command_id, EventFlags event_flags) {
  shot_.Run(false, command_id, static_cast<int>(event_flags));
}

void RunContextMenuCallbackImpl::Cancel() {
  shot_.Run(false, -1, 0);
}

}  // namespace cefsim
