// The browsers of the running process: identifiers, the live ones, and what
// tests can observe about each (kept after the browser closed).
#ifndef CEFSIM_SRC_BROWSERREGISTRY_H_
#define CEFSIM_SRC_BROWSERREGISTRY_H_

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SimBrowserControl.h"
#include "include/cef_process_message.h"

namespace cefsim {

class BrowserImpl;

// Observations of one browser; guarded by the registry's mutex.
struct BrowserRecord {
  int browser_id = 0;
  uint32_t window = 0;
  bool closing = false;  // OnBeforeClose has been called
  bool closed = false;
  // The life-span handler has returned from OnAfterCreated; |closed| is set
  // once it has returned from OnBeforeClose.
  bool announced = false;
  int loads_ended = 0;
  int render_process_starts = 0;
  SimBrowserCreation creation;
  int calls_after_close = 0;
  std::vector<std::string> calls_after_close_names;
  std::vector<SimScriptRecord> scripts;
  std::vector<CefRefPtr<CefProcessMessage>> renderer_messages;
  std::vector<SimPopupRecord> popups;
  std::vector<SimContextMenuRecord> menus;
  std::vector<SimDragRecord> drags;
  std::vector<SimKeyRecord> keys;
  std::vector<SimDialogRecord> dialogs;
  std::vector<SimDecisionRecord> quotas;
  std::vector<SimDecisionRecord> certificates;
  std::vector<SimConsoleRecord> console;
  std::vector<SimResourceRecord> resources;
  std::vector<std::string> tooltips;
};

class BrowserRegistry {
 public:
  static BrowserRegistry& Get();

  int NextBrowserId();
  int CreatedCount();
  // Records with |announced| and not |closed|.
  int AnnouncedCount();
  void Add(CefRefPtr<BrowserImpl> browser);
  void Remove(int browser_id);
  CefRefPtr<BrowserImpl> Find(int browser_id);
  std::vector<CefRefPtr<BrowserImpl>> Live();

  // Runs |fn| on the browser's record under the mutex and wakes waiters.
  void Update(int browser_id, const std::function<void(BrowserRecord&)>& fn);
  // Copies out of the record under the mutex.
  void Read(int browser_id, const std::function<void(const BrowserRecord&)>& fn);
  // Waits (with the mutex released) until |done| holds for the record.
  bool Wait(int browser_id, const std::function<bool(const BrowserRecord*)>& done,
            int timeout_ms);

  // Drops the copies of received process messages kept for observation, so
  // that a leak check counts only what the application still holds.
  void ForgetRendererMessages();

  // Records the browsers not yet closing as CefShutdown begins.
  void NoteShutdownBegins();
  std::vector<int> AliveAtShutdown();

  void CountCallAfterClose(int browser_id, const char* method);
  int TotalCallsAfterClose();

  bool default_dialog_answer();
  void set_default_dialog_answer(bool accept);

 private:
  BrowserRegistry() = default;

  std::mutex mutex_;
  std::condition_variable changed_;
  int last_id_ = 0;
  int total_calls_after_close_ = 0;
  bool default_dialog_answer_ = true;
  std::map<int, CefRefPtr<BrowserImpl>> live_;
  std::map<int, BrowserRecord> records_;
  std::vector<int> alive_at_shutdown_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERREGISTRY_H_
