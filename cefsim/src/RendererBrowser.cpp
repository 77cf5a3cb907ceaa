/*
 * Answers the CefBrowser interface inside a render process by forwarding to two places. Navigation
 * and loading calls go to the BrowserImpl that the process still holds, while frame queries go to
 * the process's own frame table. Each call first locks a weak pointer to the process. Once that
 * process is gone, or has let go of its BrowserImpl, calls fall back to false, null, zero or no
 * action.
 */
#include "RendererBrowser.h"

#include "BrowserImpl.h"
#include "RendererProcess.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

// The process owns this object through browser_, so the way back is weak; a shared pointer would
// keep both alive for good.
RendererBrowser::RendererBrowser(int id, bool is_popup,
                                 std::weak_ptr<RendererProcess> process)
    : id_(id), is_popup_(is_popup), process_(std::move(process)) {}

std::shared_ptr<RendererProcess> RendererBrowser::process() {
  return process_.lock();
}

CefRefPtr<CefBrowserHost> RendererBrowser::GetHost() {
  // The host lives in the browser process only.
  return nullptr;
}

// The local |p| holds the process during the call. Void methods pass an empty fallback, which
// expands to a plain return, and returning a void expression is legal in them.
#define WITH_BROWSER_IMPL(expr, fallback)                       \
  do {                                                          \
    std::shared_ptr<RendererProcess> p = process();             \
    CefRefPtr<BrowserImpl> impl = p ? p->browser_impl() : nullptr; \
    if (!impl)                                                  \
      return fallback;                                          \
    return expr;                                                \
  } while (0)

bool RendererBrowser::CanGoBack() { WITH_BROWSER_IMPL(impl->CanGoBack(), false); }
void RendererBrowser::GoBack() { WITH_BROWSER_IMPL(impl->GoBack(), ); }
bool RendererBrowser::CanGoForward() { WITH_BROWSER_IMPL(impl->CanGoForward(), false); }
void RendererBrowser::GoForward() { WITH_BROWSER_IMPL(impl->GoForward(), ); }
bool RendererBrowser::IsLoading() { WITH_BROWSER_IMPL(impl->IsLoading(), false); }
void RendererBrowser::Reload() { WITH_BROWSER_IMPL(impl->Reload(), ); }
void RendererBrowser::ReloadIgnoreCache() { WITH_BROWSER_IMPL(impl->ReloadIgnoreCache(), ); }
void RendererBrowser::StopLoad() { WITH_BROWSER_IMPL(impl->StopLoad(), ); }

#undef WITH_BROWSER_IMPL

int RendererBrowser::GetIdentifier() {
  return id_;
}

// A browser-process object can carry the same id. A null host marks the render-side kind, so an
// object that has a host is not the same.
bool RendererBrowser::IsSame(CefRefPtr<CefBrowser> that) {
  return that && that->GetIdentifier() == id_ && !that->GetHost();
}

bool RendererBrowser::IsPopup() {
  return is_popup_;
}

bool RendererBrowser::HasDocument() {
  CEF_REQUIRE_RENDERER_THREAD();
  return GetMainFrame() != nullptr;
}

CefRefPtr<CefFrame> RendererBrowser::GetMainFrame() {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetMainFrame() : nullptr;
}

// The main frame counts as focused, as in RendererFrame::IsFocused().
CefRefPtr<CefFrame> RendererBrowser::GetFocusedFrame() {
  return GetMainFrame();
}

CefRefPtr<CefFrame> RendererBrowser::GetFrame(int64 identifier) {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetFrame(identifier) : nullptr;
}

// An empty name yields the main frame, by the rule in GetFrameByName().
CefRefPtr<CefFrame> RendererBrowser::GetFrame(const CefString& name) {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetFrameByName(name.ToString()) : nullptr;
}

size_t RendererBrowser::GetFrameCount() {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetFrames().size() : 0;
}

// Old contents are cleared first, so the list is empty when the process is gone.
void RendererBrowser::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  CEF_REQUIRE_RENDERER_THREAD();
  identifiers.clear();
  if (std::shared_ptr<RendererProcess> p = process()) {
    for (CefRefPtr<CefFrame>& frame : p->GetFrames())
      identifiers.push_back(frame->GetIdentifier());
  }
}

void RendererBrowser::GetFrameNames(std::vector<CefString>& names) {
  CEF_REQUIRE_RENDERER_THREAD();
  names.clear();
  if (std::shared_ptr<RendererProcess> p = process()) {
    for (CefRefPtr<CefFrame>& frame : p->GetFrames())
      names.push_back(frame->GetName());
  }
}

// Sends to the browser process only; another target returns false. True means the message was
// passed on, not that it was handled.
bool RendererBrowser::SendProcessMessage(CefProcessId target_process,
                                         CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_RENDERER_THREAD();
  if (target_process != PID_BROWSER)
    return false;
  std::shared_ptr<RendererProcess> p = process();
  return p && p->SendProcessMessage(message);
}

}  // namespace cefsim
