// A thread with a task queue (Boost.Asio io_context): CEF's UI, IO and FILE
// threads, and the renderer thread of each modelled render process.
//
// CefCurrentlyOn(id) is true on a SimThread started with that id;
// CefPostTask(TID_RENDERER, ...) called on a renderer SimThread posts to that
// same thread (its "process"), and fails on any other thread, as in CEF's
// browser process. CefTaskRunner::GetForCurrentThread() works on every
// SimThread.
#ifndef CEFSIM_SRC_SIMTHREAD_H_
#define CEFSIM_SRC_SIMTHREAD_H_

#include <functional>
#include <memory>
#include <string>

#include "include/cef_task.h"
#include "cefsim_export.h"

namespace cefsim {

class CEFSIM_EXPORT SimThread : public std::enable_shared_from_this<SimThread> {
 public:
  using Fn = std::function<void()>;

  // Starts a thread that counts as |id|. Returns once it runs.
  static std::shared_ptr<SimThread> Start(CefThreadId id, const std::string& name);

  // The SimThread the caller runs on, or null.
  static SimThread* Current();

  virtual ~SimThread();

  CefThreadId id() const { return id_; }
  const std::string& name() const { return name_; }

  // Any thread. Runs |fn| (or |task|) on this thread after |delay_ms|
  // (0 = as soon as possible, after what is already queued), never inside
  // the call. False, and nothing runs, once Stop() has begun.
  bool Post(Fn fn, int64 delay_ms = 0);
  bool PostTask(CefRefPtr<CefTask> task, int64 delay_ms = 0);

  // Runs |fn| on this thread and waits for it; inline when already on it.
  // False when the thread is stopping or |timeout_ms| passed first.
  bool RunAndWait(Fn fn, int timeout_ms = 10000);

  bool BelongsToCurrentThread() const;
  bool IsAccepting() const;

  // Tasks queued and due (or running) now; delayed tasks count once due.
  int Busy() const;
  // Tasks run to completion so far.
  unsigned long long Completed() const;

  // A CefTaskRunner posting to this thread.
  CefRefPtr<CefTaskRunner> GetTaskRunner();

  // Refuses new tasks, runs the tasks already due, drops delayed ones that
  // are not (releasing them on this thread), then joins. Call from another
  // thread; calling it again does nothing.
  void Stop();

  struct Impl;

 private:
  SimThread(CefThreadId id, const std::string& name);

  CefThreadId id_;
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMTHREAD_H_
