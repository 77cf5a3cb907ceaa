/*
 * Creates a simulated browser in an X11 window and answers CEF's browser and host calls on it.
 * Creation runs on the UI thread: window first, then the browser object, its registry entry, the
 * client's OnAfterCreated, the render process and the start URL. Client calls first ask whether
 * the browser is closed; those that change pages or talk to the renderer then hand a task to the
 * UI thread, which holds a reference and, where it matters, looks at the closed flag again.
 * Client, renderer, frames and history are read under one mutex, which is let go before client
 * code runs. Tasks and window events name frames and browsers by id, so one that has gone is
 * simply not found.
 */
#include "BrowserImpl.h"

#include <cstdio>

#include "BrowserLoad.h"
#include "BrowserMessages.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "FrameImpl.h"
#include "NavigationEntryImpl.h"
#include "RendererProcess.h"
#include "SimRuntime.h"
#include "SimUrl.h"
#include "X11Display.h"
#include "hovwin32_handles.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// Starts at 1 and counts up for the whole process, so frame ids do not repeat between browsers and
// do not collide with -1 and -2, which the frame lookups answer with the main frame.
std::atomic<int64> g_next_frame_id{1};

// Drops the alpha byte: 0xFF336699 becomes 0x336699. Callers test the alpha beforehand, since it
// is lost here.
uint32_t RgbOf(cef_color_t color) {
  return color & 0x00FFFFFF;
}

// Carries the browser id to the window's destruction callback, which can
// come before the browser exists (the parent died during creation).
struct WindowLink {
  // Guards the two fields below, because the destruction callback may run on another thread while
  // Create is still filling in the id.
  std::mutex mutex;
  // 0 means that Create has not yet published the id; the callback then has nobody to notify and
  // leaves only the flag.
  int browser_id = 0;
  bool destroyed = false;
};

// CEF's log line for a URL it cannot load.
void LogInvalidUrl(const std::string& url) {
  fprintf(stderr, "[cefsim] ERROR: Invalid URL passed to CefBrowserHostImpl::LoadURL: %s\n",
          url.c_str());
  fflush(stderr);
}

// On UI (WM_DESTROY, inside the destroying call) the browser closes at once,
// as CEF's window procedure does; a destruction the server reports is posted.
void NotifyWindowDestroyed(int browser_id) {
  // Captures the id and not a reference: FinishClose removes the browser from the registry, so a
  // notice that comes after the close finds nothing and does nothing.
  const auto closeBrowser = [browser_id]() {
    if (CefRefPtr<BrowserImpl> browser = BrowserRegistry::Get().Find(browser_id))
      browser->OnWindowDestroyed();
  };
  if (CefCurrentlyOn(TID_UI))
    closeBrowser();
  else
    PostUI(closeBrowser);
}

}  // namespace

int64 NextFrameId() {
  return g_next_frame_id++;
}

// --- Creation -------------------------------------------------------------

std::string BrowserImpl::CheckCreateRequest(const CefWindowInfo& window_info,
                                            const CefBrowserSettings& settings) {
  // Returns the reason for a refusal, or an empty string if the request is acceptable. CEF's
  // settings structures carry their own size, so a different value means the caller's structure
  // does not have the layout used here.
  if (settings.size != sizeof(cef_browser_settings_t))
    return "CefBrowserSettings.size is wrong";
  if (window_info.windowless_rendering_enabled)
    return "windowless (off-screen) browsers are not supported";
  if (!window_info.parent_window)
    return "a browser needs a parent window (CefWindowInfo::SetAsChild)";
  return std::string();
}

// Builds a browser completely before returning it, or returns null with a line on stderr if the
// request is refused, there is no display or the window cannot be made. Both public creation calls
// end here, CreateBrowser through a posted task and CreateBrowserSync directly. The client's
// OnAfterCreated is called from inside this method.
CefRefPtr<BrowserImpl> BrowserImpl::Create(const CefWindowInfo& window_info,
                                           CefRefPtr<CefClient> client,
                                           const std::string& url,
                                           const CefBrowserSettings& settings,
                                           CefRefPtr<CefRequestContext> context,
                                           bool is_popup,
                                           CefWindowHandle opener) {
  CEF_REQUIRE_UI_THREAD();
  // CreateBrowser has already made this check on the caller's thread; CreateBrowserSync has not
  // and relies on this one.
  const std::string refused = CheckCreateRequest(window_info, settings);
  if (!refused.empty()) {
    fprintf(stderr, "cefsim: browser not created: %s\n", refused.c_str());
    return nullptr;
  }
  X11Display* display = X11Display::Get();
  if (!display) {
    fprintf(stderr, "cefsim: browser not created: no X display\n");
    return nullptr;
  }

  // White unless a colour with non-zero alpha is given; the browser's own settings win over the
  // global ones. So 0xFF202020 in the browser settings gives 0x202020, while 0x00202020 counts as
  // unset and the global colour is tried next.
  uint32_t background = 0xFFFFFF;
  if (CefColorGetA(settings.background_color) > 0)
    background = RgbOf(settings.background_color);
  else if (CefColorGetA(SimRuntime::Settings().background_color) > 0)
    background = RgbOf(SimRuntime::Settings().background_color);

  X11Display::WindowParams params;
  params.parent = hovwin32::toXWindow(window_info.parent_window);
  params.x = window_info.x;
  params.y = window_info.y;
  params.width = window_info.width;
  params.height = window_info.height;
  params.visible = (window_info.style & WS_VISIBLE) != 0;
  params.background_rgb = background;
  // Shared between this call and the window's callback, because the callback can fire before the
  // browser has an id as well as long after this method has returned.
  std::shared_ptr<WindowLink> link = std::make_shared<WindowLink>();
  const uint32_t window = display->CreateBrowserWindow(params, [link]() {
    int browser_id = 0;
    {
      std::lock_guard<std::mutex> lock(link->mutex);
      // Setting the flag and reading the id happen under one lock, matching the block in Create
      // that sets the id and reads the flag. Whichever side comes second sees what the other
      // wrote, so a destruction is reported by exactly one of them.
      link->destroyed = true;
      browser_id = link->browser_id;
    }
    if (browser_id)
      NotifyWindowDestroyed(browser_id);
  });
  if (!window) {
    // As CEF: the parent went away meanwhile, so no browser.
    fprintf(stderr, "cefsim: browser not created: its window could not be made "
                    "(parent window 0x%x gone?)\n", params.parent);
    return nullptr;
  }

  // Drawn only once the window exists, so a failed creation uses up no browser id.
  const int id = BrowserRegistry::Get().NextBrowserId();
  CefRefPtr<BrowserImpl> browser =
      new BrowserImpl(id, client, settings,
                      context ? context : CefRequestContext::GetGlobalContext(),
                      is_popup, opener, params.parent);
  // These fields are written without mutex_, which works because the browser is not yet in the
  // registry where other threads could find it.
  browser->window_ = window;
  browser->background_rgb_ = background;
  browser->ignore_certificate_errors_ =
      SimRuntime::Settings().ignore_certificate_errors != 0;
  // The placeholder main frame has to be there before the browser becomes reachable: both GetFrame
  // overloads call main_frame_->exists() without a null test. It goes into main_frame_ only, not
  // into frames_.
  browser->main_frame_ =
      new FrameImpl(browser, NextFrameId(), true, std::string(), nullptr);
  // Must come before the id is published in the link and before the client is told:
  // NotifyWindowDestroyed finds the browser through the registry alone.
  BrowserRegistry::Get().Add(browser);
  BrowserRegistry::Get().Update(id, [&](BrowserRecord& record) {
    record.window = window;
    record.creation.known = true;
    record.creation.window_info = window_info;
    record.creation.settings = settings;
    record.creation.url = url;
    record.creation.popup = is_popup;
  });

  bool destroyed_early = false;
  {
    // From here on the callback reports a destruction itself. One that came earlier saw id 0 and
    // stayed silent, so it is remembered here and handled at the end of this method.
    std::lock_guard<std::mutex> lock(link->mutex);
    link->browser_id = id;
    destroyed_early = link->destroyed;
  }

  // The client hears of the browser before its render process is started and before the start URL
  // is loaded, so it can prepare in OnAfterCreated for what follows. The record is marked
  // announced only after that call has returned.
  if (CefRefPtr<CefLifeSpanHandler> handler = browser->life_span_handler()) {
    handler->OnAfterCreated(browser.get());
    BrowserRegistry::Get().Update(id, [](BrowserRecord& record) { record.announced = true; });
  }
  browser->StartRenderer();
  if (!url.empty()) {
    // The start URL goes through LoadURL; a popup's first load comes from the
    // opener's link or script.
    const std::string target = SimUrl::ForLoad(url);
    // A URL that cannot be loaded costs only the load: the browser is still created and returned,
    // without a navigation. An empty URL skips this block and logs nothing.
    if (target.empty())
      LogInvalidUrl(url);
    else
      browser->Navigate(browser->main_frame_, target, is_popup ? TT_LINK : TT_EXPLICIT,
                        NavKind::kNew, -1, false, std::string(), 0);
  }
  // Left until last so that the client sees OnAfterCreated before OnBeforeClose. On this thread
  // the notice runs at once, so the pointer returned below can belong to a browser that is already
  // closed.
  if (destroyed_early)
    NotifyWindowDestroyed(id);
  return browser;
}

// Stores only what is known at the start; Create fills in the window, background and main frame
// afterwards, so an object made by the constructor alone is not usable.
BrowserImpl::BrowserImpl(int id, CefRefPtr<CefClient> client,
                         const CefBrowserSettings& settings,
                         CefRefPtr<CefRequestContext> context, bool is_popup,
                         CefWindowHandle opener, uint32_t parent)
    : id_(id),
      is_popup_(is_popup),
      opener_(opener),
      parent_(parent),
      request_context_(context),
      settings_(settings),
      client_(client) {}

BrowserImpl::~BrowserImpl() {}

// --- State shared across threads -------------------------------------------

bool BrowserImpl::IsClosed() {
  return closed_;
}

// Returns true, and counts the call under the method's name, once the browser is closed.
// FinishClose sets closed_ after the client's OnBeforeClose has returned, so calls made from
// inside OnBeforeClose still work and are not counted.
bool BrowserImpl::RejectAfterClose(const char* method) {
  if (!closed_)
    return false;
  BrowserRegistry::Get().CountCallAfterClose(id_, method);
  return true;
}

// Hands out a counted reference taken under the lock. FinishClose swaps client_ out, so callers
// must expect null, but a client obtained here stays alive while it is being used.
CefRefPtr<CefClient> BrowserImpl::client() {
  std::lock_guard<std::mutex> lock(mutex_);
  return client_;
}

// The client's getter runs after client() has released mutex_. Holding it would deadlock if the
// client called back into the browser, since std::mutex is not recursive. The three getters below
// follow the same pattern.
CefRefPtr<CefLifeSpanHandler> BrowserImpl::life_span_handler() {
  CefRefPtr<CefClient> c = client();
  return c ? c->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserImpl::load_handler() {
  CefRefPtr<CefClient> c = client();
  return c ? c->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserImpl::display_handler() {
  CefRefPtr<CefClient> c = client();
  return c ? c->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefRequestHandler> BrowserImpl::request_handler() {
  CefRefPtr<CefClient> c = client();
  return c ? c->GetRequestHandler() : nullptr;
}

// The shared pointer keeps the process object alive for the caller even if StartRenderer replaces
// it or FinishClose takes it away meanwhile. Null before the first start and after the close.
std::shared_ptr<RendererProcess> BrowserImpl::renderer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return renderer_;
}

// Used by the posted frame requests when they run. Null means the frame is gone or, after the
// close, that there is no main frame either. The main frame also matches by its own id, so it is
// found while it is still a placeholder outside frames_.
CefRefPtr<FrameImpl> BrowserImpl::FindFrame(int64 frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (frame_id == -1 || frame_id == -2 || (main_frame_ && frame_id == main_frame_->id()))
    return main_frame_;
  auto it = frames_.find(frame_id);
  return it == frames_.end() ? nullptr : it->second;
}

// --- Render process ---------------------------------------------------------

void BrowserImpl::StartRenderer() {
  CEF_REQUIRE_UI_THREAD();
  // The new process is stored before it starts, so code that runs during Start can already get it
  // from renderer(). Start itself is called outside the lock, because renderer() takes the same
  // mutex.
  std::shared_ptr<RendererProcess> process =
      std::make_shared<RendererProcess>(id_, this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    renderer_ = process;
  }
  process->Start();
}

// False does not mean failure: it says that no live process was there and a new one has just been
// started. True means the existing one can be used as it is.
bool BrowserImpl::EnsureRenderer() {
  CEF_REQUIRE_UI_THREAD();
  std::shared_ptr<RendererProcess> process = renderer();
  if (process && process->IsAlive())
    return true;
  StartRenderer();
  return false;
}

// --- CefBrowser ---------------------------------------------------------------

CefRefPtr<CefBrowserHost> BrowserImpl::GetHost() {
  return this;
}

bool BrowserImpl::CanGoBack() {
  if (RejectAfterClose("CanGoBack"))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return history_index_ > 0;
}

bool BrowserImpl::CanGoForward() {
  if (RejectAfterClose("CanGoForward"))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // The index is zero-based and negative while there is no current entry. With three entries and
  // index 1 both directions are open; at index 2 the test is 2 + 1 < 3, so forward is closed.
  return history_index_ >= 0 && history_index_ + 1 < static_cast<int>(history_.size());
}

void BrowserImpl::GoBack() {
  if (RejectAfterClose("GoBack"))
    return;
  // The task holds a reference, so the browser object outlives it even if the client drops its own
  // in the meantime. GoForward, the reloads and StopLoad do the same.
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self]() { self->HistoryMove(-1); });
}

void BrowserImpl::GoForward() {
  if (RejectAfterClose("GoForward"))
    return;
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self]() { self->HistoryMove(1); });
}

bool BrowserImpl::IsLoading() {
  if (RejectAfterClose("IsLoading"))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return loading_;
}

void BrowserImpl::Reload() {
  if (RejectAfterClose("Reload"))
    return;
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self]() { self->ReloadInternal(false); });
}

void BrowserImpl::ReloadIgnoreCache() {
  if (RejectAfterClose("ReloadIgnoreCache"))
    return;
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self]() { self->ReloadInternal(true); });
}

void BrowserImpl::StopLoad() {
  if (RejectAfterClose("StopLoad"))
    return;
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self]() { self->StopInternal(); });
}

int BrowserImpl::GetIdentifier() {
  return id_;
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  if (!that)
    return false;
  // BrowserImpl is both CefBrowser and CefBrowserHost, and the two base parts may lie at different
  // addresses. Comparing both sides as CefBrowserHost pointers makes the test one of object
  // identity.
  CefRefPtr<CefBrowserHost> host = that->GetHost();
  return host && static_cast<CefBrowserHost*>(this) == host.get();
}

bool BrowserImpl::IsPopup() {
  return is_popup_;
}

bool BrowserImpl::HasDocument() {
  if (RejectAfterClose("HasDocument"))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return has_document_;
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  if (RejectAfterClose("GetMainFrame"))
    return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // The returned reference is made before the lock guard is destroyed, so FinishClose cannot clear
  // main_frame_ between reading the pointer and counting the reference.
  return main_frame_.get();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  if (RejectAfterClose("GetFocusedFrame"))
    return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Focus is not tracked in the page model, so the main frame stands for the focused one.
  return main_frame_.get();
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64 identifier) {
  if (RejectAfterClose("GetFrame"))
    return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Before the first frame exists every id gives the placeholder.
  if (!main_frame_->exists() || identifier == -1 || identifier == -2)
    return main_frame_.get();
  // Unlike FindFrame, this gives the main frame's own id no special treatment; it is found only
  // through frames_. An unknown id gives null.
  auto it = frames_.find(identifier);
  return it == frames_.end() ? nullptr : it->second.get();
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(const CefString& name) {
  if (RejectAfterClose("GetFrame"))
    return nullptr;
  const std::string wanted = name.ToString();
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty name asks for the main frame. The loop skips the main frame, so its own name does not
  // match, and if sub-frames share a name the first one in the order of frames_ is returned.
  if (!main_frame_->exists() || wanted.empty())
    return main_frame_.get();
  for (auto& entry : frames_) {
    if (!entry.second->is_main() && entry.second->name() == wanted)
      return entry.second.get();
  }
  return nullptr;
}

size_t BrowserImpl::GetFrameCount() {
  if (RejectAfterClose("GetFrameCount"))
    return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // Create does not enter the placeholder in frames_, so a new browser reports 0 frames although
  // GetMainFrame already returns one.
  return frames_.size();
}

void BrowserImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  // Cleared before the close check, so that a closed browser yields an empty list and not the
  // caller's old contents. GetFrameNames does the same.
  identifiers.clear();
  if (RejectAfterClose("GetFrameIdentifiers"))
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : frames_)
    identifiers.push_back(entry.first);
}

void BrowserImpl::GetFrameNames(std::vector<CefString>& names) {
  names.clear();
  if (RejectAfterClose("GetFrameNames"))
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : frames_)
    names.push_back(entry.second->name());
}

bool BrowserImpl::SendProcessMessage(CefProcessId target_process,
                                     CefRefPtr<CefProcessMessage> message) {
  if (RejectAfterClose("SendProcessMessage"))
    return false;
  // Bad arguments are refused here, on the caller's thread, because the task below has no way to
  // report them. A true result therefore says nothing about delivery: the browser may close or the
  // process may be gone by the time the task runs.
  if (target_process != PID_RENDERER || !message || !message->IsValid() ||
      message->GetName().empty()) {
    fprintf(stderr, "cefsim: SendProcessMessage refused (target must be "
                    "PID_RENDERER, message valid and named)\n");
    return false;
  }
  // Copied now, as IPC serialises it: later changes of |message| stay here.
  CefRefPtr<CefProcessMessage> copy = CopyForReceiver(message);
  CefRefPtr<BrowserImpl> self = this;
  return BrowserTask::RunOn(TID_UI, [self, copy]() {
    // Checked again because the browser can close between the test at the top and the moment this
    // task runs.
    if (self->closed_)
      return;
    // Messages to a renderer that died are lost until the next navigation.
    if (std::shared_ptr<RendererProcess> process = self->renderer())
      process->DeliverMessage(copy);
  });
}

void BrowserImpl::PostMessageFromRenderer(CefRefPtr<CefProcessMessage> copy) {
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, copy]() {
    if (self->closed_)
      return;
    if (CefRefPtr<CefClient> c = self->client())
      c->OnProcessMessageReceived(self.get(), PID_RENDERER, copy);
    // Done after the client's handler has returned, and also when there is no client. What the
    // handler returns is not used.
    DetachReceived(copy);
  });
}

// --- Frame requests -----------------------------------------------------------

void BrowserImpl::LoadURLInFrame(int64 frame_id, const std::string& url,
                                 int transition) {
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, frame_id, url, transition]() {
    if (self->closed_)
      return;
    // The frame is looked up only when the task runs, so a frame that was removed or detached in
    // the meantime makes the request lapse without a message.
    CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
    if (!frame || !frame->IsValid())
      return;
    // The main frame's URL is fixed up ("http://" for text without a scheme)
    // or refused with CEF's log line; a sub-frame's goes to its renderer as
    // it parses.
    const std::string target = frame->is_main() ? SimUrl::ForLoad(url) : SimUrl::Canonical(url);
    if (target.empty()) {
      if (frame->is_main())
        LogInvalidUrl(url);
      return;
    }
    // A fragment step needs three things: a fragment in the target, the same document, and no load
    // under way in this frame. From page.html, a target of page.html#top stays in the document,
    // while page.html itself loads anew. During a load the frame's document is about to be
    // replaced, so the request becomes a normal navigation.
    if (SimUrl::HasFragment(target) && SimUrl::SameDocument(frame->url(), target) &&
        self->loads_.count(frame->id()) == 0) {
      // Only the fragment differs from the loaded document's URL.
      self->SameDocumentNavigation(frame, target);
      return;
    }
    self->Navigate(frame, target, transition, NavKind::kNew, -1, false, std::string(), 0);
  });
}

// The HTML is passed to Navigate as the content, with |url| beside it. Unlike in LoadURLInFrame,
// the URL is neither fixed up nor refused here, and no fragment step is considered.
void BrowserImpl::LoadStringInFrame(int64 frame_id, const std::string& html,
                                    const std::string& url) {
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, frame_id, html, url]() {
    if (self->closed_)
      return;
    CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
    if (frame && frame->IsValid())
      self->Navigate(frame, url, TT_EXPLICIT, NavKind::kNew, -1, true, html, 0);
  });
}

void BrowserImpl::ExecuteJavaScriptInFrame(int64 frame_id, const std::string& code,
                                           const std::string& script_url,
                                           int start_line) {
  if (code.empty())
    return;
  CefRefPtr<BrowserImpl> self = this;
  BrowserTask::RunOn(TID_UI, [self, frame_id, code, script_url, start_line]() {
    if (self->closed_)
      return;
    CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
    std::shared_ptr<RendererProcess> process = self->renderer();
    // Passes the found frame's own id, so that -1 or -2 from the caller reaches the renderer as a
    // real id. A negative start line becomes 0. Without a frame or a process the script is
    // dropped.
    if (frame && process)
      process->ExecuteJavaScript(frame->id(), code, script_url,
                                 start_line < 0 ? 0 : start_line);
  });
}

// --- CefBrowserHost -------------------------------------------------------------

CefRefPtr<CefBrowser> BrowserImpl::GetBrowser() {
  return this;
}

// A return from here does not mean the browser is gone: unless forced, the page may ask the user
// first, and the client's DoClose or the application's window may delay or stop the close.
// OnBeforeClose marks the end.
void BrowserImpl::CloseBrowser(bool force_close) {
  if (RejectAfterClose("CloseBrowser"))
    return;
  CefRefPtr<BrowserImpl> self = this;
  BrowserTask::RunOn(TID_UI, [self, force_close]() { self->CloseOnUI(force_close); });
}

void BrowserImpl::SetFocus(bool /*focus*/) {
  if (RejectAfterClose("SetFocus"))
    return;
  // Keyboard focus has no effect in the page model; CEF posts it to UI.
}

void BrowserImpl::SetWindowVisibility(bool /*visible*/) {
  // The result is ignored because there is nothing to skip: the call has no effect in cefsim
  // beyond being counted when it comes after the close. The other methods below with only this
  // line work the same way.
  RejectAfterClose("SetWindowVisibility");
}

CefWindowHandle BrowserImpl::GetWindowHandle() {
  if (RejectAfterClose("GetWindowHandle"))
    return kNullWindowHandle;
  return hovwin32::toHwnd(window_);
}

CefWindowHandle BrowserImpl::GetOpenerWindowHandle() {
  if (RejectAfterClose("GetOpenerWindowHandle"))
    return kNullWindowHandle;
  // Null for browsers made through CreateBrowser or CreateBrowserSync, which both pass no opener.
  return opener_;
}

CefRefPtr<CefClient> BrowserImpl::GetClient() {
  if (RejectAfterClose("GetClient"))
    return nullptr;
  return client();
}

CefRefPtr<CefRequestContext> BrowserImpl::GetRequestContext() {
  if (RejectAfterClose("GetRequestContext"))
    return nullptr;
  return request_context_;
}

double BrowserImpl::GetZoomLevel() {
  if (RejectAfterClose("GetZoomLevel"))
    return 0.0;
  std::lock_guard<std::mutex> lock(mutex_);
  return zoom_level_;
}

void BrowserImpl::SetZoomLevel(double zoomLevel) {
  if (RejectAfterClose("SetZoomLevel"))
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  // The value is only kept for GetZoomLevel; nothing is sent to the page from here.
  zoom_level_ = zoomLevel;
}

void BrowserImpl::RunFileDialog(FileDialogMode /*mode*/, const CefString& /*title*/,
                                const CefString& /*default_file_path*/,
                                const std::vector<CefString>& /*accept_filters*/,
                                int /*selected_accept_filter*/,
                                CefRefPtr<CefRunFileDialogCallback> callback) {
  if (RejectAfterClose("RunFileDialog") || !callback)
    return;
  // Nobody picks a file in cefsim: the dialog is dismissed at once.
  PostUI([callback]() {
    callback->OnFileDialogDismissed(0, std::vector<CefString>());
  });
}

void BrowserImpl::StartDownload(const CefString& /*url*/) {
  RejectAfterClose("StartDownload");
}

void BrowserImpl::Print() {
  RejectAfterClose("Print");
}

void BrowserImpl::PrintToPDF(const CefString& path,
                             const CefPdfPrintSettings& /*settings*/,
                             CefRefPtr<CefPdfPrintCallback> callback) {
  if (RejectAfterClose("PrintToPDF") || !callback)
    return;
  const std::string file = path.ToString();
  // Reports failure with the requested path, as no PDF is written. A client waiting for the
  // callback is thus still answered.
  PostUI([callback, file]() { callback->OnPdfPrintFinished(file, false); });
}

void BrowserImpl::Find(int /*identifier*/, const CefString& /*searchText*/,
                       bool /*forward*/, bool /*matchCase*/, bool /*findNext*/) {
  RejectAfterClose("Find");
}

void BrowserImpl::StopFinding(bool /*clearSelection*/) {
  RejectAfterClose("StopFinding");
}

void BrowserImpl::ShowDevTools(const CefWindowInfo& /*windowInfo*/,
                               CefRefPtr<CefClient> /*client*/,
                               const CefBrowserSettings& /*settings*/,
                               const CefPoint& /*inspect_element_at*/) {
  RejectAfterClose("ShowDevTools");
}

void BrowserImpl::CloseDevTools() {
  RejectAfterClose("CloseDevTools");
}

void BrowserImpl::GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor,
                                       bool current_only) {
  if (RejectAfterClose("GetNavigationEntries") || !visitor)
    return;
  CefRefPtr<BrowserImpl> self = this;
  BrowserTask::RunOn(TID_UI, [self, visitor, current_only]() {
    std::vector<HistoryEntry> entries;
    int current = -1;
    {
      // The history is copied so that the visitor runs without mutex_ and may call the browser
      // itself; CanGoBack, for one, takes the same lock. Navigations during the walk do not change
      // what it sees.
      std::lock_guard<std::mutex> lock(self->mutex_);
      entries = self->history_;
      current = self->history_index_;
    }
    const int total = static_cast<int>(entries.size());
    for (int i = 0; i < total; ++i) {
      if (current_only && i != current)
        continue;
      CefRefPtr<CefNavigationEntry> entry = new NavigationEntryImpl(
          entries[i].url, entries[i].title, entries[i].transition, entries[i].status);
      // With |current_only| the single entry is reported as index 0 of 1, whatever its real place.
      // For three entries with index 1 current, the full walk reports 0, 1 and 2 of 3 and flags
      // the second. An empty history gives no visit, and a false result ends the walk.
      if (!visitor->Visit(entry, i == current, current_only ? 0 : i,
                          current_only ? 1 : total))
        break;
    }
  });
}

void BrowserImpl::SetMouseCursorChangeDisabled(bool disabled) {
  if (RejectAfterClose("SetMouseCursorChangeDisabled"))
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  cursor_change_disabled_ = disabled;
}

bool BrowserImpl::IsMouseCursorChangeDisabled() {
  if (RejectAfterClose("IsMouseCursorChangeDisabled"))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return cursor_change_disabled_;
}

void BrowserImpl::ReplaceMisspelling(const CefString& /*word*/) {
  RejectAfterClose("ReplaceMisspelling");
}

void BrowserImpl::AddWordToDictionary(const CefString& /*word*/) {
  RejectAfterClose("AddWordToDictionary");
}

bool BrowserImpl::IsWindowRenderingDisabled() {
  RejectAfterClose("IsWindowRenderingDisabled");
  // Holds for every browser here, since CheckCreateRequest refuses windowless ones.
  return false;
}

void BrowserImpl::WasResized() {
  // The embedder sizes the browser's window itself; the page re-lays out.
  RejectAfterClose("WasResized");
}

void BrowserImpl::WasHidden(bool /*hidden*/) {
  RejectAfterClose("WasHidden");
}

void BrowserImpl::NotifyScreenInfoChanged() {
  RejectAfterClose("NotifyScreenInfoChanged");
}

void BrowserImpl::Invalidate(PaintElementType /*type*/) {
  RejectAfterClose("Invalidate");
}

void BrowserImpl::SendKeyEvent(const CefKeyEvent& /*event*/) {
  RejectAfterClose("SendKeyEvent");
}

void BrowserImpl::SendMouseClickEvent(const CefMouseEvent& /*event*/,
                                      MouseButtonType /*type*/, bool /*mouseUp*/,
                                      int /*clickCount*/) {
  RejectAfterClose("SendMouseClickEvent");
}

void BrowserImpl::SendMouseMoveEvent(const CefMouseEvent& /*event*/,
                                     bool /*mouseLeave*/) {
  RejectAfterClose("SendMouseMoveEvent");
}

void BrowserImpl::SendMouseWheelEvent(const CefMouseEvent& /*event*/,
                                      int /*deltaX*/, int /*deltaY*/) {
  RejectAfterClose("SendMouseWheelEvent");
}

void BrowserImpl::SendFocusEvent(bool /*setFocus*/) {
  RejectAfterClose("SendFocusEvent");
}

void BrowserImpl::SendCaptureLostEvent() {
  RejectAfterClose("SendCaptureLostEvent");
}

void BrowserImpl::NotifyMoveOrResizeStarted() {
  // Would dismiss open <select> popups; the page model has none.
  RejectAfterClose("NotifyMoveOrResizeStarted");
}

int BrowserImpl::GetWindowlessFrameRate() {
  RejectAfterClose("GetWindowlessFrameRate");
  return 0;
}

void BrowserImpl::SetWindowlessFrameRate(int /*frame_rate*/) {
  RejectAfterClose("SetWindowlessFrameRate");
}

CefTextInputContext BrowserImpl::GetNSTextInputContext() {
  RejectAfterClose("GetNSTextInputContext");
  return nullptr;
}

void BrowserImpl::HandleKeyEventBeforeTextInputClient(CefEventHandle /*keyEvent*/) {
  RejectAfterClose("HandleKeyEventBeforeTextInputClient");
}

void BrowserImpl::HandleKeyEventAfterTextInputClient(CefEventHandle /*keyEvent*/) {
  RejectAfterClose("HandleKeyEventAfterTextInputClient");
}

void BrowserImpl::DragTargetDragEnter(CefRefPtr<CefDragData> /*drag_data*/,
                                      const CefMouseEvent& /*event*/,
                                      DragOperationsMask /*allowed_ops*/) {
  RejectAfterClose("DragTargetDragEnter");
}

void BrowserImpl::DragTargetDragOver(const CefMouseEvent& /*event*/,
                                     DragOperationsMask /*allowed_ops*/) {
  RejectAfterClose("DragTargetDragOver");
}

void BrowserImpl::DragTargetDragLeave() {
  RejectAfterClose("DragTargetDragLeave");
}

void BrowserImpl::DragTargetDrop(const CefMouseEvent& /*event*/) {
  RejectAfterClose("DragTargetDrop");
}

void BrowserImpl::DragSourceEndedAt(int /*x*/, int /*y*/, DragOperationsMask /*op*/) {
  RejectAfterClose("DragSourceEndedAt");
}

void BrowserImpl::DragSourceSystemDragEnded() {
  RejectAfterClose("DragSourceSystemDragEnded");
}

}  // namespace cefsim

// --- CEF's static entry points ---------------------------------------------

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo,
                                   CefRefPtr<CefClient> client,
                                   const CefString& url,
                                   const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context) {
  if (!cefsim::SimRuntime::IsRunning()) {
    cefsim::SimRuntime::CallWithoutContext("CefBrowserHost::CreateBrowser");
    return false;
  }
  // Checked before posting so that the caller gets false straight away; once the task runs there
  // is nobody left to return it to.
  const std::string refused = cefsim::BrowserImpl::CheckCreateRequest(windowInfo, settings);
  if (!refused.empty()) {
    fprintf(stderr, "cefsim: CreateBrowser refused: %s\n", refused.c_str());
    return false;
  }
  // The arguments are references that may be dead by the time the task runs, so the window info,
  // settings and URL are copied now and owned by the task.
  std::shared_ptr<CefWindowInfo> info = std::make_shared<CefWindowInfo>(windowInfo);
  std::shared_ptr<CefBrowserSettings> copied =
      std::make_shared<CefBrowserSettings>(settings);
  const std::string start_url = url.ToString();
  // True means only that the creation was queued. Create can still fail for lack of a display or a
  // window, which shows on stderr alone; success reaches the client as OnAfterCreated.
  return cefsim::PostUI([info, client, start_url, copied, request_context]() {
    cefsim::BrowserImpl::Create(*info, client, start_url, *copied, request_context,
                        false, nullptr);
  });
}

CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(
    const CefWindowInfo& windowInfo,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefRequestContext> request_context) {
  if (!cefsim::SimRuntime::IsRunning()) {
    cefsim::SimRuntime::CallWithoutContext("CefBrowserHost::CreateBrowserSync");
    return nullptr;
  }
  // The whole creation happens inside this call, and Create has to run on the UI thread, so a call
  // from another thread is refused and not forwarded. OnAfterCreated has been called by the time
  // the browser is returned.
  if (!CefCurrentlyOn(TID_UI)) {
    fprintf(stderr, "cefsim: CreateBrowserSync refused: call it on CEF's UI thread\n");
    return nullptr;
  }
  CefRefPtr<cefsim::BrowserImpl> browser = cefsim::BrowserImpl::Create(
      windowInfo, client, url.ToString(), settings, request_context, false, nullptr);
  return browser.get();
}
