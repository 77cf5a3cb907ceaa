// Tasks and the threads that run them.
#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_
#pragma once

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

// A unit of work posted to a thread. If posting fails, the task may be
// destroyed on the posting thread.
class CEF_EXPORT CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

// Posts tasks to one thread. Usable from any thread.
class CEF_EXPORT CefTaskRunner : public virtual CefBase {
 public:
  // The runner of the calling thread; NULL on a thread CEF does not own.
  static CefRefPtr<CefTaskRunner> GetForCurrentThread();

  // The runner of |threadId|; NULL when that thread is not running.
  static CefRefPtr<CefTaskRunner> GetForThread(CefThreadId threadId);

  virtual bool IsSame(CefRefPtr<CefTaskRunner> that) = 0;
  virtual bool BelongsToCurrentThread() = 0;
  virtual bool BelongsToThread(CefThreadId threadId) = 0;
  virtual bool PostTask(CefRefPtr<CefTask> task) = 0;
  virtual bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) = 0;
};

// True when called on |threadId|.
CEF_EXPORT bool CefCurrentlyOn(CefThreadId threadId);

// Runs |task| on |threadId|, always asynchronously. False when that thread
// is not running (before CefInitialize, after CefShutdown, TID_RENDERER
// outside a render process).
CEF_EXPORT bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);

// Same, |delay_ms| milliseconds later.
CEF_EXPORT bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms);

#endif  // CEF_INCLUDE_CEF_TASK_H_
