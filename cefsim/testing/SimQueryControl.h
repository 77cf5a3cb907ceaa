// Page side of the message router and of the page bridge, for tests and the
// example: the page calls the query function and its cancel function, and
// what its callbacks received is observable; page events ("TriggerEventMessage")
// the page received; page commands ("NotifyRequestMessage") the page sends.
#ifndef CEFSIM_TESTING_SIMQUERYCONTROL_H_
#define CEFSIM_TESTING_SIMQUERYCONTROL_H_

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_values.h"
#include "cefsim_export.h"

namespace cefsim {

// One value of a page event or page command.
struct CEFSIM_EXPORT SimValue {
  CefValueType type = VTYPE_NULL;
  bool bool_value = false;
  int int_value = 0;
  double double_value = 0.0;
  std::string string_value;  // UTF-8

  static SimValue Null();
  static SimValue Bool(bool value);
  static SimValue Int(int value);
  static SimValue Double(double value);
  static SimValue String(const std::string& value);
  bool operator==(const SimValue& other) const;
  bool operator!=(const SimValue& other) const { return !(*this == other); }
};

// One callback run the page's query got.
struct SimQueryAnswer {
  bool success = false;
  std::string response;       // onSuccess(response)
  int error_code = 0;         // onFailure(error_code, error_message)
  std::string error_message;
};

// A call of the query function made through SimQueryControl::Call.
class CEFSIM_EXPORT SimQueryHandle {
 public:
  int browser_id() const { return browser_id_; }
  // The frame the call ran in (its identifier), -4 before it ran.
  long long frame_id() const;
  // True once the page's call ran (returned or threw).
  bool called() const;
  // The id the query function returned (0 if it threw or did not run).
  int request_id() const;
  // What the call threw; empty when it returned.
  std::string exception() const;
  std::vector<SimQueryAnswer> answers() const;

  bool WaitForCall(int timeout_ms = 10000) const;
  // Waits until at least |count| callbacks ran.
  bool WaitForAnswers(size_t count, int timeout_ms = 10000) const;

  // Used by the page model.
  explicit SimQueryHandle(int browser_id);
  void SetCalled(long long frame_id, int request_id, const std::string& exception);
  void AddAnswer(const SimQueryAnswer& answer);

 private:
  const int browser_id_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool called_ = false;
  long long frame_id_ = -4;
  int request_id_ = 0;
  std::string exception_;
  std::vector<SimQueryAnswer> answers_;
};

// A page event as the page received it.
struct SimPageEvent {
  int browser_id = 0;
  long long frame_id = 0;
  std::string frame_url;
  std::string name;
  std::vector<SimValue> values;
  // False when the frame had no script context (no document to deliver to).
  bool delivered = false;
};

class CEFSIM_EXPORT SimQueryControl {
 public:
  // Function names of the renderer half's router for render processes
  // started afterwards. Default: "HovClientQuery" / "HovClientQueryCancel".
  static void SetRendererConfig(const std::string& query_function,
                                const std::string& cancel_function);
  static std::string RendererQueryFunction();
  static std::string RendererCancelFunction();

  // The page of |browser_id| calls window[function]({request, persistent,
  // onSuccess, onFailure}) in the frame |frame_id| (-1: the main frame).
  // |function| empty = the configured query function. Asynchronous: the
  // handle fills in as the page runs.
  static std::shared_ptr<SimQueryHandle> Call(int browser_id, const std::string& request,
                                              bool persistent, long long frame_id = -1,
                                              const std::string& function = std::string());

  // The page calls window[cancel function](request id of |query|) in the
  // query's frame and returns what it returned (false also when it threw or
  // the page is gone). Waits for the call.
  static bool Cancel(const std::shared_ptr<SimQueryHandle>& query,
                     const std::string& function = std::string(),
                     int timeout_ms = 10000);

  // The renderer half's router pending count for the browser; -1 when the
  // browser has no live render process. Waits for the renderer thread.
  static int PendingCount(int browser_id, int timeout_ms = 10000);

  // Page events received by the pages of |browser_id|, in order.
  static std::vector<SimPageEvent> Events(int browser_id);
  static bool WaitForEvents(int browser_id, size_t count, int timeout_ms = 10000);
  // A page listener; runs on the renderer thread for every event the page
  // of |browser_id| receives from now on, before the event counts as
  // received (Events/WaitForEvents see it after its listeners ran).
  static void AddEventListener(int browser_id, std::function<void(const SimPageEvent&)> listener);

  // The page of |browser_id| runs a command: "NotifyRequestMessage" with
  // element 0 = |command| and then |values|, sent to the browser process.
  // False when the browser has no live render process.
  static bool SendCommand(int browser_id, const std::string& command,
                          const std::vector<SimValue>& values);

  // Forgets recorded events and listeners.
  static void Reset();

  // Used by the renderer half.
  static void RecordEvent(const SimPageEvent& event);
};

}  // namespace cefsim

#endif  // CEFSIM_TESTING_SIMQUERYCONTROL_H_
