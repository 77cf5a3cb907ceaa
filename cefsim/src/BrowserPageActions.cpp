// What the page (or the user) does, as cefsim's control API asks: each action
// travels the way CEF carries it (through the renderer where the page starts
// it) and asks the client on the thread CEF uses.
#include "BrowserImpl.h"

#include "BrowserCallbacks.h"
#include "BrowserLoad.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "ContextMenuParamsImpl.h"
#include "DragDataImpl.h"
#include "FrameImpl.h"
#include "MenuModelImpl.h"
#include "RendererProcess.h"
#include "SchemeRegistry.h"
#include "SimUrl.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// Runs |fn| on the browser's renderer thread, then |fn| hops on by itself.
bool ViaRenderer(BrowserImpl* browser, std::function<void()> fn) {
  // With no renderer the result is false and |fn| is dropped without running. The callers here
  // ignore the result, so a page action on a browser without a renderer leaves no record and asks
  // the client nothing. The local shared_ptr keeps the process object alive for the duration of
  // the post.
  std::shared_ptr<RendererProcess> process = browser->renderer();
  return process && process->PostTask(std::move(fn));
}

std::string OriginOf(const std::string& url) {
  const std::string scheme = SchemeRegistry::SchemeOf(url);
  const std::string host = SchemeRegistry::HostOf(url);
  if (scheme.empty() || host.empty())
    return url;
  return scheme + "://" + host + "/";
}

}  // namespace

// Hands the raw |url| to BeforeNavigation on the renderer process together with a continuation.
// The navigation itself happens only in that continuation, after a further hop to the UI thread.
// Without a renderer nothing happens.
void BrowserImpl::NavigateFromPage(int64 frame_id, const std::string& url,
                                   int transition, bool by_script) {
  // The reference captured by each lambda keeps the browser object alive across the thread hops.
  // Alive does not mean open, which is why the tasks test closed_ again once they run.
  CefRefPtr<BrowserImpl> self = this;
  std::shared_ptr<RendererProcess> process = renderer();
  if (!process)
    return;
  const cef_navigation_type_t type = by_script ? NAVIGATION_OTHER : NAVIGATION_LINK_CLICKED;
  process->BeforeNavigation(frame_id, url, type, [self, frame_id, url, transition, by_script]() {
    PostUI([self, frame_id, url, transition, by_script]() {
      if (self->closed_)
        return;
      // The frame travels as an id and is looked up on arrival, because it may have been removed
      // or detached while the task was queued.
      CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
      if (!frame || !frame->IsValid())
        return;
      // The page resolves the link against its document.
      const std::string target = SimUrl::Resolve(frame->url(), url);
      // A target that resolves to nothing ends the action here, before Navigate can touch the
      // browser's state.
      if (target.empty())
        return;
      // A negative |transition| leaves the choice to this code. For example, -1 from a script
      // while the frame's document is still loading becomes TT_LINK with TT_CLIENT_REDIRECT_FLAG;
      // the same call after loading, or a user's click, becomes plain TT_LINK. A value of zero or
      // more is passed on untouched, even for a script.
      int effective = transition;
      if (effective < 0) {
        effective = TT_LINK;
        if (by_script && self->DocumentLoading(frame->id()))
          effective |= TT_CLIENT_REDIRECT_FLAG;
      }
      self->Navigate(frame, target, effective, NavKind::kNew, -1, false, std::string(), 0);
    });
  });
}

// Moves the frame to a new URL without loading a document. With |push_state| the target is
// resolved against the current URL as a link would be; otherwise it only takes the place of the
// fragment. Both forms end in SameDocumentNavigation on the UI thread.
void BrowserImpl::PageSameDocument(int64 frame_id, const std::string& target,
                                   bool push_state) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, frame_id, target, push_state]() {
    PostUI([self, frame_id, target, push_state]() {
      CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
      if (!frame || self->closed_)
        return;
      // The base URL is read here, not when the page acted, so several queued calls build on each
      // other's result in the order they run.
      const std::string current = frame->url();
      const std::string url = push_state ? SimUrl::Resolve(current, target)
                                         : SimUrl::WithFragment(current, target);
      self->SameDocumentNavigation(frame, url);
    });
  });
}

// Crosses three threads: the renderer starts it, the IO thread asks OnBeforePopup, and the UI
// thread creates the browser. The record made on the IO thread is completed from the UI thread
// through its index.
void BrowserImpl::PageOpenWindow(int64 frame_id, const std::string& target,
                                 const std::string& target_name, bool user_gesture) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, frame_id, target, target_name, user_gesture]() {
    PostIO([self, frame_id, target, target_name, user_gesture]() {
      if (self->closed_)
        return;
      // A frame that is gone does not stop the popup. The target is then resolved against an empty
      // base, the record carries frame id 0 and the handler receives a null frame.
      CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
      // The page resolves the target against its document.
      const std::string url = SimUrl::Resolve(frame ? frame->url() : std::string(), target);
      SimPopupRecord record;
      record.browser_id = self->id_;
      record.frame_id = frame ? frame->id() : 0;
      record.target_url = url;
      record.target_frame_name = target_name;
      record.target_disposition = WOD_NEW_FOREGROUND_TAB;
      record.user_gesture = user_gesture;
      record.asked_on_io_thread = CefCurrentlyOn(TID_IO);

      // What CEF pre-fills on Windows: a popup window, the opener's client and
      // settings.
      CefPopupFeatures features;
      // window_info, client, settings and no_javascript_access are passed so that the handler can
      // change them. What it leaves in the first three is what the popup is created with.
      CefWindowInfo window_info;
      window_info.SetAsPopup(nullptr, CefString());
      CefRefPtr<CefClient> client = self->client();
      CefBrowserSettings settings = self->settings_;
      bool no_javascript_access = false;
      CefRefPtr<CefLifeSpanHandler> handler = self->life_span_handler();
      // OnBeforePopup returns true to cancel the popup. With no life span handler the expression
      // is false, so the popup goes ahead.
      record.refused =
          handler && handler->OnBeforePopup(self.get(), frame.get(), url, target_name,
                                            WOD_NEW_FOREGROUND_TAB, user_gesture,
                                            features, window_info, client, settings,
                                            &no_javascript_access);
      // Copied after the handler has run, so the record shows the client's changes and not the
      // pre-filled values. The client counts as replaced when the pointer differs from the
      // opener's own.
      record.window_info = window_info;
      record.settings = settings;
      record.client_replaced = client.get() != self->client().get();
      size_t index = 0;
      // The record is stored before the refusal is acted on, so refused popups are listed too. The
      // index is the list's size before the append: with two popups already there, the new one
      // gets 2.
      BrowserRegistry::Get().Update(self->id_, [&](BrowserRecord& r) {
        index = r.popups.size();
        r.popups.push_back(record);
      });
      if (record.refused)
        return;
      // These heap copies outlive the IO task, whose locals are gone by the time the UI task runs.
      std::shared_ptr<CefWindowInfo> info = std::make_shared<CefWindowInfo>(window_info);
      std::shared_ptr<CefBrowserSettings> popup_settings =
          std::make_shared<CefBrowserSettings>(settings);
      const int opener_id = self->id_;
      PostUI([self, info, client, url, popup_settings, index, opener_id]() {
        CefRefPtr<BrowserImpl> popup =
            BrowserImpl::Create(*info, client, url, *popup_settings,
                                self->request_context_, true,
                                self->GetWindowHandle());
        if (!popup)
          return;
        // The new browser's id is known only now, so it is written back into the opener's record,
        // not into one of the popup's own. If creation gave no browser, the record keeps its
        // initial id.
        BrowserRegistry::Get().Update(opener_id, [&](BrowserRecord& r) {
          if (index < r.popups.size())
            r.popups[index].popup_browser_id = popup->id();
        });
      });
    });
  });
}

// Logs the request on the IO thread first, then passes the position of the log entry to
// RunSubResource along with the request. The entry holds the resolved URL, while RunSubResource
// receives the URL as the page gave it. A missing frame is logged as id 0.
void BrowserImpl::PageRequestSubResource(int64 frame_id, const std::string& url,
                                         cef_resource_type_t type) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, frame_id, url, type]() {
    PostIO([self, frame_id, url, type]() {
      CefRefPtr<FrameImpl> frame = self->FindFrame(frame_id);
      size_t index = 0;
      BrowserRegistry::Get().Update(self->id_, [&](BrowserRecord& r) {
        SimResourceRecord entry;
        entry.browser_id = self->id_;
        entry.frame_id = frame ? frame->id() : 0;
        entry.url = SimUrl::Resolve(frame ? frame->url() : std::string(), url);
        entry.type = type;
        index = r.resources.size();
        r.resources.push_back(entry);
      });
      self->RunSubResource(frame, url, type, index, nullptr);
    });
  });
}

// The client is asked before the record is stored, because its answer is part of the record.
// Without a display handler the message is still recorded and nothing suppresses it.
void BrowserImpl::PageConsoleMessage(const std::string& message,
                                     const std::string& source, int line) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, message, source, line]() {
    PostUI([self, message, source, line]() {
      if (self->closed_)
        return;
      SimConsoleRecord record;
      record.browser_id = self->id_;
      record.message = message;
      record.source = source;
      record.line = line;
      if (CefRefPtr<CefDisplayHandler> handler = self->display_handler())
        record.suppressed = handler->OnConsoleMessage(self.get(), message, source, line);
      BrowserRegistry::Get().Update(self->id_,
                                    [&](BrowserRecord& r) { r.console.push_back(record); });
    });
  });
}

// Keeps no record in the registry: the handler's call is the only effect, and without a display
// handler the text is dropped.
void BrowserImpl::PageStatusMessage(const std::string& text) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, text]() {
    PostUI([self, text]() {
      if (self->closed_)
        return;
      if (CefRefPtr<CefDisplayHandler> handler = self->display_handler())
        handler->OnStatusMessage(self.get(), text);
    });
  });
}

void BrowserImpl::PageTooltip(const std::string& text) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, text]() {
    PostUI([self, text]() {
      if (self->closed_)
        return;
      // The handler gets a modifiable copy and may rewrite the text. If it changes "a" to "b" and
      // returns false, "b" is recorded as shown; if it returns true the client displays the
      // tooltip itself and nothing is recorded.
      CefString tooltip = text;
      bool handled = false;
      if (CefRefPtr<CefDisplayHandler> handler = self->display_handler())
        handled = handler->OnTooltip(self.get(), tooltip);
      if (!handled) {
        const std::string shown = tooltip.ToString();
        BrowserRegistry::Get().Update(self->id_,
                                      [&](BrowserRecord& r) { r.tooltips.push_back(shown); });
      }
    });
  });
}

// Builds the default menu, lets the client edit it, then either the client's own menu or the
// simulated one yields a command. |choose_command| is the item the user would pick; a negative
// value means the menu is closed without a choice.
void BrowserImpl::PageContextMenu(int x, int y, int choose_command) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, x, y, choose_command]() {
    PostUI([self, x, y, choose_command]() {
      if (self->closed_)
        return;
      bool can_back = false, can_forward = false;
      {
        // The lock covers only the two history checks. It is released before any client code runs,
        // since a handler may call back into the browser and std::mutex cannot be locked twice by
        // one thread.
        std::lock_guard<std::mutex> lock(self->mutex_);
        can_back = self->CanGoBackLocked();
        can_forward = self->CanGoForwardLocked();
      }
      CefRefPtr<MenuModelImpl> model = MenuModelImpl::CreateDefaultPageMenu(can_back, can_forward);
      const std::string url = self->MainFrameUrl();
      CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(x, y, url, url);
      CefRefPtr<CefFrame> frame = self->main_frame_.get();
      CefRefPtr<CefClient> client = self->client();
      CefRefPtr<CefContextMenuHandler> handler =
          client ? client->GetContextMenuHandler() : nullptr;
      SimContextMenuRecord record;
      record.browser_id = self->id_;
      // Counted before the client edits the model, so comparing it with item_count tells how the
      // client changed the size of the menu.
      record.default_item_count = model->GetCount();
      if (handler)
        handler->OnBeforeContextMenu(self.get(), frame, params, model.get());
      record.item_count = model->GetCount();
      // A client that empties the model prevents the menu. The record then has shown set to false,
      // and neither RunContextMenu, a command nor OnContextMenuDismissed follows.
      record.shown = record.item_count > 0;
      size_t index = 0;
      BrowserRegistry::Get().Update(self->id_, [&](BrowserRecord& r) {
        index = r.menus.size();
        r.menus.push_back(record);
      });
      if (!record.shown)
        return;
      const int browser_id = self->id_;
      // What happens once a command is picked (or none).
      auto run_command = [self, frame, params, handler, index, browser_id](int command) {
        bool handled = false;
        if (command >= 0 && handler)
          handled = handler->OnContextMenuCommand(self.get(), frame, params, command,
                                                  EVENTFLAG_NONE);
        // Built-in behaviour applies only when the client did not handle the command. A custom id
        // that nobody handles matches no branch and is merely recorded as unhandled.
        if (command >= 0 && !handled) {
          if (command == MENU_ID_BACK)
            self->HistoryMove(-1);
          else if (command == MENU_ID_FORWARD)
            self->HistoryMove(1);
          else if (command == MENU_ID_RELOAD || command == MENU_ID_RELOAD_NOCACHE)
            self->ReloadInternal(command == MENU_ID_RELOAD_NOCACHE);
          else if (command == MENU_ID_STOPLOAD)
            self->StopInternal();
        }
        BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
          if (index < r.menus.size()) {
            r.menus[index].command_id = command;
            r.menus[index].command_handled = handled;
          }
        });
        if (handler)
          handler->OnContextMenuDismissed(self.get(), frame);
      };
      // Only the command is used from the answer. The flags are dropped, so OnContextMenuCommand
      // receives EVENTFLAG_NONE whatever the client passed to the callback.
      CefRefPtr<RunContextMenuCallbackImpl> callback = new RunContextMenuCallbackImpl(
          TID_UI, [run_command](bool /*released*/, int command, int /*flags*/) {
            run_command(command);
          });
      // Returning true means the client shows its own menu and answers through the callback,
      // possibly later. |choose_command| then plays no part, and the early return keeps the
      // built-in pick from answering as well.
      if (handler && handler->RunContextMenu(self.get(), frame, params, model.get(),
                                             callback.get())) {
        BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
          if (index < r.menus.size())
            r.menus[index].custom = true;
        });
        return;
      }
      // CEF's own menu: the user picks |choose_command| if it is there.
      const int command =
          choose_command >= 0 && model->GetIndexOf(choose_command) >= 0 ? choose_command : -1;
      callback->Continue(command, EVENTFLAG_NONE);
    });
  });
}

// Goes straight to the UI thread, so unlike most page actions it needs no renderer process.
void BrowserImpl::PageDrag(const std::string& link_url) {
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, link_url]() {
    if (self->closed_)
      return;
    CefRefPtr<DragDataImpl> data = new DragDataImpl();
    data->SetLinkURL(link_url);
    data->SetLinkTitle(link_url);
    data->SetReadOnly(true);
    CefRefPtr<CefClient> client = self->client();
    CefRefPtr<CefDragHandler> handler = client ? client->GetDragHandler() : nullptr;
    SimDragRecord record;
    record.browser_id = self->id_;
    record.link_url = link_url;
    // OnDragEnter returns true to cancel the drag, hence the negation. With no drag handler the
    // drag is accepted.
    record.accepted = !(handler && handler->OnDragEnter(self.get(), data.get(),
                                                        DRAG_OPERATION_EVERY));
    BrowserRegistry::Get().Update(self->id_,
                                  [&](BrowserRecord& r) { r.drags.push_back(record); });
  });
}

// Offers the key to the client twice: OnPreKeyEvent before the page sees it, and OnKeyEvent after
// a round trip through the renderer.
void BrowserImpl::PageKeyEvent(const CefKeyEvent& event) {
  CefRefPtr<BrowserImpl> self = this;
  // The caller's event may be gone before the task runs. One shared copy serves both stages, so
  // the client sees the same key each time.
  std::shared_ptr<CefKeyEvent> key = std::make_shared<CefKeyEvent>(event);
  PostUI([self, key]() {
    if (self->closed_)
      return;
    CefRefPtr<CefClient> client = self->client();
    CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
    SimKeyRecord record;
    record.browser_id = self->id_;
    record.windows_key_code = key->windows_key_code;
    record.type = key->type;
    bool shortcut = false;
    record.consumed_before_page =
        handler && handler->OnPreKeyEvent(self.get(), *key, nullptr, &shortcut);
    record.is_keyboard_shortcut = shortcut;
    size_t index = 0;
    BrowserRegistry::Get().Update(self->id_, [&](BrowserRecord& r) {
      index = r.keys.size();
      r.keys.push_back(record);
    });
    // A key consumed here never travels to the renderer. Its record stays with reached_page unset
    // and OnKeyEvent is not called.
    if (record.consumed_before_page)
      return;
    // The page has the event, leaves it unhandled, and it comes back.
    const int browser_id = self->id_;
    ViaRenderer(self.get(), [self, key, index, browser_id]() {
      PostUI([self, key, index, browser_id]() {
        if (self->closed_)
          return;
        // The handler is fetched again instead of being carried over from the first stage, as the
        // browser's state may have changed during the round trip.
        CefRefPtr<CefClient> c = self->client();
        CefRefPtr<CefKeyboardHandler> h = c ? c->GetKeyboardHandler() : nullptr;
        const bool handled = h && h->OnKeyEvent(self.get(), *key, nullptr);
        // reached_page is set only on the way back, so it stays unset when there is no renderer or
        // the browser closed meanwhile.
        BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
          if (index < r.keys.size()) {
            r.keys[index].reached_page = true;
            r.keys[index].handled_after_page = handled;
          }
        });
      });
    });
  });
}

// Records the dialog, offers it to the client, and settles it in one of three ways: the client
// takes it, the client suppresses it, or the default dialog is answered from the registry's
// setting.
void BrowserImpl::PageDialog(cef_jsdialog_type_t type, const std::string& message,
                             const std::string& default_prompt) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, type, message, default_prompt]() {
    PostUI([self, type, message, default_prompt]() {
      if (self->closed_)
        return;
      size_t index = 0;
      const int browser_id = self->id_;
      // The entry must exist before the client is asked, because the callback finds it by this
      // index.
      BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
        SimDialogRecord entry;
        entry.browser_id = browser_id;
        entry.type = type;
        entry.message = message;
        entry.default_prompt = default_prompt;
        index = r.dialogs.size();
        r.dialogs.push_back(entry);
      });
      // Shared between this task and the callback. It stays false when the client declines the
      // dialog, so that a leftover callback cannot overwrite the suppressed or default result
      // stored below.
      std::shared_ptr<bool> client_owns = std::make_shared<bool>(false);
      CefRefPtr<JSDialogCallbackImpl> callback = new JSDialogCallbackImpl(
          TID_UI, [client_owns, index, browser_id](bool /*released*/, bool success,
                                                   std::string input) {
            if (!*client_owns)
              return;
            BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
              if (index < r.dialogs.size()) {
                r.dialogs[index].success = success;
                r.dialogs[index].user_input = input;
              }
            });
          });
      CefRefPtr<CefClient> client = self->client();
      CefRefPtr<CefJSDialogHandler> handler = client ? client->GetJSDialogHandler() : nullptr;
      // Uses this browser's own setting, with a fixed fallback so that the handler is never given
      // an empty language list.
      std::string accept_lang = CefString(&self->settings_.accept_language_list).ToString();
      if (accept_lang.empty())
        accept_lang = "en-US,en";
      bool suppress = false;
      const bool handled =
          handler && handler->OnJSDialog(self.get(), OriginOf(self->MainFrameUrl()),
                                         accept_lang, type, message, default_prompt,
                                         callback.get(), suppress);
      // A true return from OnJSDialog wins over |suppress|, which is looked at only when the
      // handler declined. kClientAnswered is stored as soon as the client takes the dialog, even
      // if its answer comes later.
      SimDialogRecord::Outcome outcome = SimDialogRecord::kClientAnswered;
      bool success = false;
      std::string input;
      if (handled) {
        *client_owns = true;
      } else if (suppress) {
        outcome = SimDialogRecord::kSuppressed;
      } else {
        outcome = SimDialogRecord::kDefaultDialog;
        // The default dialog needs no waiting. For a prompt with default text "abc", a true
        // setting gives success with input "abc"; a false setting, or another dialog type, leaves
        // the input empty.
        success = BrowserRegistry::Get().default_dialog_answer();
        if (success && type == JSDIALOGTYPE_PROMPT)
          input = default_prompt;
      }
      BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
        if (index < r.dialogs.size()) {
          r.dialogs[index].outcome = outcome;
          // When the client took the dialog, success and user_input belong to the callback and
          // must not be reset here.
          if (!handled) {
            r.dialogs[index].success = success;
            r.dialogs[index].user_input = input;
          }
        }
      });
      // Reported only for the default dialog; suppressed dialogs and those the client took get no
      // OnDialogClosed from here.
      if (outcome == SimDialogRecord::kDefaultDialog && handler)
        handler->OnDialogClosed(self.get());
    });
  });
}

// Runs on the IO thread, where CEF asks about quota. The entry is appended first so that the
// callback can file its decision under the index.
void BrowserImpl::PageQuotaRequest(const std::string& origin_url, int64 new_size) {
  CefRefPtr<BrowserImpl> self = this;
  ViaRenderer(this, [self, origin_url, new_size]() {
    PostIO([self, origin_url, new_size]() {
      if (self->closed_)
        return;
      const int browser_id = self->id_;
      size_t index = 0;
      BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
        SimDecisionRecord entry;
        entry.browser_id = browser_id;
        entry.url = origin_url;
        entry.new_size = new_size;
        index = r.quotas.size();
        r.quotas.push_back(entry);
      });
      CefRefPtr<RequestCallbackImpl> callback = new RequestCallbackImpl(
          TID_IO, [index, browser_id](bool released, bool allow) {
            // |released| separates a decision made by letting go of the callback from one given by
            // calling it; |allow| alone picks kAllowed or kDenied.
            BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
              if (index < r.quotas.size()) {
                r.quotas[index].decision =
                    allow ? SimDecisionRecord::kAllowed : SimDecisionRecord::kDenied;
                r.quotas[index].decided_by_release = released;
              }
            });
          });
      CefRefPtr<CefRequestHandler> handler = self->request_handler();
      const bool kept =
          handler && handler->OnQuotaRequest(self.get(), origin_url, new_size, callback.get());
      // Writes fields the callback does not touch, so the result is the same whether the decision
      // arrives before or after this update. asked stays false when there is no request handler.
      BrowserRegistry::Get().Update(browser_id, [&](BrowserRecord& r) {
        if (index < r.quotas.size()) {
          r.quotas[index].asked = handler != nullptr;
          r.quotas[index].client_kept_request = kept;
        }
      });
      // Refusal uses the same callback as a client's answer, so kDenied is recorded by one piece
      // of code in both cases.
      if (!kept)
        callback->Continue(false);  // refused at once
    });
  });
}

// Posts directly to the UI thread, because the renderer it would otherwise pass through is the
// process being ended.
void BrowserImpl::PageEndRenderProcess(int status) {
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, status]() {
    if (self->closed_)
      return;
    std::shared_ptr<RendererProcess> process;
    {
      // Swapping the pointer out under the lock leaves renderer_ empty, so a second call finds no
      // process and returns. Kill then runs on the local pointer with the lock already released.
      std::lock_guard<std::mutex> lock(self->mutex_);
      process.swap(self->renderer_);
    }
    if (!process)
      return;
    process->Kill();
    // The page died with its process: what it was loading stops, and the
    // loading state is cleared before the client hears of the end.
    self->AbortAllLoads(false);
    self->CheckLoadingDone();
    // CEF reports only abnormal ends; a normal exit says nothing.
    if (status == kNormalExit)
      return;
    if (CefRefPtr<CefRequestHandler> handler = self->request_handler())
      handler->OnRenderProcessTerminated(self.get(),
                                         static_cast<cef_termination_status_t>(status));
  });
}

}  // namespace cefsim
