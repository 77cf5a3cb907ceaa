// Closing a browser as CEF does on Windows: CloseBrowser asks DoClose; a
// client that lets CEF close makes it ask the top-level window that contains
// the browser to close; OnBeforeClose comes when the browser's window is
// destroyed, whoever destroys it.
#include "BrowserImpl.h"

#include "BrowserCallbacks.h"
#include "BrowserLoad.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "FrameImpl.h"
#include "RendererProcess.h"
#include "X11Display.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

void BrowserImpl::CloseOnUI(bool force) {
  CEF_REQUIRE_UI_THREAD();
  if (before_close_called_)
    return;
  if (close_pending_) {
    // A second request is ignored, but a forced one ends a pending
    // before-unload question.
    if (force && awaiting_unload_answer_) {
      awaiting_unload_answer_ = false;
      ProceedWithClose();
    }
    return;
  }
  close_pending_ = true;
  close_force_ = force;
  if (force || current_before_unload_.empty() || window_destroyed_) {
    ProceedWithClose();
    return;
  }

  // The page's beforeunload handler asks the user first.
  const std::string message = current_before_unload_;
  size_t index = 0;
  BrowserRegistry::Get().Update(id_, [&](BrowserRecord& record) {
    SimDialogRecord entry;
    entry.browser_id = id_;
    entry.before_unload = true;
    entry.message = message;
    index = record.dialogs.size();
    record.dialogs.push_back(entry);
  });
  awaiting_unload_answer_ = true;
  std::shared_ptr<bool> client_owns = std::make_shared<bool>(false);
  CefRefPtr<BrowserImpl> self = this;
  const int browser_id = id_;
  CefRefPtr<JSDialogCallbackImpl> callback = new JSDialogCallbackImpl(
      TID_UI, [self, client_owns, index, browser_id](bool /*released*/, bool success,
                                                      std::string input) {
        if (!*client_owns)
          return;
        BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& record) {
          if (index < record.dialogs.size()) {
            record.dialogs[index].success = success;
            record.dialogs[index].user_input = input;
          }
        });
        self->UnloadAnswered(success);
      });
  CefRefPtr<CefClient> c = client();
  CefRefPtr<CefJSDialogHandler> handler = c ? c->GetJSDialogHandler() : nullptr;
  if (handler && handler->OnBeforeUnloadDialog(this, message, false, callback.get())) {
    *client_owns = true;
    BrowserRegistry::Get().Update(id_, [&](BrowserRecord& record) {
      if (index < record.dialogs.size())
        record.dialogs[index].outcome = SimDialogRecord::kClientAnswered;
    });
    return;
  }
  // CEF's own dialog, answered the way the test said.
  const bool answer = BrowserRegistry::Get().default_dialog_answer();
  BrowserRegistry::Get().Update(id_, [&](BrowserRecord& record) {
    if (index < record.dialogs.size()) {
      record.dialogs[index].outcome = SimDialogRecord::kDefaultDialog;
      record.dialogs[index].success = answer;
    }
  });
  if (handler)
    handler->OnDialogClosed(this);
  UnloadAnswered(answer);
}

void BrowserImpl::UnloadAnswered(bool proceed) {
  CEF_REQUIRE_UI_THREAD();
  if (!awaiting_unload_answer_ || before_close_called_)
    return;
  awaiting_unload_answer_ = false;
  if (!proceed) {
    // Refused: the browser stays, and a later close starts over.
    close_pending_ = false;
    return;
  }
  ProceedWithClose();
}

void BrowserImpl::ProceedWithClose() {
  CEF_REQUIRE_UI_THREAD();
  if (before_close_called_)
    return;
  if (window_destroyed_) {
    FinishClose();
    return;
  }
  CefRefPtr<CefLifeSpanHandler> handler = life_span_handler();
  if (handler && handler->DoClose(this)) {
    // The client closes the window itself; a later CloseBrowser starts over.
    close_pending_ = false;
    return;
  }
  X11Display* display = X11Display::Get();
  if (!display)
    return;
  const uint32_t top_level = display->TopLevelAncestor(window_);
  if (top_level) {
    // As CEF posts WM_CLOSE to the root window: the application decides, and
    // destroying its window destroys ours.
    display->SendDeleteWindow(top_level);
  } else {
    display->DestroyWindow(window_);
  }
}

void BrowserImpl::OnWindowDestroyed() {
  CEF_REQUIRE_UI_THREAD();
  window_destroyed_ = true;
  if (before_close_called_)
    return;
  // CEF forces the close of a browser whose window died: no DoClose.
  FinishClose();
}

void BrowserImpl::DestroyForShutdown() {
  CEF_REQUIRE_UI_THREAD();
  if (before_close_called_)
    return;
  if (!window_destroyed_) {
    if (X11Display* display = X11Display::Get()) {
      display->Forget(window_);
      display->DestroyWindow(window_);
    }
    window_destroyed_ = true;
  }
  FinishClose();
}

void BrowserImpl::FinishClose() {
  CEF_REQUIRE_UI_THREAD();
  CefRefPtr<BrowserImpl> self = this;  // the registry may hold the last reference
  before_close_called_ = true;
  close_pending_ = false;
  awaiting_unload_answer_ = false;
  AbortAllLoads(false);
  loads_.clear();

  BrowserRegistry::Get().Update(id_, [](BrowserRecord& record) { record.closing = true; });
  if (CefRefPtr<CefLifeSpanHandler> handler = life_span_handler())
    handler->OnBeforeClose(this);
  // From here every call is a counted no-op. The frames hear it first: their
  // calls that only count look at their own flag.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : frames_)
      entry.second->NoteBrowserClosing();
    if (main_frame_)
      main_frame_->NoteBrowserClosing();
  }
  closed_ = true;

  std::shared_ptr<RendererProcess> process;
  std::vector<CefRefPtr<FrameImpl>> frames;
  CefRefPtr<CefClient> client;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    process.swap(renderer_);
    for (auto& entry : frames_)
      frames.push_back(entry.second);
    frames_.clear();
    if (main_frame_)
      frames.push_back(main_frame_);
    main_frame_ = nullptr;
    client.swap(client_);
    loading_ = false;
  }
  if (process)
    process->Shutdown();
  for (const CefRefPtr<FrameImpl>& frame : frames)
    frame->Detach();
  if (X11Display* display = X11Display::Get())
    display->Forget(window_);
  BrowserRegistry::Get().Update(id_, [](BrowserRecord& record) { record.closed = true; });
  BrowserRegistry::Get().Remove(id_);
  client = nullptr;
}

}  // namespace cefsim
