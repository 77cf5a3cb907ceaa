/*
 * Serves the CefFrame interface in a render process, with an id as its link to the process's frame
 * table. Loads go through the process to BrowserImpl, and script goes to the process itself. Two
 * conditions guard these calls: the process must still exist, and the frame must not have been
 * detached. If either fails, the call does nothing.
 */
#include "RendererFrame.h"

#include "BrowserImpl.h"
#include "RendererProcess.h"
#include "include/cef_string_visitor.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

RendererFrame::RendererFrame(int64 id, bool is_main, const std::string& name,
                             int64 parent_id,
                             std::weak_ptr<RendererProcess> process)
    : id_(id),
      is_main_(is_main),
      name_(name),
      parent_id_(parent_id),
      process_(std::move(process)) {}

std::shared_ptr<RendererProcess> RendererFrame::process() {
  return process_.lock();
}

bool RendererFrame::IsValid() {
  return valid_;
}

// The visitor is called before this returns, with an empty string. A detached frame does not call
// it at all.
void RendererFrame::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  // The page model keeps no markup.
  if (visitor && valid_)
    visitor->Visit(CefString());
}

void RendererFrame::GetText(CefRefPtr<CefStringVisitor> visitor) {
  if (visitor && valid_)
    visitor->Visit(CefString());
}

// Takes just the URL from the request; its method, headers and body are not passed on.
void RendererFrame::LoadRequest(CefRefPtr<CefRequest> request) {
  if (request)
    LoadURL(request->GetURL());
}

void RendererFrame::LoadURL(const CefString& url) {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  CefRefPtr<BrowserImpl> impl = p ? p->browser_impl() : nullptr;
  if (impl && valid_)
    impl->LoadURLInFrame(id_, url.ToString(), TT_EXPLICIT);
}

void RendererFrame::LoadString(const CefString& string_val, const CefString& url) {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  CefRefPtr<BrowserImpl> impl = p ? p->browser_impl() : nullptr;
  if (impl && valid_)
    impl->LoadStringInFrame(id_, string_val.ToString(), url.ToString());
}

// Empty code is dropped, and a negative start line becomes 0.
void RendererFrame::ExecuteJavaScript(const CefString& code,
                                      const CefString& script_url,
                                      int start_line) {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  if (p && valid_ && !code.empty())
    p->ExecuteJavaScript(id_, code.ToString(), script_url.ToString(),
                         start_line < 0 ? 0 : start_line);
}

// Null for the main frame and for a parent that is already gone. The parent is looked up on each
// call, and a parent id of -1 resolves to the main frame in GetFrame().
CefRefPtr<CefFrame> RendererFrame::GetParent() {
  CEF_REQUIRE_RENDERER_THREAD();
  if (is_main_)
    return nullptr;
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetFrame(parent_id_) : nullptr;
}

CefRefPtr<CefBrowser> RendererFrame::GetBrowser() {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p ? p->GetBrowser() : nullptr;
}

// The valid_ check matters when a frame id is committed again after removal: the old object must
// not hand out the context of the new frame.
CefRefPtr<CefV8Context> RendererFrame::GetV8Context() {
  CEF_REQUIRE_RENDERER_THREAD();
  std::shared_ptr<RendererProcess> p = process();
  return p && valid_ ? p->GetContext(id_) : nullptr;
}

void RendererFrame::VisitDOM(CefRefPtr<CefDOMVisitor> /*visitor*/) {
  // No DOM in the page model.
}

}  // namespace cefsim
