/*
 * Answers the public frame calls by passing loads and scripts to the owning browser, under the
 * frame's id, and by returning state kept in the frame. A call that needs the browser gets it from
 * BrowserFor, which also notes calls made after the close. Calls that can do without it use
 * CountIfClosed, which skips the lock while the browser is open. Detach cuts the links to browser
 * and parent, yet the frame object stays usable for those who still hold it.
 */
#include "FrameImpl.h"

#include "BrowserImpl.h"
#include "BrowserRegistry.h"
#include "RendererProcess.h"
#include "BrowserTask.h"

namespace cefsim {

// Without a browser the frame starts out detached, with browser id 0.
FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, int64 id, bool is_main,
                     const std::string& name, CefRefPtr<FrameImpl> parent)
    : id_(id),
      is_main_(is_main),
      browser_id_(browser ? browser->id() : 0),
      detached_(!browser),
      browser_(browser),
      parent_(parent),
      name_(name) {}

FrameImpl::~FrameImpl() {}

// Returns null when the browser has gone or refuses the call, so callers must test the result.
// |method| is the name recorded for a late call.
CefRefPtr<BrowserImpl> FrameImpl::BrowserFor(const char* method) {
  CefRefPtr<BrowserImpl> browser;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the copy is made under the lock; the browser is called after it is released.
    browser = browser_;
  }
  if (!browser) {
    // Detached with its closed browser: a call after OnBeforeClose.
    if (BrowserRegistry::Get().Find(browser_id_) == nullptr)
      BrowserRegistry::Get().CountCallAfterClose(browser_id_, method);
    return nullptr;
  }
  // The browser may already be closed while the frame still refers to it, so it has its own say.
  if (browser->RejectAfterClose(method))
    return nullptr;
  return browser;
}

void FrameImpl::CountIfClosed(const char* method) {
  // Two atomic reads keep the usual case cheap. The acquire loads pair with the release stores in
  // NoteBrowserClosing and Detach.
  if (!detached_.load(std::memory_order_acquire) &&
      !browser_closing_.load(std::memory_order_acquire))
    return;
  // Called only for its counting; the result is not needed.
  BrowserFor(method);
}

void FrameImpl::NoteBrowserClosing() {
  // Sends later calls down the slow path even before Detach has run.
  browser_closing_.store(true, std::memory_order_release);
}

void FrameImpl::Detach() {
  // The references are swapped into locals declared outside the lock, so a destructor they trigger
  // runs with the mutex free.
  CefRefPtr<BrowserImpl> browser;
  CefRefPtr<FrameImpl> parent;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    valid_ = false;
    detached_.store(true, std::memory_order_release);
    browser.swap(browser_);
    parent.swap(parent_);
  }
}

bool FrameImpl::IsValid() {
  std::lock_guard<std::mutex> lock(mutex_);
  return valid_;
}

// Editing commands act on the page's selection; the page model has none.
void FrameImpl::Undo() { CountIfClosed("Undo"); }
void FrameImpl::Redo() { CountIfClosed("Redo"); }
void FrameImpl::Cut() { CountIfClosed("Cut"); }
void FrameImpl::Copy() { CountIfClosed("Copy"); }
void FrameImpl::Paste() { CountIfClosed("Paste"); }
void FrameImpl::Delete() { CountIfClosed("Delete"); }
void FrameImpl::SelectAll() { CountIfClosed("SelectAll"); }
void FrameImpl::ViewSource() { CountIfClosed("ViewSource"); }

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  // Sent only to a frame that exists; the page model keeps no markup.
  if (!BrowserFor("GetSource") || !visitor || !exists())
    return;
  // The visitor is called with an empty string, and from a posted task, so not before GetSource
  // returns.
  PostUI([visitor]() { visitor->Visit(CefString()); });
}

void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
  if (!BrowserFor("GetText") || !visitor || !exists())
    return;
  PostUI([visitor]() { visitor->Visit(CefString()); });
}

void FrameImpl::LoadRequest(CefRefPtr<CefRequest> request) {
  if (!request)
    return;
  // Only the URL is used; the method, headers and body of the request are not passed on.
  LoadURL(request->GetURL());
}

void FrameImpl::LoadURL(const CefString& url) {
  CefRefPtr<BrowserImpl> browser = BrowserFor("LoadURL");
  // A detached or invalid frame ignores the load. The validity lock is released again before the
  // browser is called.
  if (browser && IsValid())
    browser->LoadURLInFrame(id_, url.ToString(), TT_EXPLICIT);
}

void FrameImpl::LoadString(const CefString& string_val, const CefString& url) {
  CefRefPtr<BrowserImpl> browser = BrowserFor("LoadString");
  if (browser && IsValid())
    browser->LoadStringInFrame(id_, string_val.ToString(), url.ToString());
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  CefRefPtr<BrowserImpl> browser = BrowserFor("ExecuteJavaScript");
  // Empty code is dropped here and does not reach the browser.
  if (browser && IsValid() && !code.empty())
    browser->ExecuteJavaScriptInFrame(id_, code.ToString(), script_url.ToString(),
                                      start_line);
}

bool FrameImpl::IsMain() {
  CountIfClosed("IsMain");
  return is_main_;
}

bool FrameImpl::IsFocused() {
  CountIfClosed("IsFocused");
  // Focus is not tracked per frame: the main frame reports true and the others false.
  return is_main_;
}

CefString FrameImpl::GetName() {
  CountIfClosed("GetName");
  return name();
}

int64 FrameImpl::GetIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Gives the placeholder until set_exists has been called; the lower-case accessors and calls to
  // the browser are not affected by this.
  return exists_ ? id_ : kPlaceholderId;
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  // Needs an open browser, unlike GetName and GetURL, which still answer from stored values after
  // the close.
  if (!BrowserFor("GetParent"))
    return nullptr;
  return parent_frame().get();
}

CefString FrameImpl::GetURL() {
  CountIfClosed("GetURL");
  return url();
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return BrowserFor("GetBrowser").get();
}

CefRefPtr<CefV8Context> FrameImpl::GetV8Context() {
  // Script contexts live in the render process only.
  return nullptr;
}

void FrameImpl::VisitDOM(CefRefPtr<CefDOMVisitor> /*visitor*/) {
  // Render process only.
}

// The lower-case accessors take the lock but count nothing, so internal use after the close is not
// mistaken for a late client call.
std::string FrameImpl::url() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void FrameImpl::set_url(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

std::string FrameImpl::name() {
  std::lock_guard<std::mutex> lock(mutex_);
  return name_;
}

CefRefPtr<FrameImpl> FrameImpl::parent_frame() {
  std::lock_guard<std::mutex> lock(mutex_);
  return parent_;
}

void FrameImpl::set_exists() {
  std::lock_guard<std::mutex> lock(mutex_);
  exists_ = true;
}

bool FrameImpl::exists() {
  std::lock_guard<std::mutex> lock(mutex_);
  return exists_;
}

}  // namespace cefsim
