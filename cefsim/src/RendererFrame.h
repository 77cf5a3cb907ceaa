// A frame as its render process sees it (renderer thread only).
#ifndef CEFSIM_SRC_RENDERERFRAME_H_
#define CEFSIM_SRC_RENDERERFRAME_H_

#include <memory>
#include <string>

#include "SimLiveCounter.h"
#include "include/cef_frame.h"

namespace cefsim {

class RendererProcess;

// One object lasts through the navigations of its frame: CommitFrame() changes its URL and
// replaces the context, which the process keeps beside it. After removal, client references stay
// usable but report an invalid frame.
class RendererFrame : public CefFrame {
 public:
  RendererFrame(int64 id, bool is_main, const std::string& name,
                int64 parent_id, std::weak_ptr<RendererProcess> process);

  bool IsValid() override;
  // Editing commands and ViewSource() have no effect on this side.
  void Undo() override {}
  void Redo() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void Delete() override {}
  void SelectAll() override {}
  void ViewSource() override {}
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  void LoadRequest(CefRefPtr<CefRequest> request) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override { return is_main_; }
  // Focus is not tracked; the main frame reports itself as focused and child frames do not.
  bool IsFocused() override { return is_main_; }
  CefString GetName() override { return name_; }
  int64 GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override { return url_; }
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override;
  void VisitDOM(CefRefPtr<CefDOMVisitor> visitor) override;

  // Called on commit, after the old context was released, so release callbacks still see the
  // previous URL.
  void set_url(const std::string& url) { url_ = url; }
  const std::string& url() const { return url_; }
  // One-way: nothing sets valid_ back to true. A frame that returns under the same id gets a new
  // object.
  void Detach() { valid_ = false; }

 private:
  std::shared_ptr<RendererProcess> process();

  const int64 id_;
  const bool is_main_;
  const std::string name_;
  const int64 parent_id_;
  // Weak, since the process owns its frames and a shared pointer would form a cycle.
  const std::weak_ptr<RendererProcess> process_;
  std::string url_;
  bool valid_ = true;
  SimLive<SimLiveKind::kRendererObject> live_;

  IMPLEMENT_REFCOUNTING(RendererFrame);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_RENDERERFRAME_H_
