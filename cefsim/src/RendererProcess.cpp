/*
 * Plays the part of a browser's render process with one thread inside the same program. Start()
 * runs on UI, passes through IO and ends in StartOnRenderer, which builds the apps and then runs
 * the tasks queued meanwhile. From then on PostTask puts work such as commits, messages and
 * scripts on the renderer thread, where frames_, apps_ and browser_ are used without a lock. The
 * start and end flags, the queues and the thread pointer are shared between threads under mutex_.
 * Shutdown() ends it with the closing callbacks, Kill() without them; both finish in StopThread(),
 * which joins the thread.
 */
#include "RendererProcess.h"

#include <cstdio>

#include "BrowserImpl.h"
#include "BrowserMessages.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "RendererBrowser.h"
#include "RendererFrame.h"
#include "SchemeRegistry.h"
#include "SimRuntime.h"
#include "SimUrl.h"
#include "include/cef_command_line.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

// What the renderer keeps for one frame. The frame object survives navigations under the same id,
// while the context is replaced at each commit and is null when there is none.
struct RendererProcess::FrameState {
  CefRefPtr<RendererFrame> frame;
  CefRefPtr<CefV8Context> context;
};

namespace {

// State shared by all render processes, guarded by its own mutex. |live| owns a reference to each
// process from Start() until StopThread() removes it.
struct Registrations {
  std::mutex mutex;
  std::vector<RendererProcess::AppFactory> app_factories;
  RendererProcess::ContextFactory context_factory;
  std::map<int, std::shared_ptr<RendererProcess>> live;
};

Registrations& Regs() {
  // Allocated once and never deleted, so it can still be used by threads or static destructors
  // that run late during exit.
  static Registrations* regs = new Registrations();
  return *regs;
}

// Set by StartOnRenderer on the renderer thread and cleared by the thread's last task. On any
// other thread Current() returns null.
thread_local RendererProcess* tls_current = nullptr;

}  // namespace

void RendererProcess::AddAppFactory(AppFactory factory) {
  std::lock_guard<std::mutex> lock(Regs().mutex);
  Regs().app_factories.push_back(std::move(factory));
}

void RendererProcess::ClearAppFactories() {
  std::lock_guard<std::mutex> lock(Regs().mutex);
  Regs().app_factories.clear();
}

void RendererProcess::SetContextFactory(ContextFactory factory) {
  std::lock_guard<std::mutex> lock(Regs().mutex);
  Regs().context_factory = std::move(factory);
}

std::shared_ptr<RendererProcess> RendererProcess::ForBrowser(int browser_id) {
  std::lock_guard<std::mutex> lock(Regs().mutex);
  auto it = Regs().live.find(browser_id);
  return it == Regs().live.end() ? nullptr : it->second;
}

RendererProcess* RendererProcess::Current() {
  return tls_current;
}

RendererProcess::RendererProcess(int browser_id, CefRefPtr<BrowserImpl> browser)
    : browser_id_(browser_id), browser_impl_(browser) {}

RendererProcess::~RendererProcess() {
  if (thread_)
    thread_->Stop();
}

CefRefPtr<BrowserImpl> RendererProcess::browser_impl() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_impl_;
}

bool RendererProcess::IsAlive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !ended_;
}

bool RendererProcess::RunsTasksOnCurrentThread() const {
  return thread_ && thread_->BelongsToCurrentThread();
}

// Counts the work that keeps this process from being idle. With two pending tasks, one deferred
// task and start-up unfinished, the result is 4 plus whatever the thread itself reports. Once
// ended, the thread and the start-up no longer count, but deferred tasks on their way to UI still
// do.
int RendererProcess::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int busy = static_cast<int>(pending_.size() + deferred_.size()) + releasing_;
  if (thread_ && !ended_)
    busy += thread_->Busy();
  if (!started_ && !ended_)
    ++busy;  // still starting up
  return busy;
}

void RendererProcess::Start() {
  CEF_REQUIRE_UI_THREAD();
  // CEF asks the browser-process handler before it launches a render process
  // (UI thread), then once its IPC channel exists (IO thread).
  CefRefPtr<CefBrowserProcessHandler> handler = SimRuntime::BrowserProcessHandler();
  if (handler) {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->AppendSwitchWithValue("type", "renderer");
    handler->OnBeforeChildProcessLaunch(command_line);
  }
  std::shared_ptr<SimThread> thread =
      SimThread::Start(TID_RENDERER, "renderer-" + std::to_string(browser_id_));
  {
    // The thread is stored before the process is entered in |live|, so whoever finds it through
    // ForBrowser() can already queue tasks; PostTask refuses them while there is no thread.
    std::lock_guard<std::mutex> lock(mutex_);
    thread_ = thread;
  }
  {
    std::lock_guard<std::mutex> lock(Regs().mutex);
    Regs().live[browser_id_] = shared_from_this();
  }
  BrowserRegistry::Get().Update(browser_id_, [](BrowserRecord& record) {
    ++record.render_process_starts;
  });
  std::shared_ptr<RendererProcess> self = shared_from_this();
  // The lambda holds a strong reference, which keeps the process alive across the hops to IO and
  // on to the renderer. The list is copied after the handler has had its chance to fill it.
  PostIO([self]() {
    CefRefPtr<CefListValue> extra_info = CefListValue::Create();
    if (CefRefPtr<CefBrowserProcessHandler> handler = SimRuntime::BrowserProcessHandler())
      handler->OnRenderProcessThreadCreated(extra_info);
    CefRefPtr<CefListValue> copy = ReadOnlyListCopy(extra_info);
    std::shared_ptr<SimThread> thread;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      thread = self->thread_;
    }
    if (thread)
      thread->Post([self, copy]() { self->StartOnRenderer(copy); });
  });
}

// True means the task was taken and will be posted to UI later. False means start-up is over or
// will not happen, the task was not stored, and the caller has to go on by itself.
bool RendererProcess::DeferUntilStarted(Task on_ui) {
  CEF_REQUIRE_UI_THREAD();
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_ || ended_ || killed_)
    return false;
  deferred_.push_back(std::move(on_ui));
  return true;
}

void RendererProcess::ReleaseDeferred() {
  std::vector<Task> deferred;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The tasks move from deferred_ to releasing_ under one lock, so Busy() reports the same total
    // before and after. A second call finds the list empty and posts nothing, which lets both
    // start-up and StopThread() call this.
    deferred.swap(deferred_);
    releasing_ += static_cast<int>(deferred.size());
  }
  for (Task& task : deferred)
    PostUI(std::move(task));
  // Counted as busy until they sit in UI's queue, so no idle check sees a gap.
  std::lock_guard<std::mutex> lock(mutex_);
  // Moving the tasks out leaves the vector's length as it was, so exactly the number added above
  // is taken off again.
  releasing_ -= static_cast<int>(deferred.size());
}

void RendererProcess::StartOnRenderer(CefRefPtr<CefListValue> extra_info) {
  CEF_REQUIRE_RENDERER_THREAD();
  // Killed before start-up ran: no app is created, but the UI work waiting for the start is still
  // let go.
  if (killed_) {
    ReleaseDeferred();
    return;
  }
  // Set before the factories run, so that app code can already reach this process through
  // Current().
  tls_current = this;
  std::vector<AppFactory> factories;
  {
    std::lock_guard<std::mutex> lock(Regs().mutex);
    // Copied so that the lock is not held while the factories run; one that calls AddAppFactory
    // would otherwise deadlock.
    factories = Regs().app_factories;
  }
  bool is_popup = false;
  if (CefRefPtr<BrowserImpl> impl = browser_impl())
    is_popup = impl->IsPopup();
  browser_ = new RendererBrowser(browser_id_, is_popup, shared_from_this());
  for (const AppFactory& factory : factories) {
    CefRefPtr<CefApp> app = factory ? factory() : nullptr;
    if (!app)
      continue;
    CefRefPtr<SchemeRegistrarImpl> registrar =
        SchemeRegistry::Get().CreateRegistrar(PID_RENDERER);
    app->OnRegisterCustomSchemes(registrar.get());
    registrar->Detach();
    apps_.push_back(app);
  }
  // Each stage finishes for all apps before the next begins: thread created, WebKit initialized,
  // browser created.
  for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
    handler->OnRenderThreadCreated(extra_info);
  DetachList(extra_info);
  for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
    handler->OnWebKitInitialized();
  for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
    handler->OnBrowserCreated(browser_.get());

  std::vector<Task> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the flag and taking the queue happen under one lock. A task posted later goes to the
    // thread, which is still busy with this function, so it cannot overtake the older tasks run
    // below.
    started_ = true;
    pending.swap(pending_);
  }
  for (Task& task : pending) {
    // Checked before each task, because Kill() may come from another thread while the queue is
    // being worked off.
    if (!killed_)
      task();
  }
  ReleaseDeferred();
}

// Queues a task for the renderer thread, holding it in pending_ until start-up is done. Returns
// false, dropping the task, once the process has ended or been killed, or before it has a thread.
// True is no promise that the task runs, as a later kill skips it. Tasks may capture a bare
// |this|: the wrapper holds the reference, and a strong one inside pending_ would make the process
// own itself.
bool RendererProcess::PostTask(Task task) {
  std::shared_ptr<RendererProcess> self = shared_from_this();
  std::lock_guard<std::mutex> lock(mutex_);
  if (ended_ || killed_ || !thread_)
    return false;
  if (!started_) {
    pending_.push_back(std::move(task));
    return true;
  }
  return thread_->Post([self, task]() {
    if (!self->killed_)
      task();
  });
}

// Collects the handlers anew on each call and returns them by value, so a loop over the result
// does not depend on apps_ staying unchanged. Apps without a render process handler are left out.
std::vector<CefRefPtr<CefRenderProcessHandler>> RendererProcess::Handlers() {
  std::vector<CefRefPtr<CefRenderProcessHandler>> handlers;
  for (CefRefPtr<CefApp>& app : apps_) {
    if (CefRefPtr<CefRenderProcessHandler> handler = app->GetRenderProcessHandler())
      handlers.push_back(handler);
  }
  return handlers;
}

std::vector<CefRefPtr<CefApp>> RendererProcess::GetApps() {
  return apps_;
}

CefRefPtr<CefBrowser> RendererProcess::GetBrowser() {
  return browser_.get();
}

CefRefPtr<CefFrame> RendererProcess::GetMainFrame() {
  auto it = frames_.find(main_frame_id_);
  return it == frames_.end() ? nullptr : it->second->frame.get();
}

// Id -1 stands for the main frame. An unknown id gives null, as does -1 before a main frame has
// been committed.
CefRefPtr<CefFrame> RendererProcess::GetFrame(int64 identifier) {
  if (identifier == -1)
    return GetMainFrame();
  auto it = frames_.find(identifier);
  return it == frames_.end() ? nullptr : it->second->frame.get();
}

// An empty name means the main frame. A search by name covers sub-frames only and returns the
// first match.
CefRefPtr<CefFrame> RendererProcess::GetFrameByName(const std::string& name) {
  if (name.empty())
    return GetMainFrame();
  for (auto& entry : frames_) {
    if (!entry.second->frame->IsMain() &&
        entry.second->frame->GetName().ToString() == name)
      return entry.second->frame.get();
  }
  return nullptr;
}

std::vector<CefRefPtr<CefFrame>> RendererProcess::GetFrames() {
  std::vector<CefRefPtr<CefFrame>> frames;
  for (auto& entry : frames_)
    frames.push_back(entry.second->frame.get());
  return frames;
}

CefRefPtr<CefV8Context> RendererProcess::GetContext(int64 frame_identifier) {
  if (frame_identifier == -1)
    frame_identifier = main_frame_id_;
  auto it = frames_.find(frame_identifier);
  return it == frames_.end() ? nullptr : it->second->context;
}

bool RendererProcess::SendProcessMessage(CefRefPtr<CefProcessMessage> message) {
  if (!message || !message->IsValid() || message->GetName().empty())
    return false;
  // Null once StopThread() has let go of the browser, so messages sent during the farewell
  // callbacks may be refused.
  CefRefPtr<BrowserImpl> impl = browser_impl();
  if (!impl || killed_)
    return false;
  impl->PostMessageFromRenderer(CopyForReceiver(message));
  return true;
}

void RendererProcess::DeliverMessage(CefRefPtr<CefProcessMessage> message) {
  const int browser_id = browser_id_;
  PostTask([this, message, browser_id]() {
    // The record is copied before the handlers run, so it shows the message as it arrived. Every
    // handler gets the message, whatever an earlier one returned.
    CefRefPtr<CefProcessMessage> record = message->Copy();
    CefRefPtr<CefProcessMessage> oldest;  // released after the registry's lock
    BrowserRegistry::Get().Update(browser_id, [&record, &oldest](BrowserRecord& r) {
      r.renderer_messages.push_back(std::move(record));
      if (r.renderer_messages.size() > BrowserRecord::kRendererMessagesKept) {
        oldest = std::move(r.renderer_messages.front());
        r.renderer_messages.pop_front();
      }
    });
    for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
      handler->OnProcessMessageReceived(browser_.get(), PID_BROWSER, message);
    DetachReceived(message);
  });
}

void RendererProcess::ReleaseContext(FrameState& state) {
  CefRefPtr<CefV8Context> context = state.context;
  // Cleared before the handlers are called: GetContext() no longer returns the context being
  // released, and a second call for the same state does nothing.
  state.context = nullptr;
  if (!context)
    return;
  for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
    handler->OnContextReleased(browser_.get(), state.frame.get(), context);
}

void RendererProcess::DropFrame(int64 frame_id, bool with_callbacks) {
  auto it = frames_.find(frame_id);
  if (it == frames_.end())
    return;
  // Taken out of frames_ first, so lookups made from OnContextReleased do not find the frame. It
  // is detached only after that callback, which still receives it attached.
  std::unique_ptr<FrameState> state = std::move(it->second);
  frames_.erase(it);
  if (with_callbacks)
    ReleaseContext(*state);
  state->frame->Detach();
}

// Applies a finished navigation: drops the removed frames, creates or reuses the frame, then swaps
// its context. Name and parent are taken over only when the frame is created; a later commit with
// the same id changes just the URL and the context.
void RendererProcess::CommitFrame(const FrameCommit& commit) {
  PostTask([this, commit]() {
    for (int64 removed : commit.removed)
      DropFrame(removed, true);
    std::unique_ptr<FrameState>& state = frames_[commit.frame_id];
    if (!state) {
      state.reset(new FrameState());
      state->frame = new RendererFrame(commit.frame_id, commit.is_main,
                                       commit.name, commit.parent_id,
                                       shared_from_this());
    }
    // Released before the URL changes, so OnContextReleased still sees the frame with the address
    // of the document being left.
    ReleaseContext(*state);
    state->frame->set_url(commit.url);
    if (commit.is_main)
      main_frame_id_ = commit.frame_id;
    ContextFactory factory;
    {
      std::lock_guard<std::mutex> lock(Regs().mutex);
      factory = Regs().context_factory;
    }
    // Without a context factory, frames and URLs are still tracked, but no context is created and
    // OnContextCreated is not called.
    if (!factory)
      return;
    CefRefPtr<CefFrame> frame = state->frame.get();
    CefRefPtr<CefV8Context> context = factory(browser_.get(), frame);
    if (!context)
      return;
    // |state| may move if a handler changes the frame tree: look it up again.
    frames_[commit.frame_id]->context = context;
    for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
      handler->OnContextCreated(browser_.get(), frame, context);
  });
}

// Only the URL changes: the document stays, so its context is neither released nor created again.
// A frame unknown here is ignored.
void RendererProcess::SameDocumentCommit(int64 frame_id, const std::string& url) {
  PostTask([this, frame_id, url]() {
    auto it = frames_.find(frame_id);
    if (it != frames_.end())
      it->second->frame->set_url(url);
  });
}

// Nothing is executed; the script is noted in the browser's record. The frame's URL and main-frame
// state are read when the task runs, so they reflect commits queued before this call.
void RendererProcess::ExecuteJavaScript(int64 frame_id, const std::string& code,
                                        const std::string& script_url,
                                        int start_line) {
  PostTask([this, frame_id, code, script_url, start_line]() {
    SimScriptRecord record;
    record.frame_id = frame_id;
    record.main_frame = frame_id == main_frame_id_;
    auto it = frames_.find(frame_id);
    if (it != frames_.end())
      record.frame_url = it->second->frame->url();
    record.code = code;
    record.script_url = script_url;
    record.start_line = start_line;
    BrowserRegistry::Get().Update(browser_id_, [&record](BrowserRecord& r) {
      r.scripts.push_back(record);
    });
  });
}

// Asks the render process handlers on the renderer thread and runs |proceed| there if none
// objects. The first handler to return true stops the navigation, and later ones are not asked.
// When the frame is unknown, |proceed| runs without asking.
void RendererProcess::BeforeNavigation(int64 frame_id, const std::string& url,
                                       cef_navigation_type_t type, Task proceed) {
  PostTask([this, frame_id, url, type, proceed]() {
    CefRefPtr<CefFrame> frame = GetFrame(frame_id);
    if (frame) {
      CefRefPtr<CefRequest> request = CefRequest::Create();
      request->SetURL(SimUrl::Resolve(frame->GetURL().ToString(), url));
      for (CefRefPtr<CefRenderProcessHandler> handler : Handlers()) {
        if (handler->OnBeforeNavigation(browser_.get(), frame, request, type, false))
          return;
      }
    }
    proceed();
  });
}

void RendererProcess::StopThread() {
  std::shared_ptr<SimThread> thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // From here on PostTask refuses work. Clearing pending_ drops tasks that never got their
    // start-up.
    ended_ = true;
    pending_.clear();
    thread = thread_;
    browser_impl_ = nullptr;
  }
  // Browser-side work still waiting for the start-up goes on (it finds its
  // load ended or the browser closed).
  ReleaseDeferred();
  {
    std::lock_guard<std::mutex> lock(Regs().mutex);
    auto it = Regs().live.find(browser_id_);
    // Compares the pointer because a newer process for the same browser id may have taken the
    // entry; that one has to stay.
    if (it != Regs().live.end() && it->second.get() == this)
      Regs().live.erase(it);
  }
  // Runs what is due (the farewell task) and joins.
  if (thread)
    thread->Stop();
}

void RendererProcess::Shutdown() {
  std::shared_ptr<SimThread> thread;
  bool started;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread = thread_;
    started = started_;
  }
  // Alive until StopThread() has joined the renderer thread.
  std::shared_ptr<RendererProcess> self = shared_from_this();
  // Only a process that finished starting has told its handlers about a browser, so only then do
  // they get the closing callbacks. The task goes straight to the thread, ahead of StopThread(),
  // which makes PostTask refuse.
  if (thread && started && !killed_) {
    thread->Post([this]() {
      // Children first, then the main frame, then the browser.
      std::vector<int64> ids;
      for (auto& entry : frames_) {
        if (entry.first != main_frame_id_)
          ids.push_back(entry.first);
      }
      // With frames 1, 2 and 3 and main frame 1, frames 2 and 3 are dropped before 1. If no main
      // frame was ever committed, DropFrame finds nothing for this id and returns.
      ids.push_back(main_frame_id_);
      for (int64 id : ids)
        DropFrame(id, true);
      for (CefRefPtr<CefRenderProcessHandler> handler : Handlers())
        handler->OnBrowserDestroyed(browser_.get());
      // Has to follow OnBrowserDestroyed, because Handlers() reads apps_.
      apps_.clear();
      browser_ = nullptr;
      tls_current = nullptr;
    });
  } else if (thread) {
    thread->Post([this]() {
      frames_.clear();
      apps_.clear();
      browser_ = nullptr;
      tls_current = nullptr;
    });
  }
  StopThread();
}

void RendererProcess::Kill() {
  // Set before anything else, so tasks already queued skip their work when their turn comes. A
  // task in the middle of running is not interrupted.
  killed_ = true;
  std::shared_ptr<SimThread> thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread = thread_;
  }
  // Alive until StopThread() has joined the renderer thread.
  std::shared_ptr<RendererProcess> self = shared_from_this();
  // Posted to the thread directly, because PostTask turns everything down once killed_ is set.
  // Unlike Shutdown(), no OnContextReleased or OnBrowserDestroyed is sent.
  if (thread) {
    // The process is gone: its objects die without a word.
    thread->Post([this]() {
      for (auto& entry : frames_)
        entry.second->frame->Detach();
      frames_.clear();
      apps_.clear();
      browser_ = nullptr;
      tls_current = nullptr;
    });
  }
  StopThread();
}

}  // namespace cefsim
