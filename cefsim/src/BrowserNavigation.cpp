// Navigations, loads and history of a browser (UI thread): CEF's order of
// OnLoadingStateChange, OnBeforeBrowse, OnLoadStart, OnAddressChange,
// OnTitleChange, OnLoadEnd and OnLoadError, frame by frame.
#include "BrowserImpl.h"

#include <cctype>

#include "BrowserCallbacks.h"
#include "BrowserErrors.h"
#include "BrowserLoad.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "FrameImpl.h"
#include "RendererProcess.h"
#include "SSLInfoImpl.h"
#include "SchemeRegistry.h"
#include "SimUrl.h"
#include "X11Display.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

// Keeps at most one load per frame in loads_ and carries it from request to end. Navigate and
// StartSubFrames hand a new load to StartFrameLoad, which asks the client and then posts the
// resource pipeline to IO; Commit, RedirectOnUI and FailProvisional take it on from there on UI.
// Commit updates frames and history and starts the child loads, and FinishLoad passes the end of a
// load up to its parent. A client callback may stop or replace the load being worked on, so
// IsCurrent is asked again before going on. mutex_ guards what other threads read and is released
// before the client is called.
int64 NextFrameId();

namespace {

// The page a LoadString call serves: its <title>, status 200.
SimPage PageFromString(const std::string& html) {
  SimPage page;
  // The search runs on a lowercased copy of the same length, so its offsets also fit html and the
  // title keeps its case. For "<TITLE>Hi</title>", open is 0, start 6 and end 9, so substr(7, 2)
  // gives "Hi". An unclosed tag leaves the title empty.
  std::string lower = html;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t open = lower.find("<title");
  if (open == std::string::npos)
    return page;
  const size_t start = lower.find('>', open);
  const size_t end = start == std::string::npos ? start : lower.find("</title", start);
  if (end != std::string::npos)
    page.title = html.substr(start + 1, end - start - 1);
  return page;
}

std::string GeneratedFrameName(int index) {
  // Chromium's unique name for an unnamed frame.
  return "<!--framePath //<!--frame" + std::to_string(index) + "-->-->";
}

}  // namespace

std::string BrowserImpl::DisplayTitleOf(const HistoryEntry& entry) {
  return entry.title.empty() ? SimUrl::DisplayTitle(entry.url) : entry.title;
}

// The caller holds mutex_. Index 0 is the oldest entry and -1 means that nothing has committed
// yet; neither can go back.
bool BrowserImpl::CanGoBackLocked() const {
  return history_index_ > 0;
}

// The caller holds mutex_. With three entries, index 1 can go forward (2 < 3) and index 2 cannot.
// The first test keeps index -1 out.
bool BrowserImpl::CanGoForwardLocked() const {
  return history_index_ >= 0 && history_index_ + 1 < static_cast<int>(history_.size());
}

std::string BrowserImpl::MainFrameUrl() {
  // Only the reference is copied under the lock; url() is called after it is released. The result
  // is empty while there is no main frame.
  CefRefPtr<FrameImpl> main;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    main = main_frame_;
  }
  return main ? main->url() : std::string();
}

// Each call takes a new identifier, so the request shown for a redirect differs from the first
// one. The URL is a parameter because RedirectOnUI passes the redirect's target. MainFrameUrl
// locks mutex_, so the caller must not hold it.
CefRefPtr<RequestImpl> BrowserImpl::MakeRequest(const std::shared_ptr<Load>& load,
                                               const std::string& url,
                                               bool read_only) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->SetURL(url);
  request->SetMethod("GET");
  request->SetFlags(load->extra_flags);
  // A main frame load is its own first party; a sub-frame takes the main frame's URL. Commit sets
  // that URL before it starts the sub-frames, so they see the new page and not the one it
  // replaced.
  request->SetFirstPartyForCookies(load->frame->is_main() ? url : MainFrameUrl());
  request->SetResourceType(load->resource_type);
  request->SetTransitionType(static_cast<CefRequest::TransitionType>(load->transition));
  request->SetIdentifier(RequestImpl::NextIdentifier());
  request->SetReadOnly(read_only);
  return request;
}

// True while this very load holds its frame's slot and has not been cancelled. Comparing the
// pointer matters because a newer load of the same frame sits under the same key. It reads loads_,
// so it belongs on the UI thread.
bool BrowserImpl::IsCurrent(const std::shared_ptr<Load>& load) {
  auto it = loads_.find(load->frame->id());
  return it != loads_.end() && it->second == load && !load->cancelled;
}

void BrowserImpl::RemoveLoad(const std::shared_ptr<Load>& load) {
  auto it = loads_.find(load->frame->id());
  // A newer load may have taken the slot already; it must not be erased on behalf of the old one.
  if (it != loads_.end() && it->second == load)
    loads_.erase(it);
}

void BrowserImpl::SetLoading() {
  bool can_back = false, can_forward = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the change from idle to loading is reported. A navigation that replaces a running one
    // finds loading_ still true, so the client gets no second start.
    if (loading_)
      return;
    loading_ = true;
    can_back = CanGoBackLocked();
    can_forward = CanGoForwardLocked();
  }
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadingStateChange(this, true, can_back, can_forward);
}

// Ends the loading state once no frame has a load left. It may be called several times for one
// stop, as when a child's end also ends its parent; the loading_ flag lets only the first call
// report and count.
void BrowserImpl::CheckLoadingDone() {
  if (!loads_.empty() || before_close_called_)
    return;
  bool can_back = false, can_forward = false;
  std::string title;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loading_)
      return;
    loading_ = false;
    can_back = CanGoBackLocked();
    can_forward = CanGoForwardLocked();
    // The last committed page's title; none before the first commit.
    if (history_index_ >= 0)
      title = DisplayTitleOf(history_[history_index_]);
  }
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadingStateChange(this, false, can_back, can_forward);
  // CEF reports the title at every load stop, whatever the load's outcome.
  if (CefRefPtr<CefDisplayHandler> handler = display_handler())
    handler->OnTitleChange(this, title);
  BrowserRegistry::Get().Update(id_, [](BrowserRecord& record) { ++record.loads_ended; });
}

// Starts a new load of one frame, replacing what runs there. history_index matters only for
// kHistory, where Commit moves to it; the history itself stays untouched until then, so a
// navigation that is aborted before its commit leaves the current position alone.
void BrowserImpl::Navigate(CefRefPtr<FrameImpl> frame, const std::string& url,
                           int transition, NavKind kind, int history_index,
                           bool is_string, const std::string& html,
                           int extra_flags) {
  CEF_REQUIRE_UI_THREAD();
  if (closed_ || before_close_called_ || !frame || !frame->IsValid())
    return;
  // A renderer that died is replaced by a new render process now.
  EnsureRenderer();
  if (frame->is_main()) {
    // The old page's pending loads give way (a provisional one reports).
    AbortAllLoads(true);
  } else {
    auto it = loads_.find(frame->id());
    if (it != loads_.end())
      AbortLoad(it->second, true, false);
  }
  std::shared_ptr<Load> load = std::make_shared<Load>();
  load->serial = next_load_serial_++;
  load->frame = frame;
  load->transition = transition;
  load->kind = kind;
  load->history_index = history_index;
  load->is_string = is_string;
  load->html = html;
  load->extra_flags = extra_flags;
  load->resource_type = frame->is_main() ? RT_MAIN_FRAME : RT_SUB_FRAME;
  load->set_url(SimUrl::CanonicalOrSame(url));
  StartFrameLoad(load);
}

// Shared by top-level navigations and by the sub-frames of a page. The load takes its slot before
// SetLoading calls the client, because IsCurrent and any navigation made from that callback depend
// on the slot.
void BrowserImpl::StartFrameLoad(const std::shared_ptr<Load>& load) {
  CefRefPtr<FrameImpl> frame = load->frame;
  loads_[frame->id()] = load;
  SetLoading();
  // OnLoadingStateChange may have stopped this load or started another in the same frame.
  if (!IsCurrent(load))
    return;
  if (frame->is_main() && !frame->exists()) {
    // The placeholder becomes the real main frame.
    frame->set_exists();
    std::lock_guard<std::mutex> lock(mutex_);
    frames_[frame->id()] = frame;
  }
  if (load->is_string) {
    // Served by the renderer itself: no request reaches the network side.
    CefRefPtr<BrowserImpl> self = this;
    // Posted rather than called, so the commit runs after the current call has returned. Commit
    // checks again that the load is current, since it may be replaced while the task waits.
    PostUI([self, load]() { self->Commit(load, 200); });
    return;
  }
  if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
    // Returning true cancels the navigation. It is then reported as ERR_ABORTED, which brings no
    // error page, so the frame keeps its old document.
    if (handler->OnBeforeBrowse(this, frame.get(), MakeRequest(load, load->url(), true),
                                false)) {
      FailProvisional(load, ERR_ABORTED);
      return;
    }
  }
  ContinueAfterBrowse(load);
}

// True from the commit until the load leaves loads_. A provisional load does not count, as its
// document does not exist yet.
bool BrowserImpl::DocumentLoading(int64 frame_id) {
  auto it = loads_.find(frame_id);
  return it != loads_.end() && it->second->committed;
}

void BrowserImpl::SameDocumentNavigation(CefRefPtr<FrameImpl> frame, const std::string& url) {
  CEF_REQUIRE_UI_THREAD();
  // An empty frame URL means that no document has been committed there, so there is nothing to
  // navigate within. The frame itself must not be null.
  if (closed_ || before_close_called_ || !frame->IsValid() || frame->url().empty() ||
      url.empty())
    return;
  // No request and no new document: no OnBeforeBrowse, no loading state, and
  // the document's script context stays. CEF still hears of a commit.
  frame->set_url(url);
  if (frame->is_main()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (history_index_ >= 0) {
      // The new entry is a copy of the current one, so it keeps the title, status and string
      // content of the same document. Entries ahead are dropped: with [A, B, C] at index 0, going
      // to A#x gives [A, A#x] at index 1.
      HistoryEntry entry = history_[history_index_];
      entry.url = url;
      entry.transition = TT_LINK;
      history_.resize(static_cast<size_t>(history_index_ + 1));
      history_.push_back(entry);
      history_index_ = static_cast<int>(history_.size()) - 1;
    }
  }
  if (std::shared_ptr<RendererProcess> process = renderer())
    process->SameDocumentCommit(frame->id(), url);
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadStart(this, frame.get());
  if (frame->is_main()) {
    if (CefRefPtr<CefDisplayHandler> handler = display_handler())
      handler->OnAddressChange(this, frame.get(), url);
  }
}

// Both the first request and each accepted redirect come through here. The check covers a load
// that the client ended from within OnBeforeBrowse. The task's reference keeps the browser alive
// until the pipeline has run.
void BrowserImpl::ContinueAfterBrowse(const std::shared_ptr<Load>& load) {
  if (!IsCurrent(load))
    return;
  CefRefPtr<BrowserImpl> self = this;
  PostIO([self, load]() { self->RunPipeline(load); });
}

// Asks the client about the redirect's target, with the redirect argument true, and then runs the
// pipeline again for the same load. The load keeps its serial, parent and place in loads_.
void BrowserImpl::RedirectOnUI(const std::shared_ptr<Load>& load,
                               const std::string& new_url) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(load) || closed_)
    return;
  if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
    if (handler->OnBeforeBrowse(this, load->frame.get(),
                                MakeRequest(load, new_url, true), true)) {
      FailProvisional(load, ERR_ABORTED);
      return;
    }
  }
  ContinueAfterBrowse(load);
}

// Ends a load that has not committed. The load leaves loads_ before OnLoadError, so the client's
// callback no longer finds it current, and a second failure of the same load is dropped by the
// check above.
void BrowserImpl::FailProvisional(const std::shared_ptr<Load>& load,
                                  cef_errorcode_t code) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(load) || closed_)
    return;
  RemoveLoad(load);
  load->cancelled = true;
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadError(this, load->frame.get(), code, ErrorText(code), load->url());
  // An aborted load gets no error page. The tests of closed_ and IsValid are repeated because
  // OnLoadError may have closed the browser or removed the frame.
  if (code != ERR_ABORTED && !closed_ && load->frame->IsValid()) {
    // Chromium shows its error page in the frame instead; CEF gives it no
    // text, so it commits an empty document under the failed URL.
    std::shared_ptr<Load> error_page = std::make_shared<Load>();
    error_page->serial = next_load_serial_++;
    error_page->frame = load->frame;
    error_page->transition = load->transition;
    error_page->kind = load->kind;
    // Kind and history index are carried over so that the failed URL enters history as the page
    // would have: a new entry for kNew, a replaced one for a reload.
    error_page->history_index = load->history_index;
    error_page->resource_type = load->resource_type;
    error_page->parent = load->parent;
    error_page->error_page = true;
    error_page->set_url(load->url());
    // The error page takes over the frame's slot, so the browser still counts as loading. The
    // parent and CheckLoadingDone are therefore not told here but by FinishLoad, once the empty
    // page has committed.
    loads_[load->frame->id()] = error_page;
    CefRefPtr<BrowserImpl> self = this;
    PostUI([self, error_page]() { self->Commit(error_page, 0); });
    return;
  }
  if (std::shared_ptr<Load> parent = load->parent.lock())
    ChildDone(parent);
  CheckLoadingDone();
}

// Ends a load and those below it. With |report|, a provisional load gives OnLoadError; a committed
// one gives OnLoadError and OnLoadEnd when the user stopped it, and nothing when another page
// replaces it. The loading state is left alone: Navigate starts a new load next, and StopInternal
// calls CheckLoadingDone itself.
void BrowserImpl::AbortLoad(const std::shared_ptr<Load>& load, bool report,
                            bool stopped_by_user) {
  // Children first: their ends come before their parent's.
  std::vector<std::shared_ptr<Load>> children;
  // Collected first, because the recursive calls erase from loads_ and would upset this iteration.
  for (auto& entry : loads_) {
    if (entry.second->parent.lock() == load)
      children.push_back(entry.second);
  }
  for (const std::shared_ptr<Load>& child : children)
    AbortLoad(child, report, stopped_by_user);
  // The children's callbacks may already have ended or replaced this load.
  if (!IsCurrent(load))
    return;
  RemoveLoad(load);
  load->cancelled = true;
  // The job belongs to the IO thread, so it is read and cancelled there. The task holds the load,
  // which keeps the job reachable after loads_ has let go of it.
  PostIO([load]() {
    if (load->job)
      load->job->Cancel();
  });
  if (!report)
    return;
  CefRefPtr<CefLoadHandler> handler = load_handler();
  if (!handler)
    return;
  if (load->error_page && !load->committed) {
    // The failure was reported already; its error page just does not come.
  } else if (!load->committed) {
    handler->OnLoadError(this, load->frame.get(), ERR_ABORTED, ErrorText(ERR_ABORTED),
                         load->url());
  } else if (stopped_by_user) {
    handler->OnLoadError(this, load->frame.get(), ERR_ABORTED, ErrorText(ERR_ABORTED),
                         load->url());
    handler->OnLoadEnd(this, load->frame.get(), ERR_ABORTED);
  }
}

void BrowserImpl::AbortAllLoads(bool report) {
  std::vector<std::shared_ptr<Load>> tops;
  for (auto& entry : loads_) {
    std::shared_ptr<Load> parent = entry.second->parent.lock();
    // A load whose parent is still current is reached through that parent by AbortLoad; taking it
    // here too would break the order of children before parents.
    if (!parent || !IsCurrent(parent))
      tops.push_back(entry.second);
  }
  for (const std::shared_ptr<Load>& load : tops)
    AbortLoad(load, report, false);
}

// Returns all descendants, nearer levels first. It takes mutex_ itself, so the caller must not
// hold it.
std::vector<CefRefPtr<FrameImpl>> BrowserImpl::SubFramesOf(int64 frame_id) {
  std::vector<CefRefPtr<FrameImpl>> result;
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int64> parents = {frame_id};
  // The list grows while it is walked, hence the index instead of an iterator. If 1 holds 2 and 2
  // holds 3, parents goes from {1} to {1, 2} to {1, 2, 3}, and the result is 2, 3.
  for (size_t i = 0; i < parents.size(); ++i) {
    for (auto& entry : frames_) {
      CefRefPtr<FrameImpl> parent = entry.second->parent_frame();
      if (parent && parent->id() == parents[i]) {
        result.push_back(entry.second);
        parents.push_back(entry.first);
      }
    }
  }
  return result;
}

void BrowserImpl::DetachFrames(const std::vector<CefRefPtr<FrameImpl>>& frames) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const CefRefPtr<FrameImpl>& frame : frames)
      frames_.erase(frame->id());
  }
  // Detached after the lock is released, once lookups in frames_ can no longer return them.
  for (const CefRefPtr<FrameImpl>& frame : frames)
    frame->Detach();
}

// Makes the load's document the frame's current one. Frames, history and the render process are
// updated before the first client callback, so a client that asks from OnLoadStart sees the new
// page. Children start last, after the callbacks.
void BrowserImpl::Commit(const std::shared_ptr<Load>& load, int status) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(load) || closed_)
    return;
  // The document commits in the render process: while that process is still
  // starting, the commit waits for it (as CEF's browser side learns of a
  // commit from the renderer, after its OnBrowserCreated).
  if (std::shared_ptr<RendererProcess> process = renderer()) {
    CefRefPtr<BrowserImpl> self = this;
    // When the process takes the task, this call ends without having changed anything, and the
    // whole commit runs again later, including the check that the load is still current.
    if (process->DeferUntilStarted([self, load, status]() { self->Commit(load, status); }))
      return;
  }
  CefRefPtr<FrameImpl> frame = load->frame;
  const std::string url = load->url();
  SimPage page;  // an error page is empty
  if (load->is_string)
    page = PageFromString(load->html);
  else if (!load->error_page)
    page = SimPageModel::Lookup(url);
  load->committed = true;
  load->status = status;
  load->page = page;

  if (frame->is_main()) {
    // Anything else still loading belonged to the page being replaced.
    std::vector<std::shared_ptr<Load>> others;
    for (auto& entry : loads_) {
      if (entry.second != load)
        others.push_back(entry.second);
    }
    for (const std::shared_ptr<Load>& other : others)
      AbortLoad(other, false, false);
  }
  // Taken before the new page's sub-frames are made, so only the old document's frames are
  // detached. The list is used again below to tell the render process which frames went away.
  std::vector<CefRefPtr<FrameImpl>> old_children = SubFramesOf(frame->id());
  DetachFrames(old_children);
  frame->set_url(url);
  if (frame->is_main()) {
    std::lock_guard<std::mutex> lock(mutex_);
    has_document_ = true;
    HistoryEntry entry;
    entry.url = url;
    entry.title = page.title;
    entry.transition = load->transition;
    entry.status = status;
    entry.is_string = load->is_string;
    entry.html = load->html;
    // A new navigation drops the entries ahead: [A, B, C] at index 1 becomes [A, B, D] at index 2.
    // For the first commit the index is -1, so the resize is to 0 and the entry lands at 0.
    if (load->kind == NavKind::kNew || history_index_ < 0) {
      history_.resize(static_cast<size_t>(history_index_ + 1));
      history_.push_back(entry);
      history_index_ = static_cast<int>(history_.size()) - 1;
    } else if (load->kind == NavKind::kHistory && load->history_index >= 0 &&
               load->history_index < static_cast<int>(history_.size())) {
      // The position moves only now, when the history navigation commits. The entry is rewritten
      // because the page may have a different title or status this time.
      history_index_ = load->history_index;
      history_[history_index_] = entry;
    } else {
      // A reload replaces the current entry in place. A history target that no longer lies in the
      // list ends here too.
      history_[history_index_] = entry;
    }
    current_before_unload_ = page.before_unload_message;
  }

  if (std::shared_ptr<RendererProcess> process = renderer()) {
    RendererProcess::FrameCommit commit;
    commit.frame_id = frame->id();
    CefRefPtr<FrameImpl> parent = frame->parent_frame();
    commit.parent_id = parent ? parent->id() : -1;
    commit.is_main = frame->is_main();
    commit.name = frame->name();
    commit.url = url;
    for (const CefRefPtr<FrameImpl>& child : old_children)
      commit.removed.push_back(child->id());
    process->CommitFrame(commit);
  }

  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadStart(this, frame.get());
  if (frame->is_main()) {
    if (CefRefPtr<CefDisplayHandler> handler = display_handler()) {
      handler->OnAddressChange(this, frame.get(), url);
      // The document's own title arrives as it is parsed; an untitled
      // page's title comes with the load stop only.
      if (!page.title.empty())
        handler->OnTitleChange(this, page.title);
    }
    if (X11Display* display = X11Display::Get())
      display->SetPageText(window_, page.title.empty() ? SimUrl::DisplayTitle(url) : page.title,
                           url);
  }
  // The callbacks above may have navigated or stopped; children of a replaced document must not
  // start.
  if (!IsCurrent(load))
    return;
  if (!page.script_navigation_url.empty()) {
    // A script of the page moves it on while it loads: a client redirect.
    NavigateFromPage(frame->id(), SimUrl::Resolve(url, page.script_navigation_url),
                     TT_LINK | TT_CLIENT_REDIRECT_FLAG, true);
  }

  // A page that breaks off after its commit starts no children. It gives OnLoadError and then
  // OnLoadEnd with the error code as its status, and since MaybeFinish is skipped, its meta
  // refresh does not run.
  if (!load->is_string && page.load_error != ERR_NONE && page.error_after_commit) {
    if (CefRefPtr<CefLoadHandler> handler = load_handler())
      handler->OnLoadError(this, frame.get(), page.load_error,
                           ErrorText(page.load_error), url);
    FinishLoad(load, page.load_error);
    return;
  }
  // Held while the children start, so an early child end cannot end the
  // parent before its later children exist.
  ++load->pending;
  StartSubFrames(load, page);
  StartSubResources(load, page);
  --load->pending;
  MaybeFinish(load);
}

void BrowserImpl::StartSubFrames(const std::shared_ptr<Load>& load,
                                 const SimPage& page) {
  int unnamed = 0;
  for (const SimSubFrame& sub : page.sub_frames) {
    if (!IsCurrent(load))
      return;
    // Only unnamed frames advance the counter: the names "", "a", "" give the generated name for
    // 0, then "a", then the generated name for 1.
    const std::string name = sub.name.empty() ? GeneratedFrameName(unnamed++) : sub.name;
    CefRefPtr<FrameImpl> child =
        new FrameImpl(this, NextFrameId(), false, name, load->frame);
    child->set_exists();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Listed before its load starts, so the client can look the frame up from the load's first
      // callback.
      frames_[child->id()] = child;
    }
    std::shared_ptr<Load> child_load = std::make_shared<Load>();
    child_load->serial = next_load_serial_++;
    child_load->frame = child;
    child_load->transition = TT_LINK;
    child_load->resource_type = RT_SUB_FRAME;
    child_load->parent = load;
    child_load->set_url(SimUrl::Resolve(load->url(), sub.url));
    // Counted before the start, because a refusal in OnBeforeBrowse ends the child within
    // StartFrameLoad, and ChildDone then lowers the count at once.
    ++load->pending;
    StartFrameLoad(child_load);
  }
}

void BrowserImpl::StartSubResources(const std::shared_ptr<Load>& load,
                                    const SimPage& page) {
  for (const SimSubResource& resource : page.sub_resources) {
    if (!IsCurrent(load))
      return;
    size_t index = 0;
    const int64 frame_id = load->frame->id();
    const std::string resource_url = SimUrl::Resolve(load->url(), resource.url);
    const cef_resource_type_t resource_type = resource.type;
    BrowserRegistry::Get().Update(id_, [&](BrowserRecord& record) {
      SimResourceRecord entry;
      entry.browser_id = id_;
      entry.frame_id = frame_id;
      entry.url = resource_url;
      entry.type = resource_type;
      // The index of the new record goes along with the request, so RunSubResource knows which
      // record is its own. It is read right after Update returns.
      index = record.resources.size();
      record.resources.push_back(entry);
    });
    // Counted before the task is posted and lowered by ChildDone when the resource is done. The
    // closure holds the parent load, so a late end still finds it and is ignored if the load is no
    // longer current.
    ++load->pending;
    CefRefPtr<BrowserImpl> self = this;
    CefRefPtr<FrameImpl> frame = load->frame;
    PostIO([self, frame, resource_url, resource_type, index, load]() {
      self->RunSubResource(frame, resource_url, resource_type, index,
                           [self, load]() { self->ChildDone(load); });
    });
  }
}

void BrowserImpl::ChildDone(const std::shared_ptr<Load>& parent) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(parent))
    return;
  --parent->pending;
  MaybeFinish(parent);
}

// Ends the load once its document has committed and its children are done. With two sub-frames and
// one image, pending goes 3, 2, 1, 0 and only the last end gets through.
void BrowserImpl::MaybeFinish(const std::shared_ptr<Load>& load) {
  if (!IsCurrent(load) || !load->committed || load->pending > 0)
    return;
  FinishLoad(load, load->status);
  // OnLoadEnd has run by now and may have removed the frame or closed the browser.
  if (!load->page.refresh_url.empty() && load->frame->IsValid() && !closed_) {
    // A meta refresh starts once the page's load has ended: a client redirect.
    NavigateFromPage(load->frame->id(), SimUrl::Resolve(load->url(), load->page.refresh_url),
                     TT_LINK | TT_CLIENT_REDIRECT_FLAG, true);
  }
}

// The load leaves loads_ first, so CheckLoadingDone can find the map empty. When the last
// sub-frame ends, its OnLoadEnd comes first, then the parent's through ChildDone, then the loading
// state change; the outer CheckLoadingDone finds loading_ false and does nothing.
void BrowserImpl::FinishLoad(const std::shared_ptr<Load>& load, int status) {
  RemoveLoad(load);
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadEnd(this, load->frame.get(), status);
  if (std::shared_ptr<Load> parent = load->parent.lock())
    ChildDone(parent);
  CheckLoadingDone();
}

void BrowserImpl::ProtocolExecution(const std::shared_ptr<Load>& load) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(load) || closed_)
    return;
  bool allow_os_execution = false;
  if (CefRefPtr<CefRequestHandler> handler = request_handler())
    handler->OnProtocolExecution(this, load->url(), allow_os_execution);
  // Handing the URL to the system is outside the page model: the load fails
  // either way.
  FailProvisional(load, ERR_UNKNOWN_URL_SCHEME);
}

// Asks the client whether to go on despite a certificate error. The load stays in loads_ while the
// answer is open, so the browser keeps loading; an answer for a load that has since been replaced
// only updates the record.
void BrowserImpl::CertificateError(const std::shared_ptr<Load>& load,
                                   cef_errorcode_t error) {
  CEF_REQUIRE_UI_THREAD();
  if (!IsCurrent(load) || closed_)
    return;
  const std::string url = load->url();
  size_t index = 0;
  BrowserRegistry::Get().Update(id_, [&](BrowserRecord& record) {
    SimDecisionRecord entry;
    entry.browser_id = id_;
    entry.url = url;
    entry.error = error;
    index = record.certificates.size();
    record.certificates.push_back(entry);
  });
  CefRefPtr<BrowserImpl> self = this;
  const int browser_id = id_;
  // Answered: allowed → the load goes on; denied → it fails with the error;
  // refused at once (false) → cancelled.
  std::shared_ptr<bool> refused_at_once = std::make_shared<bool>(false);
  CefRefPtr<RequestCallbackImpl> callback = new RequestCallbackImpl(
      TID_UI, [self, load, index, browser_id, error, refused_at_once](bool released,
                                                                      bool allow) {
        BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& record) {
          if (index < record.certificates.size()) {
            record.certificates[index].decision =
                allow ? SimDecisionRecord::kAllowed : SimDecisionRecord::kDenied;
            record.certificates[index].decided_by_release = released;
          }
        });
        if (allow) {
          if (!self->IsCurrent(load))
            return;
          // certificate_allowed belongs to the IO thread, so it is set there, in the same task
          // that resumes the load and ahead of it.
          PostIO([self, load]() {
            load->certificate_allowed = true;
            self->PipelineServeFromModel(load);
          });
        } else {
          // A refusal at once counts as a cancel and leaves the old document in place. A later
          // denial passes the certificate error, which brings the error page. The flag is shared
          // because the callback is made before the client's choice is known.
          self->FailProvisional(load, *refused_at_once ? ERR_ABORTED : error);
        }
      });
  bool kept = false;
  CefRefPtr<CefRequestHandler> handler = request_handler();
  if (handler) {
    const std::string host = SchemeRegistry::HostOf(url);
    // Without a handler, kept stays false and the load is cancelled as if the client had refused.
    kept = handler->OnCertificateError(
        this, error, url, new SSLInfoImpl(CERT_STATUS_AUTHORITY_INVALID, host),
        callback.get());
  }
  BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& record) {
    if (index < record.certificates.size()) {
      record.certificates[index].asked = handler != nullptr;
      record.certificates[index].client_kept_request = kept;
    }
  });
  if (!kept) {
    *refused_at_once = true;
    // The flag is set before this call, since the answer reads it to choose the error code.
    callback->Continue(false);
  }
}

void BrowserImpl::HistoryMove(int offset) {
  CEF_REQUIRE_UI_THREAD();
  if (closed_)
    return;
  HistoryEntry entry;
  int target = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target = history_index_ + offset;
    // With three entries at index 1, an offset of 1 gives target 2 and goes on; an offset of -2
    // gives -1 and does nothing.
    if (history_index_ < 0 || target < 0 || target >= static_cast<int>(history_.size()))
      return;
    entry = history_[target];
  }
  // The entry was copied under the lock, which is released by now because Navigate and the
  // callbacks it makes take mutex_ again. A page made from a string is served from its stored
  // html.
  Navigate(main_frame_, entry.url, TT_EXPLICIT | TT_FORWARD_BACK_FLAG,
           NavKind::kHistory, target, entry.is_string, entry.html, 0);
}

void BrowserImpl::ReloadInternal(bool ignore_cache) {
  CEF_REQUIRE_UI_THREAD();
  if (closed_)
    return;
  HistoryEntry entry;
  int index = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    index = history_index_;
    if (index < 0)
      return;
    entry = history_[index];
  }
  // kReload makes Commit overwrite the current entry instead of adding one. The cache flag reaches
  // the request through extra_flags in MakeRequest, so it has no effect on a string page, which
  // makes no request.
  Navigate(main_frame_, entry.url, TT_RELOAD, NavKind::kReload, index,
           entry.is_string, entry.html, ignore_cache ? UR_FLAG_SKIP_CACHE : 0);
}

void BrowserImpl::StopInternal() {
  CEF_REQUIRE_UI_THREAD();
  if (closed_)
    return;
  // Only loads without a living parent are listed; AbortLoad reaches the rest. The separate list
  // is needed because aborting erases from loads_.
  std::vector<std::shared_ptr<Load>> tops;
  for (auto& entry : loads_) {
    if (!entry.second->parent.lock())
      tops.push_back(entry.second);
  }
  for (const std::shared_ptr<Load>& load : tops)
    AbortLoad(load, true, true);
  // AbortLoad does not end the loading state, so it is done here. If nothing was loading, this
  // call reports nothing.
  CheckLoadingDone();
}

}  // namespace cefsim
