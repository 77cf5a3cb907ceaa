// A browser of cefsim: CEF's browser and browser host in one object, as in
// CEF itself. The browser's state changes on CEF's UI thread only; other
// threads read it under |mutex_| and post their requests to UI.
//
// Sources by concern: BrowserImpl.cpp (creation, host, frames, messages),
// BrowserNavigation.cpp (navigations, loads, history), BrowserResources.cpp
// (the resource pipeline on IO), BrowserClose.cpp (closing and window
// destruction), BrowserPageActions.cpp (what the page or the user does).
#ifndef CEFSIM_SRC_BROWSERIMPL_H_
#define CEFSIM_SRC_BROWSERIMPL_H_

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SimLiveCounter.h"
#include "SimPageModel.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request.h"
#include "cefsim_export.h"

namespace cefsim {

// Holds what one browser needs from its creation to its end: its window, frames, history, running
// loads and render process. Calls come in from the client, the frames and the render process, and
// the work they ask for is done on UI. A navigation becomes a Load in |loads_|: UI starts it, IO
// runs the pipeline for it, and UI commits or fails it. Since a load can end while a step for it
// is still on its way from another thread, UI steps ask IsCurrent before they go on. Fields under
// |mutex_| are shared with other threads, while |loads_| and the closing flags belong to UI.
class FrameImpl;
class RequestImpl;
class RendererProcess;
class ResourceJob;
struct BrowserRecord;

class CEFSIM_EXPORT BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  // UI thread: makes the window and the browser, calls OnAfterCreated, starts
  // the render process and the first load. NULL on failure (reported).
  static CefRefPtr<BrowserImpl> Create(const CefWindowInfo& window_info,
                                       CefRefPtr<CefClient> client,
                                       const std::string& url,
                                       const CefBrowserSettings& settings,
                                       CefRefPtr<CefRequestContext> context,
                                       bool is_popup,
                                       CefWindowHandle opener);
  // Reasons a creation request is refused at once (any thread); empty when
  // it may go on.
  static std::string CheckCreateRequest(const CefWindowInfo& window_info,
                                        const CefBrowserSettings& settings);

  // CefBrowser
  CefRefPtr<CefBrowserHost> GetHost() override;
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void ReloadIgnoreCache() override;
  void StopLoad() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override;
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  // CefBrowserHost
  CefRefPtr<CefBrowser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  void SetFocus(bool focus) override;
  void SetWindowVisibility(bool visible) override;
  CefWindowHandle GetWindowHandle() override;
  CefWindowHandle GetOpenerWindowHandle() override;
  CefRefPtr<CefClient> GetClient() override;
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  double GetZoomLevel() override;
  void SetZoomLevel(double zoomLevel) override;
  void RunFileDialog(FileDialogMode mode, const CefString& title,
                     const CefString& default_file_path,
                     const std::vector<CefString>& accept_filters,
                     int selected_accept_filter,
                     CefRefPtr<CefRunFileDialogCallback> callback) override;
  void StartDownload(const CefString& url) override;
  void Print() override;
  void PrintToPDF(const CefString& path, const CefPdfPrintSettings& settings,
                  CefRefPtr<CefPdfPrintCallback> callback) override;
  void Find(int identifier, const CefString& searchText, bool forward,
            bool matchCase, bool findNext) override;
  void StopFinding(bool clearSelection) override;
  void ShowDevTools(const CefWindowInfo& windowInfo,
                    CefRefPtr<CefClient> client,
                    const CefBrowserSettings& settings,
                    const CefPoint& inspect_element_at) override;
  void CloseDevTools() override;
  void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor,
                            bool current_only) override;
  void SetMouseCursorChangeDisabled(bool disabled) override;
  bool IsMouseCursorChangeDisabled() override;
  void ReplaceMisspelling(const CefString& word) override;
  void AddWordToDictionary(const CefString& word) override;
  bool IsWindowRenderingDisabled() override;
  void WasResized() override;
  void WasHidden(bool hidden) override;
  void NotifyScreenInfoChanged() override;
  void Invalidate(PaintElementType type) override;
  void SendKeyEvent(const CefKeyEvent& event) override;
  void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type,
                           bool mouseUp, int clickCount) override;
  void SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) override;
  void SendMouseWheelEvent(const CefMouseEvent& event, int deltaX,
                           int deltaY) override;
  void SendFocusEvent(bool setFocus) override;
  void SendCaptureLostEvent() override;
  void NotifyMoveOrResizeStarted() override;
  int GetWindowlessFrameRate() override;
  void SetWindowlessFrameRate(int frame_rate) override;
  CefTextInputContext GetNSTextInputContext() override;
  void HandleKeyEventBeforeTextInputClient(CefEventHandle keyEvent) override;
  void HandleKeyEventAfterTextInputClient(CefEventHandle keyEvent) override;
  void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                           const CefMouseEvent& event,
                           DragOperationsMask allowed_ops) override;
  void DragTargetDragOver(const CefMouseEvent& event,
                          DragOperationsMask allowed_ops) override;
  void DragTargetDragLeave() override;
  void DragTargetDrop(const CefMouseEvent& event) override;
  void DragSourceEndedAt(int x, int y, DragOperationsMask op) override;
  void DragSourceSystemDragEnded() override;

  // --- cefsim's own -----------------------------------------------------
  int id() const { return id_; }
  // Stays 0 until the browser has been given its window.
  uint32_t window() const { return window_; }
  // True once OnBeforeClose has returned: calls are then counted no-ops.
  bool IsClosed();
  // Counts a call on the closed browser (or one of its frames) and says
  // whether the call must be dropped.
  bool RejectAfterClose(const char* method);
  CefRefPtr<CefClient> client();
  CefRefPtr<FrameImpl> FindFrame(int64 frame_id);  // -1: the main frame
  std::shared_ptr<RendererProcess> renderer();

  // Frame requests (any thread; run on UI).
  void LoadURLInFrame(int64 frame_id, const std::string& url, int transition);
  void LoadStringInFrame(int64 frame_id, const std::string& html,
                         const std::string& url);
  void ExecuteJavaScriptInFrame(int64 frame_id, const std::string& code,
                                const std::string& script_url, int start_line);

  // Renderer → browser (R thread): delivered on UI to the client.
  void PostMessageFromRenderer(CefRefPtr<CefProcessMessage> copy);
  // Page-initiated navigation: the renderer's OnBeforeNavigation, then the
  // navigation on UI. A link (|by_script| false) is TT_LINK unless
  // |transition| >= 0 says otherwise; a script's navigation is TT_LINK, with
  // TT_CLIENT_REDIRECT_FLAG while the frame's document still loads.
  void NavigateFromPage(int64 frame_id, const std::string& url, int transition,
                        bool by_script);
  // A same-document navigation the page makes: a new fragment (|push_state|
  // false: |target| is the fragment) or history.pushState (|target| is the
  // URL, resolved against the document's).
  void PageSameDocument(int64 frame_id, const std::string& target, bool push_state);
  // Page actions (see SimBrowserControl).
  void PageOpenWindow(int64 frame_id, const std::string& url,
                      const std::string& target_name, bool user_gesture);
  void PageRequestSubResource(int64 frame_id, const std::string& url,
                              cef_resource_type_t type);
  void PageConsoleMessage(const std::string& message, const std::string& source,
                          int line);
  void PageStatusMessage(const std::string& text);
  void PageTooltip(const std::string& text);
  void PageContextMenu(int x, int y, int choose_command);
  void PageDrag(const std::string& link_url);
  void PageKeyEvent(const CefKeyEvent& event);
  void PageDialog(cef_jsdialog_type_t type, const std::string& message,
                  const std::string& default_prompt);
  void PageQuotaRequest(const std::string& origin_url, int64 new_size);
  // |status| is a cef_termination_status_t, or kNormalExit.
  static const int kNormalExit = -1;
  void PageEndRenderProcess(int status);

  // UI thread: the browser's window was destroyed (X11 event).
  void OnWindowDestroyed();
  // UI thread, runtime shutdown: destroys the window and ends the browser.
  void DestroyForShutdown();

 private:
  struct Load;
  struct HistoryEntry {
    std::string url;
    std::string title;  // the document's own; empty when it has none
    // An int rather than the enum, because a transition type and its qualifier bits are combined
    // in it, as in TT_EXPLICIT | TT_FORWARD_BACK_FLAG.
    int transition = TT_EXPLICIT;
    // The status the page committed with; 200 for a page given as a string.
    int status = 0;
    // True when the page was given as HTML text. Its content is then in |html| and |url| is just
    // the address it shows, so Commit does not look |url| up in the page model.
    bool is_string = false;
    std::string html;
  };
  // Decides what Commit does with the history: kNew cuts off the forward entries and appends,
  // kHistory moves the index to its target and rewrites that entry, kReload rewrites the current
  // entry. While the history is still empty, each kind appends.
  enum class NavKind { kNew, kHistory, kReload };

  BrowserImpl(int id, CefRefPtr<CefClient> client,
              const CefBrowserSettings& settings,
              CefRefPtr<CefRequestContext> context, bool is_popup,
              CefWindowHandle opener, uint32_t parent);
  // Private, so that nobody can delete the browser directly or put it on the stack; it goes when
  // the last reference is released.
  ~BrowserImpl() override;

  // Handlers of the client (NULL when none or after close).
  CefRefPtr<CefLifeSpanHandler> life_span_handler();
  // Fetched anew at each step instead of being kept in a field, because a callback in between may
  // have closed the browser, and the answer is then NULL.
  CefRefPtr<CefLoadHandler> load_handler();
  CefRefPtr<CefDisplayHandler> display_handler();
  CefRefPtr<CefRequestHandler> request_handler();

  // Render process.
  void StartRenderer();
  bool EnsureRenderer();

  // Navigation (UI thread).
  void Navigate(CefRefPtr<FrameImpl> frame, const std::string& url,
                int transition, NavKind kind, int history_index,
                bool is_string, const std::string& html, int extra_flags);
  void StartFrameLoad(const std::shared_ptr<Load>& load);
  // A navigation inside the frame's current document (fragment, pushState).
  void SameDocumentNavigation(CefRefPtr<FrameImpl> frame, const std::string& url);
  // The frame's document is still loading.
  bool DocumentLoading(int64 frame_id);
  static std::string DisplayTitleOf(const HistoryEntry& entry);
  CefRefPtr<RequestImpl> MakeRequest(const std::shared_ptr<Load>& load,
                                    const std::string& url, bool read_only);
  void SetLoading();
  void AbortAllLoads(bool report);
  void AbortLoad(const std::shared_ptr<Load>& load, bool report,
                 bool stopped_by_user);
  void FailProvisional(const std::shared_ptr<Load>& load, cef_errorcode_t code);
  void ContinueAfterBrowse(const std::shared_ptr<Load>& load);
  void RedirectOnUI(const std::shared_ptr<Load>& load, const std::string& new_url);
  void Commit(const std::shared_ptr<Load>& load, int status);
  void StartSubFrames(const std::shared_ptr<Load>& load, const SimPage& page);
  void StartSubResources(const std::shared_ptr<Load>& load, const SimPage& page);
  void MaybeFinish(const std::shared_ptr<Load>& load);
  void FinishLoad(const std::shared_ptr<Load>& load, int status);
  void ChildDone(const std::shared_ptr<Load>& parent);
  void CheckLoadingDone();
  void RemoveLoad(const std::shared_ptr<Load>& load);
  bool IsCurrent(const std::shared_ptr<Load>& load);
  void ProtocolExecution(const std::shared_ptr<Load>& load);
  void CertificateError(const std::shared_ptr<Load>& load,
                        cef_errorcode_t error);
  void HistoryMove(int offset);
  void ReloadInternal(bool ignore_cache);
  void StopInternal();
  void DetachFrames(const std::vector<CefRefPtr<FrameImpl>>& frames);
  std::vector<CefRefPtr<FrameImpl>> SubFramesOf(int64 frame_id);

  // Resource pipeline (IO thread).
  void RunPipeline(const std::shared_ptr<Load>& load);
  void PipelineAfterBeforeLoad(const std::shared_ptr<Load>& load, bool allow);
  // Also the way back into the pipeline after the client has allowed a certificate error;
  // |certificate_allowed| is set on IO just before.
  void PipelineServeFromModel(const std::shared_ptr<Load>& load);
  void PipelineRedirect(const std::shared_ptr<Load>& load, std::string new_url);
  void AnnounceResponse(const std::shared_ptr<Load>& load, CefRefPtr<CefResponse> response);
  void PipelineResponse(const std::shared_ptr<Load>& load, int status,
                        CefRefPtr<CefResponse> response, int64 length);
  void PipelineFail(const std::shared_ptr<Load>& load, cef_errorcode_t code);
  void PipelineJobDone(const std::shared_ptr<Load>& load, int kind,
                       cef_errorcode_t error, int status,
                       CefRefPtr<CefResponse> response,
                       const std::string& redirect_url, int64 length);
  // |record_index| is the slot the caller has already added to this browser's resource records.
  // |done_on_ui| leads to ChildDone, which requires the UI thread, so it must be run there and not
  // on IO.
  void RunSubResource(CefRefPtr<FrameImpl> frame, const std::string& url,
                      cef_resource_type_t type, size_t record_index,
                      std::function<void()> done_on_ui);
  // "Locked" means that the caller already holds |mutex_|. Taking it here again would deadlock, as
  // a std::mutex is not recursive.
  bool CanGoBackLocked() const;
  bool CanGoForwardLocked() const;
  // Takes |mutex_| itself, so it must not be called with the lock held. Empty when there is no
  // main frame.
  std::string MainFrameUrl();

  // Closing (UI thread).
  void CloseOnUI(bool force);
  void ProceedWithClose();
  void UnloadAnswered(bool proceed);
  void FinishClose();

  // This and the const fields after it are fixed at construction and can be read on any thread
  // without the lock.
  const int id_;
  const bool is_popup_;
  const CefWindowHandle opener_;
  const uint32_t parent_;
  uint32_t window_ = 0;
  uint32_t background_rgb_ = 0xFFFFFF;
  bool ignore_certificate_errors_ = false;
  CefRefPtr<CefRequestContext> request_context_;
  CefBrowserSettings settings_;

  // Readable from any thread.
  mutable std::mutex mutex_;
  CefRefPtr<CefClient> client_;
  // Kept apart from |frames_| because the main frame starts as a placeholder and enters that map
  // only when its first load starts.
  CefRefPtr<FrameImpl> main_frame_;
  std::map<int64, CefRefPtr<FrameImpl>> frames_;  // the main frame included once it exists
  // Oldest entry first. Written by Commit only for the main frame, so a navigation that fails
  // before its commit leaves no trace here.
  std::vector<HistoryEntry> history_;
  // -1 until the first commit, then the entry being shown. With entries A, B, C and index 1, back
  // leads to A and forward to C; a new page D leaves A, B, D with index 2.
  int history_index_ = -1;
  // Tested and changed in one locked step, so a change of state is reported to the client once,
  // however many frames are loading.
  bool loading_ = false;
  // Turned on by the main frame's commit, not by the start of its load.
  bool has_document_ = false;
  std::shared_ptr<RendererProcess> renderer_;
  // Atomic, so that it can be tested without taking |mutex_|.
  std::atomic<bool> closed_{false};
  double zoom_level_ = 0.0;
  bool cursor_change_disabled_ = false;

  // UI thread only.
  std::map<int64, std::shared_ptr<Load>> loads_;  // by frame id
  // Starts at 1, so a serial of 0 marks a Load that has not been numbered.
  uint64 next_load_serial_ = 1;
  bool close_pending_ = false;
  bool close_force_ = false;
  bool awaiting_unload_answer_ = false;
  bool window_destroyed_ = false;
  // Once set, Navigate starts nothing more and CheckLoadingDone no longer reports to the client.
  bool before_close_called_ = false;
  // Comes from the page model at each main frame commit, so it always belongs to the document now
  // shown and not to one still loading. A page given as a string has no such message, which clears
  // it.
  std::string current_before_unload_;
  SimLive<SimLiveKind::kBrowser> live_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_BROWSERIMPL_H_
