// Browsers: the browser object both processes see, and the browser-process
// host that owns its window and its life.
#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_drag_data.h"
#include "include/cef_frame.h"
#include "include/cef_navigation_entry.h"
#include "include/cef_process_message.h"
#include "include/cef_request_context.h"
#include "cefsim_export.h"

// Splits a browser into two linked interfaces: CefBrowser covers navigation, frames and messages,
// while CefBrowserHost covers the window, dialogs and input, and each returns the other. A browser
// starts at one of the host's static functions, which take the client along with the first URL and
// settings. Work that ends later reports through a reference-counted callback or visitor passed in
// with the request. The client is only declared here, which is enough for CefRefPtr parameters and
// return types.
class CefBrowserHost;
class CefClient;

// A browser. In the browser process any thread may call it; in the render
// process only the renderer thread.
class CEFSIM_EXPORT CefBrowser : public virtual CefBase {
 public:
  // The host belongs to the browser process, so code running in a render process must not count on
  // getting one.
  virtual CefRefPtr<CefBrowserHost> GetHost() =0;
  virtual bool CanGoBack() =0;
  virtual void GoBack() =0;
  virtual bool CanGoForward() =0;
  virtual void GoForward() =0;
  virtual bool IsLoading() =0;
  virtual void Reload() =0;
  virtual void ReloadIgnoreCache() =0;
  virtual void StopLoad() =0;
  virtual int GetIdentifier() =0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) =0;
  virtual bool IsPopup() =0;
  virtual bool HasDocument() =0;
  virtual CefRefPtr<CefFrame> GetMainFrame() =0;
  virtual CefRefPtr<CefFrame> GetFocusedFrame() =0;
  // A plain integer such as GetFrame(0) selects this overload, because an integer conversion ranks
  // above the user-defined conversion to CefString; a quoted name selects the other.
  virtual CefRefPtr<CefFrame> GetFrame(int64 identifier) =0;
  virtual CefRefPtr<CefFrame> GetFrame(const CefString& name) =0;
  virtual size_t GetFrameCount() =0;
  // The results are identifiers for GetFrame(int64). Frames can come and go between the two calls,
  // so check the returned pointer before using it.
  virtual void GetFrameIdentifiers(std::vector<int64>& identifiers) =0;
  virtual void GetFrameNames(std::vector<CefString>& names) =0;
  // Delivery is asynchronous: the message surfaces in the target process's
  // OnProcessMessageReceived, so any reply needs a message of its own.
  virtual bool SendProcessMessage(CefProcessId target_process,
                                  CefRefPtr<CefProcessMessage> message) =0;
};

// Told when a file dialog started by RunFileDialog is dismissed.
class CefRunFileDialogCallback : public virtual CefBase {
 public:
  // An empty |file_paths| means the user cancelled, so test for that before taking the first
  // element.
  virtual void OnFileDialogDismissed(
      int selected_accept_filter,
      const std::vector<CefString>& file_paths) =0;
};

// Visits the navigation entries of GetNavigationEntries; false stops.
class CefNavigationEntryVisitor : public virtual CefBase {
 public:
  // |index| counts from 0: with three entries and the second one current, the calls are (false, 0,
  // 3), (true, 1, 3) and (false, 2, 3).
  virtual bool Visit(CefRefPtr<CefNavigationEntry> entry,
                     bool current,
                     int index,
                     int total) =0;
};

// Told when PrintToPDF has finished.
class CefPdfPrintCallback : public virtual CefBase {
 public:
  virtual void OnPdfPrintFinished(const CefString& path, bool ok) =0;
};

// The browser-process side of a browser: creation, window and input.
class CEFSIM_EXPORT CefBrowserHost : public virtual CefBase {
 public:
  // A bit mask, so several operations can be combined in one value; the three enums that follow
  // each hold a single choice.
  typedef cef_drag_operations_mask_t DragOperationsMask;
  typedef cef_file_dialog_mode_t FileDialogMode;
  typedef cef_mouse_button_type_t MouseButtonType;
  typedef cef_paint_element_type_t PaintElementType;

  // Asynchronous: the browser is created later on the UI thread.
  static bool CreateBrowser(const CefWindowInfo& windowInfo,
                            CefRefPtr<CefClient> client,
                            const CefString& url,
                            const CefBrowserSettings& settings,
                            CefRefPtr<CefRequestContext> request_context);

  // UI thread only; OnAfterCreated has run when it returns.
  static CefRefPtr<CefBrowser> CreateBrowserSync(
      const CefWindowInfo& windowInfo,
      CefRefPtr<CefClient> client,
      const CefString& url,
      const CefBrowserSettings& settings,
      CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() =0;
  // With false, the page's before-unload dialog may still keep the browser open; true closes
  // without that prompt. Either way, the end of the browser is OnBeforeClose, not the return of
  // this call.
  virtual void CloseBrowser(bool force_close) =0;
  virtual void SetFocus(bool focus) =0;
  virtual void SetWindowVisibility(bool visible) =0;
  virtual CefWindowHandle GetWindowHandle() =0;
  virtual CefWindowHandle GetOpenerWindowHandle() =0;
  virtual CefRefPtr<CefClient> GetClient() =0;
  virtual CefRefPtr<CefRequestContext> GetRequestContext() =0;
  // The scale is logarithmic, not a percentage: 0.0 is normal size and each whole step multiplies
  // by 1.2, so 1.0 gives 120% and 2.0 gives 144%.
  virtual double GetZoomLevel() =0;
  virtual void SetZoomLevel(double zoomLevel) =0;
  // |selected_accept_filter| is a 0-based index into |accept_filters|. Nothing is returned here;
  // the choice reaches |callback|.
  virtual void RunFileDialog(FileDialogMode mode,
                             const CefString& title,
                             const CefString& default_file_path,
                             const std::vector<CefString>& accept_filters,
                             int selected_accept_filter,
                             CefRefPtr<CefRunFileDialogCallback> callback) =0;
  virtual void StartDownload(const CefString& url) =0;
  virtual void Print() =0;
  virtual void PrintToPDF(const CefString& path,
                          const CefPdfPrintSettings& settings,
                          CefRefPtr<CefPdfPrintCallback> callback) =0;
  // Pass false for |findNext| on the first request of a search and true to step through its
  // matches. |identifier| tells the results of separate searches apart.
  virtual void Find(int identifier,
                    const CefString& searchText,
                    bool forward,
                    bool matchCase,
                    bool findNext) =0;
  virtual void StopFinding(bool clearSelection) =0;
  virtual void ShowDevTools(const CefWindowInfo& windowInfo,
                            CefRefPtr<CefClient> client,
                            const CefBrowserSettings& settings,
                            const CefPoint& inspect_element_at) =0;
  virtual void CloseDevTools() =0;
  virtual void GetNavigationEntries(
      CefRefPtr<CefNavigationEntryVisitor> visitor,
      bool current_only) =0;
  virtual void SetMouseCursorChangeDisabled(bool disabled) =0;
  virtual bool IsMouseCursorChangeDisabled() =0;
  virtual void ReplaceMisspelling(const CefString& word) =0;
  virtual void AddWordToDictionary(const CefString& word) =0;
  // True for windowless (off-screen) browsers. They have no native window to feed them, so the
  // embedder must forward size, visibility, input and drag events through the methods below.
  virtual bool IsWindowRenderingDisabled() =0;
  virtual void WasResized() =0;
  virtual void WasHidden(bool hidden) =0;
  virtual void NotifyScreenInfoChanged() =0;
  virtual void Invalidate(PaintElementType type) =0;
  virtual void SendKeyEvent(const CefKeyEvent& event) =0;
  // One call is one transition, so a click takes two: |mouseUp| false, then true. A double click
  // repeats the pair with |clickCount| 2.
  virtual void SendMouseClickEvent(const CefMouseEvent& event,
                                   MouseButtonType type,
                                   bool mouseUp,
                                   int clickCount) =0;
  virtual void SendMouseMoveEvent(const CefMouseEvent& event,
                                  bool mouseLeave) =0;
  virtual void SendMouseWheelEvent(const CefMouseEvent& event,
                                   int deltaX,
                                   int deltaY) =0;
  virtual void SendFocusEvent(bool setFocus) =0;
  virtual void SendCaptureLostEvent() =0;
  virtual void NotifyMoveOrResizeStarted() =0;
  virtual int GetWindowlessFrameRate() =0;
  virtual void SetWindowlessFrameRate(int frame_rate) =0;
  virtual CefTextInputContext GetNSTextInputContext() =0;
  // macOS only: this call and the After variant bracket the handling of one key event by the text
  // input client, so they must be made as a pair.
  virtual void HandleKeyEventBeforeTextInputClient(CefEventHandle keyEvent) =0;
  virtual void HandleKeyEventAfterTextInputClient(CefEventHandle keyEvent) =0;
  // Opens the drag-target sequence: one enter, then DragTargetDragOver for each move, then either
  // leave or drop. |drag_data| is given only here; the later calls refer to the same drag.
  virtual void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                                   const CefMouseEvent& event,
                                   DragOperationsMask allowed_ops) =0;
  virtual void DragTargetDragOver(const CefMouseEvent& event,
                                  DragOperationsMask allowed_ops) =0;
  virtual void DragTargetDragLeave() =0;
  virtual void DragTargetDrop(const CefMouseEvent& event) =0;
  // For drags that began in the page. Call this before DragSourceSystemDragEnded, which closes the
  // drag; if the drop landed in the same view, finish the drag-target calls first.
  virtual void DragSourceEndedAt(int x, int y, DragOperationsMask op) =0;
  virtual void DragSourceSystemDragEnded() =0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
