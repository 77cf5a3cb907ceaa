// Control of cefsim's browsers for tests and the example: finding browsers,
// waiting for them, acting as the page (or the user) would, and reading what
// the browser side answered. Any thread unless noted. The library never
// includes this header.
#ifndef CEFSIM_TESTING_SIMBROWSERCONTROL_H_
#define CEFSIM_TESTING_SIMBROWSERCONTROL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_process_message.h"
#include "cefsim_export.h"

namespace cefsim {

// A script that ran in a frame's document (ExecuteJavaScript).
struct SimScriptRecord {
  int64 frame_id = 0;
  bool main_frame = false;
  std::string frame_url;
  std::string code;
  std::string script_url;
  int start_line = 0;
};

// A window request of the page and the opener client's answer (IO thread).
struct SimPopupRecord {
  int browser_id = 0;
  int64 frame_id = 0;
  std::string target_url;
  std::string target_frame_name;
  int target_disposition = 0;
  bool user_gesture = false;
  bool asked_on_io_thread = false;
  bool refused = false;
  int popup_browser_id = 0;  // the browser made for it, 0 if none
  // The out-parameters as OnBeforePopup left them (CEF fills them with a
  // popup window, the opener's settings and the opener's client).
  CefWindowInfo window_info;
  CefBrowserSettings settings;
  bool client_replaced = false;
};

// What a browser was created with, as the application passed it to
// CreateBrowser / CreateBrowserSync (or OnBeforePopup left it for a popup).
struct SimBrowserCreation {
  bool known = false;  // false: no such browser was created
  CefWindowInfo window_info;
  CefBrowserSettings settings;
  std::string url;  // the start URL as given, before CEF's fix-up
  bool popup = false;
};

struct SimContextMenuRecord {
  int browser_id = 0;
  int default_item_count = 0;
  int item_count = 0;      // after OnBeforeContextMenu
  bool shown = false;      // the model still had items
  bool custom = false;     // the client ran it (RunContextMenu returned true)
  int command_id = -1;     // the command chosen, -1 none
  bool command_handled = false;
};

struct SimDragRecord {
  int browser_id = 0;
  std::string link_url;
  bool accepted = false;  // OnDragEnter returned false
};

struct SimKeyRecord {
  int browser_id = 0;
  int windows_key_code = 0;
  int type = 0;
  bool consumed_before_page = false;  // OnPreKeyEvent returned true
  bool is_keyboard_shortcut = false;
  bool reached_page = false;
  bool handled_after_page = false;  // OnKeyEvent returned true
};

struct SimDialogRecord {
  enum Outcome { kPending, kClientAnswered, kSuppressed, kDefaultDialog };
  int browser_id = 0;
  bool before_unload = false;
  int type = 0;  // cef_jsdialog_type_t (alert for before-unload)
  std::string message;
  std::string default_prompt;
  Outcome outcome = kPending;
  bool success = false;  // the page's answer once known
  std::string user_input;
};

// Quota requests and certificate errors: what was asked, what was decided.
struct SimDecisionRecord {
  enum Decision { kPending, kAllowed, kDenied };
  int browser_id = 0;
  std::string url;
  int64 new_size = 0;                // quota
  cef_errorcode_t error = ERR_NONE;  // certificate
  bool asked = false;                // the client's callback was called at all
  bool client_kept_request = false;  // the callback returned true
  Decision decision = kPending;
  bool decided_by_release = false;   // callback released unanswered
};

struct SimConsoleRecord {
  int browser_id = 0;
  std::string message;
  std::string source;
  int line = 0;
  bool suppressed = false;
};

// A sub-resource request of the page and how it ended.
struct SimResourceRecord {
  enum Outcome { kPending, kServed, kCancelled, kFailed };
  int browser_id = 0;
  int64 frame_id = 0;
  std::string url;
  cef_resource_type_t type = RT_SUB_RESOURCE;
  Outcome outcome = kPending;
  int status = 0;
  cef_errorcode_t error = ERR_NONE;
};

class CEFSIM_EXPORT SimBrowserControl {
 public:
  // Frame selector of the page actions.
  static const int64 kMainFrame = -1;

  // --- Browsers -----------------------------------------------------------
  static std::vector<CefRefPtr<CefBrowser>> LiveBrowsers();
  // The live browser of that id, or NULL.
  static CefRefPtr<CefBrowser> GetBrowser(int browser_id);
  // Browsers created so far in this process (ids run from 1 to this).
  static int CreatedBrowserCount();
  // Browsers whose life-span handler has returned from OnAfterCreated and not
  // yet from OnBeforeClose: the browsers a client counts as live, seen from
  // after its own count has moved.
  static int AnnouncedBrowserCount();
  static bool IsClosed(int browser_id);
  // The X11 window id of the browser's window (0 if none).
  static uint32_t WindowOf(int browser_id);
  static SimBrowserCreation CreationOf(int browser_id);

  // --- Waiting (time-outs in milliseconds; false on time-out) -------------
  static CefRefPtr<CefBrowser> WaitForBrowser(int browser_id, int timeout_ms);
  // Until |count| overall loads of the browser have ended (its
  // OnLoadingStateChange(false) calls).
  static bool WaitForLoadsEnded(int browser_id, int count, int timeout_ms);
  static int LoadsEnded(int browser_id);
  static bool WaitForClosed(int browser_id, int timeout_ms);
  // Until CEF's UI and IO threads and every render process have nothing
  // queued, twice in a row.
  static bool WaitForIdle(int timeout_ms);

  // --- Page actions (asynchronous, as the page would make them) ----------
  // False when the browser is unknown, closed, or has no live renderer.
  // A link the user clicks (|url| may be relative to the frame's document).
  static bool FollowLink(int browser_id, const std::string& url,
                         int64 frame_id = kMainFrame, int transition = -1 /* TT_LINK */);
  // A script sets the frame's location: TT_LINK, with TT_CLIENT_REDIRECT_FLAG
  // while the document still loads.
  static bool NavigateByScript(int browser_id, const std::string& url,
                               int64 frame_id = kMainFrame);
  // Same-document navigations: a new fragment (without "#"), or
  // history.pushState with a URL resolved against the document's.
  static bool ChangeFragment(int browser_id, const std::string& fragment,
                             int64 frame_id = kMainFrame);
  static bool PushState(int browser_id, const std::string& url,
                        int64 frame_id = kMainFrame);
  static bool OpenWindow(int browser_id, const std::string& url,
                         const std::string& target_name, bool user_gesture,
                         int64 frame_id = kMainFrame);
  static bool RequestSubResource(int browser_id, const std::string& url,
                                 cef_resource_type_t type = RT_XHR,
                                 int64 frame_id = kMainFrame);
  // The page's renderer sends |message| (copied now) to the browser.
  static bool SendProcessMessage(int browser_id,
                                 CefRefPtr<CefProcessMessage> message);
  static bool WriteConsole(int browser_id, const std::string& message,
                           const std::string& source, int line);
  static bool SetStatusMessage(int browser_id, const std::string& text);
  static bool ShowTooltip(int browser_id, const std::string& text);
  // Right click at (x, y); |choose_command| is then picked from the menu
  // (-1: the menu is dismissed).
  static bool OpenContextMenu(int browser_id, int x, int y,
                              int choose_command = -1);
  static bool StartDrag(int browser_id, const std::string& link_url);
  static bool PressKey(int browser_id, const CefKeyEvent& event);
  static bool RaiseDialog(int browser_id, cef_jsdialog_type_t type,
                          const std::string& message,
                          const std::string& default_prompt = std::string());
  static bool RequestQuota(int browser_id, const std::string& origin_url,
                           int64 new_size);
  // The render process dies (reported to OnRenderProcessTerminated), or
  // exits normally (nothing reported).
  static bool EndRenderProcess(int browser_id,
                               cef_termination_status_t status = TS_PROCESS_CRASHED);
  static bool ExitRenderProcess(int browser_id);
  // How CEF's own dialogs (alert/confirm/prompt/before-unload) are answered
  // when the client leaves them to CEF. Default: accepted.
  static void SetDefaultDialogAnswer(bool accept);

  // --- Observations ---------------------------------------------------------
  static std::vector<SimScriptRecord> ScriptsRun(int browser_id);
  // Copies of the process messages the browser's renderers received, in order.
  static std::vector<CefRefPtr<CefProcessMessage>> RendererReceivedMessages(int browser_id);
  // Forgets those copies (they count as live CEF objects while kept).
  static void ForgetRendererReceivedMessages();
  static std::vector<SimPopupRecord> PopupRequests(int browser_id);
  static std::vector<SimContextMenuRecord> ContextMenus(int browser_id);
  static std::vector<SimDragRecord> Drags(int browser_id);
  static std::vector<SimKeyRecord> KeyEvents(int browser_id);
  static std::vector<SimDialogRecord> Dialogs(int browser_id);
  static std::vector<SimDecisionRecord> QuotaRequests(int browser_id);
  static std::vector<SimDecisionRecord> CertificateErrors(int browser_id);
  static std::vector<SimConsoleRecord> ConsoleMessages(int browser_id);
  static std::vector<SimResourceRecord> SubResources(int browser_id);
  static std::vector<std::string> Tooltips(int browser_id);  // those CEF showed
  // Render processes started for the browser (1 + one per restart).
  static int RenderProcessStarts(int browser_id);
  // Calls made on the browser, its host or its frames after OnBeforeClose
  // returned (safe no-ops), and their method names.
  static int CallsAfterClose(int browser_id);
  static int TotalCallsAfterClose();
  // The browsers (ids, ascending) that were still alive, OnBeforeClose not yet
  // called, when the latest CefShutdown that shut CEF down began; empty
  // before any.
  static std::vector<int> BrowsersAliveAtShutdown();
  static std::vector<std::string> CallsAfterCloseNames(int browser_id);
};

}  // namespace cefsim

#endif  // CEFSIM_TESTING_SIMBROWSERCONTROL_H_
