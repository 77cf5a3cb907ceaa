// A browser-side frame. The main frame object lives as long as its browser;
// before its first navigation it answers as CEF's placeholder frame (id -4,
// not counted). Sub-frame objects live as long as their document's parent
// keeps them; a removed or closed frame is detached (IsValid() false).
#ifndef CEFSIM_SRC_FRAMEIMPL_H_
#define CEFSIM_SRC_FRAMEIMPL_H_

#include <atomic>
#include <mutex>
#include <string>

#include "SimLiveCounter.h"
#include "include/cef_frame.h"
#include "cefsim_export.h"

namespace cefsim {

class BrowserImpl;

class CEFSIM_EXPORT FrameImpl : public CefFrame {
 public:
  static const int64 kPlaceholderId = -4;

  FrameImpl(CefRefPtr<BrowserImpl> browser, int64 id, bool is_main,
            const std::string& name, CefRefPtr<FrameImpl> parent);

  // CefFrame
  bool IsValid() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Delete() override;
  void SelectAll() override;
  void ViewSource() override;
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  void LoadRequest(CefRefPtr<CefRequest> request) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override;
  bool IsFocused() override;
  CefString GetName() override;
  int64 GetIdentifier() override;
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override;
  void VisitDOM(CefRefPtr<CefDOMVisitor> visitor) override;

  // cefsim's own (any thread).
  int64 id() const { return id_; }
  bool is_main() const { return is_main_; }
  std::string url();
  void set_url(const std::string& url);
  std::string name();
  CefRefPtr<FrameImpl> parent_frame();
  // The main frame leaves its placeholder state at its first navigation.
  void set_exists();
  bool exists();
  // The frame left its document tree or its browser closed.
  void Detach();
  // Its browser is about to count every call as made after closing; said by
  // the browser just before it starts to.
  void NoteBrowserClosing();

 private:
  ~FrameImpl() override;
  // The browser for a call; NULL (and the call counted when the browser has
  // closed) when the frame is detached.
  CefRefPtr<BrowserImpl> BrowserFor(const char* method);
  // For the calls that only need the after-close count: two flag reads while
  // the browser is open and the frame attached, BrowserFor otherwise.
  void CountIfClosed(const char* method);

  const int64 id_;
  const bool is_main_;
  const int browser_id_;

  // Set once, before the browser's own closed flag or with the detaching.
  std::atomic<bool> browser_closing_{false};
  std::atomic<bool> detached_;

  std::mutex mutex_;
  CefRefPtr<BrowserImpl> browser_;
  CefRefPtr<FrameImpl> parent_;
  std::string name_;
  std::string url_;
  bool exists_ = false;
  bool valid_ = true;
  SimLive<SimLiveKind::kFrame> live_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_FRAMEIMPL_H_
