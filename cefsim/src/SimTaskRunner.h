// CefTaskRunner over a SimThread.
#ifndef CEFSIM_SRC_SIMTASKRUNNER_H_
#define CEFSIM_SRC_SIMTASKRUNNER_H_

#include <memory>

#include "include/cef_task.h"
#include "SimLiveCounter.h"

namespace cefsim {

class SimThread;

class SimTaskRunner : public CefTaskRunner {
 public:
  explicit SimTaskRunner(const std::shared_ptr<SimThread>& thread);

  bool IsSame(CefRefPtr<CefTaskRunner> that) OVERRIDE;
  bool BelongsToCurrentThread() OVERRIDE;
  bool BelongsToThread(CefThreadId threadId) OVERRIDE;
  bool PostTask(CefRefPtr<CefTask> task) OVERRIDE;
  bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) OVERRIDE;

 private:
  // Weak: a runner kept past CefShutdown must not keep a stopped thread.
  std::weak_ptr<SimThread> thread_;
  const SimThread* raw_;
  CefThreadId id_;
  SimLive<SimLiveKind::kTaskRunner> live_;

  IMPLEMENT_REFCOUNTING(SimTaskRunner);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMTASKRUNNER_H_
