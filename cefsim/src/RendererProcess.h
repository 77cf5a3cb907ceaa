// The render process of one browser, as cefsim models it inside the browser
// process: a thread of its own that counts as TID_RENDERER, the renderer-side
// browser and frames, the sub-process application (what a separate sub-process
// executable would carry), script contexts per frame, and process messages in
// both directions, copied as they would be across processes.
//
// A browser gets a render process when it is created; ending it (a page
// action) drops every renderer-side object and the application instances, and
// the browser's next navigation starts a new one with fresh instances.
#ifndef CEFSIM_SRC_RENDERERPROCESS_H_
#define CEFSIM_SRC_RENDERERPROCESS_H_

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_v8.h"
#include "SimThread.h"
#include "cefsim_export.h"

namespace cefsim {

class BrowserImpl;
class RendererBrowser;
class RendererFrame;

class CEFSIM_EXPORT RendererProcess
    : public std::enable_shared_from_this<RendererProcess> {
 public:
  // Makes the sub-process application of one render process. Called on the
  // new process's renderer thread as it starts, once per factory; the
  // application's OnRegisterCustomSchemes then runs with a PID_RENDERER
  // registrar, and its GetRenderProcessHandler() receives the renderer
  // callbacks (in factory registration order when there are several).
  using AppFactory = std::function<CefRefPtr<CefApp>()>;
  // Makes the script context of a frame when its document is created
  // (renderer thread). With no factory, or a NULL result, the frame has no
  // context and OnContextCreated/OnContextReleased are not called for it.
  using ContextFactory = std::function<CefRefPtr<CefV8Context>(
      CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame)>;
  using Task = std::function<void()>;

  // Process-wide registrations, any thread; they apply to render processes
  // started afterwards.
  static void AddAppFactory(AppFactory factory);
  static void ClearAppFactories();
  static void SetContextFactory(ContextFactory factory);

  // The live render process of a browser, or null (none yet, ended, closed).
  static std::shared_ptr<RendererProcess> ForBrowser(int browser_id);
  // On a renderer thread: the process it belongs to; elsewhere null.
  static RendererProcess* Current();

  int browser_id() const { return browser_id_; }
  // Any thread. Runs |task| on this process's renderer thread, in post
  // order; false (task dropped) once the process has ended.
  bool PostTask(Task task);
  bool RunsTasksOnCurrentThread() const;
  bool IsAlive() const;

  // Renderer thread only.
  CefRefPtr<CefBrowser> GetBrowser();
  CefRefPtr<CefFrame> GetMainFrame();
  CefRefPtr<CefFrame> GetFrame(int64 identifier);
  CefRefPtr<CefFrame> GetFrameByName(const std::string& name);
  std::vector<CefRefPtr<CefFrame>> GetFrames();
  CefRefPtr<CefV8Context> GetContext(int64 frame_identifier);
  // The application instances of this process (from the factories).
  std::vector<CefRefPtr<CefApp>> GetApps();
  // Renderer → browser: the renderer-side browser's SendProcessMessage
  // (PID_BROWSER). Copies |message|; the copy reaches
  // CefClient::OnProcessMessageReceived on UI, read-only, detached after it.
  bool SendProcessMessage(CefRefPtr<CefProcessMessage> message);

  // --- Used by the browser side (cefsim's own browser code) ---------------
  RendererProcess(int browser_id, CefRefPtr<BrowserImpl> browser);
  ~RendererProcess();
  RendererProcess(const RendererProcess&) = delete;
  RendererProcess& operator=(const RendererProcess&) = delete;

  // UI thread: launches the process (child-process launch callbacks, then
  // the renderer thread with its start-up callbacks).
  void Start();
  // UI thread. A document commits in the render process, so the browser
  // hears of a commit only once that process is up. While the process is
  // still starting, keeps |on_ui| and returns true: it is posted to UI once
  // the start-up callbacks (custom schemes, OnRenderThreadCreated,
  // OnWebKitInitialized, OnBrowserCreated) have run, or when the process
  // ends first. False when the process already runs or has ended (the
  // caller goes on at once).
  bool DeferUntilStarted(Task on_ui);
  // Browser → renderer delivery of an already copied, read-only message.
  void DeliverMessage(CefRefPtr<CefProcessMessage> message);
  // A frame's document was committed. |removed| frames lose their context
  // first (and leave the frame tree); then the frame's old context is
  // released and a new one created.
  struct FrameCommit {
    int64 frame_id = 0;
    int64 parent_id = -1;
    bool is_main = false;
    std::string name;
    std::string url;
    std::vector<int64> removed;
  };
  void CommitFrame(const FrameCommit& commit);
  // A same-document navigation: the frame's URL changes, its document and
  // script context stay.
  void SameDocumentCommit(int64 frame_id, const std::string& url);
  void ExecuteJavaScript(int64 frame_id, const std::string& code,
                         const std::string& script_url, int start_line);
  // Renderer-side navigation policy for page-initiated navigations: asks the
  // handlers' OnBeforeNavigation on R, then runs |proceed| on R when none
  // cancelled it.
  void BeforeNavigation(int64 frame_id, const std::string& url,
                        cef_navigation_type_t type, Task proceed);
  // The browser closed: contexts released, OnBrowserDestroyed, thread ends.
  void Shutdown();
  // The process dies (crash / kill): no renderer callbacks, state dropped.
  void Kill();
  // The browser this process serves; NULL once the process has ended.
  CefRefPtr<BrowserImpl> browser_impl();
  // Tasks queued or running on the renderer thread (idle checks).
  int Busy() const;

 private:
  friend class RendererBrowser;
  friend class RendererFrame;
  struct FrameState;

  void StartOnRenderer(CefRefPtr<CefListValue> extra_info);
  void ReleaseContext(FrameState& state);
  void DropFrame(int64 frame_id, bool with_callbacks);
  std::vector<CefRefPtr<CefRenderProcessHandler>> Handlers();
  void StopThread();
  void ReleaseDeferred();

  const int browser_id_;

  mutable std::mutex mutex_;
  CefRefPtr<BrowserImpl> browser_impl_;  // cleared when the process ends
  std::shared_ptr<SimThread> thread_;
  bool started_ = false;
  bool ended_ = false;
  // Messages that arrived before the renderer thread ran its start-up.
  std::vector<Task> pending_;
  // Browser-side work waiting for the start-up (DeferUntilStarted).
  std::vector<Task> deferred_;
  int releasing_ = 0;  // deferred work being handed to UI
  // Set when the process dies: queued work is dropped from then on.
  std::atomic<bool> killed_{false};

  // Renderer thread only.
  CefRefPtr<RendererBrowser> browser_;
  std::vector<CefRefPtr<CefApp>> apps_;
  std::map<int64, std::unique_ptr<FrameState>> frames_;
  int64 main_frame_id_ = -4;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_RENDERERPROCESS_H_
