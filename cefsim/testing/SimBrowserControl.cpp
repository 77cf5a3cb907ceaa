/*
 * Lets a caller act as the page or user of a browser given by id, and look at what happened to it.
 * Actions resolve the id to a live BrowserImpl, mostly also require a living renderer process, and
 * then call the browser's Page methods or post to the process; their true result means that the
 * action was handed over, not that its effects are complete. Queries read the BrowserRecord kept
 * by BrowserRegistry and return copies. The waiting calls connect the two: act, wait for the
 * expected state, then read the records.
 */
#include "SimBrowserControl.h"

#include <chrono>
#include <thread>

#include "BrowserImpl.h"
#include "BrowserRegistry.h"
#include "RendererProcess.h"
#include "SimRuntime.h"

namespace cefsim {

namespace {

// Gives null both for an id the registry does not find and for a browser that is already closed,
// so callers need one check only.
CefRefPtr<BrowserImpl> LiveImpl(int browser_id) {
  CefRefPtr<BrowserImpl> browser = BrowserRegistry::Get().Find(browser_id);
  return browser && !browser->IsClosed() ? browser : nullptr;
}

bool HasRenderer(const CefRefPtr<BrowserImpl>& browser) {
  // The local shared_ptr keeps the process object in existence between the null check and IsAlive.
  // The answer is a snapshot: the process may end right after.
  std::shared_ptr<RendererProcess> process = browser->renderer();
  return process && process->IsAlive();
}

// |member| selects which list of the record to copy, and T follows from it. The result stays empty
// when Read supplies no record, so an unknown id and a browser without entries look alike.
template <typename T>
std::vector<T> Copy(int browser_id, std::vector<T> BrowserRecord::*member) {
  std::vector<T> result;
  BrowserRegistry::Get().Read(browser_id,
                              [&](const BrowserRecord& r) { result = r.*member; });
  return result;
}

}  // namespace

// The in-class declaration carries the value. This definition gives the constant storage, which is
// needed when it is bound to a reference, for instance.
const int64 SimBrowserControl::kMainFrame;

std::vector<CefRefPtr<CefBrowser>> SimBrowserControl::LiveBrowsers() {
  std::vector<CefRefPtr<CefBrowser>> result;
  for (CefRefPtr<BrowserImpl>& browser : BrowserRegistry::Get().Live()) {
    if (!browser->IsClosed())
      result.push_back(browser.get());
  }
  return result;
}

CefRefPtr<CefBrowser> SimBrowserControl::GetBrowser(int browser_id) {
  return LiveImpl(browser_id).get();
}

int SimBrowserControl::AnnouncedBrowserCount() {
  return BrowserRegistry::Get().AnnouncedCount();
}

int SimBrowserControl::CreatedBrowserCount() {
  return BrowserRegistry::Get().CreatedCount();
}

// Reads the record, not the browser object. False is also the result when there is no record, so
// it does not prove that the browser is open.
bool SimBrowserControl::IsClosed(int browser_id) {
  bool closed = false;
  BrowserRegistry::Get().Read(browser_id, [&](const BrowserRecord& r) { closed = r.closed; });
  return closed;
}

// 0 means no window yet or no record.
uint32_t SimBrowserControl::WindowOf(int browser_id) {
  uint32_t window = 0;
  BrowserRegistry::Get().Read(browser_id, [&](const BrowserRecord& r) { window = r.window; });
  return window;
}

SimBrowserCreation SimBrowserControl::CreationOf(int browser_id) {
  SimBrowserCreation creation;
  BrowserRegistry::Get().Read(browser_id,
                              [&](const BrowserRecord& r) { creation = r.creation; });
  return creation;
}

// The record may not exist yet, hence the null test in the predicate. A closed browser ends the
// wait early, and the result is then null. The outcome of Wait is not passed on: after a timeout a
// live browser is still returned, even with its window at 0, so a caller that needs the window
// must check WindowOf.
CefRefPtr<CefBrowser> SimBrowserControl::WaitForBrowser(int browser_id, int timeout_ms) {
  BrowserRegistry::Get().Wait(
      browser_id, [](const BrowserRecord* r) { return r && (r->window != 0 || r->closed); },
      timeout_ms);
  return GetBrowser(browser_id);
}

// |count| is a total for the browser, not a number of further loads. To wait for the next one,
// read LoadsEnded before acting: if it gives 2, wait for 3. A total already reached satisfies the
// condition at once.
bool SimBrowserControl::WaitForLoadsEnded(int browser_id, int count, int timeout_ms) {
  return BrowserRegistry::Get().Wait(
      browser_id, [count](const BrowserRecord* r) { return r && r->loads_ended >= count; },
      timeout_ms);
}

int SimBrowserControl::LoadsEnded(int browser_id) {
  int ended = 0;
  BrowserRegistry::Get().Read(browser_id, [&](const BrowserRecord& r) { ended = r.loads_ended; });
  return ended;
}

bool SimBrowserControl::WaitForClosed(int browser_id, int timeout_ms) {
  return BrowserRegistry::Get().Wait(
      browser_id, [](const BrowserRecord* r) { return r && r->closed; }, timeout_ms);
}

bool SimBrowserControl::WaitForIdle(int timeout_ms) {
  // One deadline covers all rounds, and each wait on the runtime gets only what is left. A timeout
  // of 0 returns false even when nothing is running, because the deadline is tested before the
  // first round.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int quiet_rounds = 0;
  // The runtime and the renderers are checked one after the other, so work can pass from a
  // renderer back to the runtime between the two checks. Two quiet rounds in succession are
  // therefore required: quiet, busy, quiet, quiet takes four rounds, as the busy one resets the
  // count.
  while (quiet_rounds < 2) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline)
      return false;
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
    if (SimRuntime::IsRunning() && !SimRuntime::WaitForIdle(left))
      return false;
    int busy = 0;
    for (CefRefPtr<BrowserImpl>& browser : BrowserRegistry::Get().Live()) {
      // If two browsers share a process, its work is counted twice, which is harmless as only a
      // sum of zero matters.
      if (std::shared_ptr<RendererProcess> process = browser->renderer())
        busy += process->Busy();
    }
    if (busy == 0) {
      ++quiet_rounds;
    } else {
      quiet_rounds = 0;
      // Gives the renderer threads time to progress; without the pause this loop would spin while
      // they work.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

bool SimBrowserControl::FollowLink(int browser_id, const std::string& url,
                                   int64 frame_id, int transition) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser || !HasRenderer(browser))
    return false;
  browser->NavigateFromPage(frame_id, url, transition, false);
  return true;
}

// Takes the same route as FollowLink, but passes -1 instead of a caller's transition and sets the
// last flag.
bool SimBrowserControl::NavigateByScript(int browser_id, const std::string& url,
                                         int64 frame_id) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser || !HasRenderer(browser))
    return false;
  browser->NavigateFromPage(frame_id, url, -1, true);
  return true;
}

bool SimBrowserControl::OpenWindow(int browser_id, const std::string& url,
                                   const std::string& target_name, bool user_gesture,
                                   int64 frame_id) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser || !HasRenderer(browser))
    return false;
  browser->PageOpenWindow(frame_id, url, target_name, user_gesture);
  return true;
}

bool SimBrowserControl::RequestSubResource(int browser_id, const std::string& url,
                                           cef_resource_type_t type, int64 frame_id) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser || !HasRenderer(browser))
    return false;
  browser->PageRequestSubResource(frame_id, url, type);
  return true;
}

// An invalid message or one without a name is refused before anything is copied or posted.
bool SimBrowserControl::SendProcessMessage(int browser_id,
                                           CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser || !message || !message->IsValid() || message->GetName().empty())
    return false;
  // Fetched once and used for both the check and the post, so the message goes to the process that
  // was found alive, even if the browser changes renderer in between.
  std::shared_ptr<RendererProcess> process = browser->renderer();
  if (!process || !process->IsAlive())
    return false;
  // Copied now, on the caller's thread, as the page's renderer would.
  CefRefPtr<CefProcessMessage> copy = message->Copy();
  // The task holds its own reference to the process, which keeps it in existence until the task
  // has run or been dropped. The result is that of PostTask, so false can also mean that the task
  // was not accepted.
  return process->PostTask([process, copy]() { process->SendProcessMessage(copy); });
}

// Expands to a whole function body, returns included, so it must be the only statement there. It
// relies on a parameter named browser_id and declares |browser| itself, and |call| may use the
// function's other parameters.
#define SIMPLE_PAGE_ACTION(call)                          \
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);  \
  if (!browser || !HasRenderer(browser))                  \
    return false;                                         \
  browser->call;                                          \
  return true;

bool SimBrowserControl::WriteConsole(int browser_id, const std::string& message,
                                     const std::string& source, int line) {
  SIMPLE_PAGE_ACTION(PageConsoleMessage(message, source, line))
}

bool SimBrowserControl::SetStatusMessage(int browser_id, const std::string& text) {
  SIMPLE_PAGE_ACTION(PageStatusMessage(text))
}

bool SimBrowserControl::ShowTooltip(int browser_id, const std::string& text) {
  SIMPLE_PAGE_ACTION(PageTooltip(text))
}

bool SimBrowserControl::OpenContextMenu(int browser_id, int x, int y, int choose_command) {
  SIMPLE_PAGE_ACTION(PageContextMenu(x, y, choose_command))
}

// Unlike most page actions, this one and PressKey need only a live browser; they go ahead without
// a living renderer process.
bool SimBrowserControl::StartDrag(int browser_id, const std::string& link_url) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser)
    return false;
  browser->PageDrag(link_url);
  return true;
}

bool SimBrowserControl::PressKey(int browser_id, const CefKeyEvent& event) {
  CefRefPtr<BrowserImpl> browser = LiveImpl(browser_id);
  if (!browser)
    return false;
  browser->PageKeyEvent(event);
  return true;
}

bool SimBrowserControl::RaiseDialog(int browser_id, cef_jsdialog_type_t type,
                                    const std::string& message,
                                    const std::string& default_prompt) {
  SIMPLE_PAGE_ACTION(PageDialog(type, message, default_prompt))
}

bool SimBrowserControl::RequestQuota(int browser_id, const std::string& origin_url,
                                     int64 new_size) {
  SIMPLE_PAGE_ACTION(PageQuotaRequest(origin_url, new_size))
}

bool SimBrowserControl::EndRenderProcess(int browser_id, cef_termination_status_t status) {
  SIMPLE_PAGE_ACTION(PageEndRenderProcess(status))
}

// Shares the path of EndRenderProcess, with kNormalExit in place of a caller's termination status.
bool SimBrowserControl::ExitRenderProcess(int browser_id) {
  SIMPLE_PAGE_ACTION(PageEndRenderProcess(BrowserImpl::kNormalExit))
}

bool SimBrowserControl::ChangeFragment(int browser_id, const std::string& fragment,
                                       int64 frame_id) {
  SIMPLE_PAGE_ACTION(PageSameDocument(frame_id, fragment, false))
}

// Uses the same call as ChangeFragment; the last flag tells the two apart, and here a URL is
// passed instead of a fragment.
bool SimBrowserControl::PushState(int browser_id, const std::string& url, int64 frame_id) {
  SIMPLE_PAGE_ACTION(PageSameDocument(frame_id, url, true))
}

#undef SIMPLE_PAGE_ACTION

// Set on the registry and not on one browser, so a caller that changes it should set it back
// before unrelated work.
void SimBrowserControl::SetDefaultDialogAnswer(bool accept) {
  BrowserRegistry::Get().set_default_dialog_answer(accept);
}

std::vector<SimScriptRecord> SimBrowserControl::ScriptsRun(int browser_id) {
  return Copy(browser_id, &BrowserRecord::scripts);
}

// Does not use the Copy helper, because that would copy only the references and share the recorded
// message objects. Each message is duplicated while the record is being read, so the caller can
// change or keep the results freely.
std::vector<CefRefPtr<CefProcessMessage>> SimBrowserControl::RendererReceivedMessages(
    int browser_id) {
  std::vector<CefRefPtr<CefProcessMessage>> result;
  BrowserRegistry::Get().Read(browser_id, [&](const BrowserRecord& r) {
    for (const CefRefPtr<CefProcessMessage>& message : r.renderer_messages)
      result.push_back(message->Copy());
  });
  return result;
}

// Takes no browser id, unlike the getter above: it is not limited to one browser's messages.
void SimBrowserControl::ForgetRendererReceivedMessages() {
  BrowserRegistry::Get().ForgetRendererMessages();
}

std::vector<SimPopupRecord> SimBrowserControl::PopupRequests(int browser_id) {
  return Copy(browser_id, &BrowserRecord::popups);
}

std::vector<SimContextMenuRecord> SimBrowserControl::ContextMenus(int browser_id) {
  return Copy(browser_id, &BrowserRecord::menus);
}

std::vector<SimDragRecord> SimBrowserControl::Drags(int browser_id) {
  return Copy(browser_id, &BrowserRecord::drags);
}

std::vector<SimKeyRecord> SimBrowserControl::KeyEvents(int browser_id) {
  return Copy(browser_id, &BrowserRecord::keys);
}

std::vector<SimDialogRecord> SimBrowserControl::Dialogs(int browser_id) {
  return Copy(browser_id, &BrowserRecord::dialogs);
}

std::vector<SimDecisionRecord> SimBrowserControl::QuotaRequests(int browser_id) {
  return Copy(browser_id, &BrowserRecord::quotas);
}

// Has the same record type as QuotaRequests but reads a separate list, so the two kinds of
// decision never mix.
std::vector<SimDecisionRecord> SimBrowserControl::CertificateErrors(int browser_id) {
  return Copy(browser_id, &BrowserRecord::certificates);
}

std::vector<SimConsoleRecord> SimBrowserControl::ConsoleMessages(int browser_id) {
  return Copy(browser_id, &BrowserRecord::console);
}

std::vector<SimResourceRecord> SimBrowserControl::SubResources(int browser_id) {
  return Copy(browser_id, &BrowserRecord::resources);
}

std::vector<std::string> SimBrowserControl::Tooltips(int browser_id) {
  return Copy(browser_id, &BrowserRecord::tooltips);
}

// 0 also stands for a browser without a record.
int SimBrowserControl::RenderProcessStarts(int browser_id) {
  int starts = 0;
  BrowserRegistry::Get().Read(browser_id,
                              [&](const BrowserRecord& r) { starts = r.render_process_starts; });
  return starts;
}

int SimBrowserControl::CallsAfterClose(int browser_id) {
  int calls = 0;
  BrowserRegistry::Get().Read(browser_id,
                              [&](const BrowserRecord& r) { calls = r.calls_after_close; });
  return calls;
}

std::vector<int> SimBrowserControl::BrowsersAliveAtShutdown() {
  return BrowserRegistry::Get().AliveAtShutdown();
}

int SimBrowserControl::TotalCallsAfterClose() {
  return BrowserRegistry::Get().TotalCallsAfterClose();
}

// Names for the calls that CallsAfterClose counts; the count and the names are separate fields,
// read by separate calls, so they may differ if a call arrives in between.
std::vector<std::string> SimBrowserControl::CallsAfterCloseNames(int browser_id) {
  return Copy(browser_id, &BrowserRecord::calls_after_close_names);
}

}  // namespace cefsim
