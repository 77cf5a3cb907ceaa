/*
 * Posts work to a SimThread, either through a runner object or through CEF's global functions,
 * which look the thread up by id. Posts by both routes go through SimThread::PostTask, so a null
 * task or a stopping thread gives false. A runner holds its thread weakly and locks it for each
 * post, so it can outlive the thread and then refuses tasks.
 */
#include "SimTaskRunner.h"

#include "SimRuntime.h"
#include "SimThread.h"

namespace cefsim {

SimTaskRunner::SimTaskRunner(const std::shared_ptr<SimThread>& thread)
    : thread_(thread), raw_(thread.get()), id_(thread->id()) {}

bool SimTaskRunner::IsSame(CefRefPtr<CefTaskRunner> that) {
  // A null |that| or another runner class casts to null and compares unequal.
  SimTaskRunner* other = dynamic_cast<SimTaskRunner*>(that.get());
  return other && other->raw_ == raw_;
}

bool SimTaskRunner::BelongsToCurrentThread() { return SimThread::Current() == raw_; }

// Compares ids, not threads: two renderer threads both match TID_RENDERER.
bool SimTaskRunner::BelongsToThread(CefThreadId threadId) { return threadId == id_; }

bool SimTaskRunner::PostTask(CefRefPtr<CefTask> task) { return PostDelayedTask(task, 0); }

bool SimTaskRunner::PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) {
  std::shared_ptr<SimThread> thread = thread_.lock();
  if (!thread)
    return false;
  return thread->PostTask(task, delay_ms);
}

}  // namespace cefsim

// The global task functions of include/cef_task.h.

namespace {

std::shared_ptr<cefsim::SimThread> ThreadFor(CefThreadId id) {
  if (id == TID_RENDERER) {
    // A render process's thread reaches only itself.
    cefsim::SimThread* current = cefsim::SimThread::Current();
    if (current && current->id() == TID_RENDERER)
      return current->shared_from_this();
    return nullptr;
  }
  return cefsim::SimRuntime::Thread(id);
}

}  // namespace

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForCurrentThread() {
  cefsim::SimThread* current = cefsim::SimThread::Current();
  if (!current)
    return NULL;
  // Each call builds a new runner, so compare runners with IsSame(), not by pointer.
  return current->GetTaskRunner();
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForThread(CefThreadId threadId) {
  std::shared_ptr<cefsim::SimThread> thread = ThreadFor(threadId);
  if (!thread)
    return NULL;
  return thread->GetTaskRunner();
}

// False on a thread that is not a SimThread, whatever the id.
bool CefCurrentlyOn(CefThreadId threadId) {
  cefsim::SimThread* current = cefsim::SimThread::Current();
  return current && current->id() == threadId;
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) { return CefPostDelayedTask(threadId, task, 0); }

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  if (!task)
    return false;
  std::shared_ptr<cefsim::SimThread> thread = ThreadFor(threadId);
  if (!thread)
    return false;
  return thread->PostTask(task, delay_ms);
}
