// The browser as its render process sees it (renderer thread only). Requests
// that need the browser process (history moves, reload, stop) travel there as
// they would over IPC.
#ifndef CEFSIM_SRC_RENDERERBROWSER_H_
#define CEFSIM_SRC_RENDERERBROWSER_H_

#include <memory>

#include "SimLiveCounter.h"
#include "include/cef_browser.h"

namespace cefsim {

class RendererProcess;

// Its RendererProcess creates it on the renderer thread at start-up and drops it there at
// shutdown. Client code may hold a reference for longer, so every method must work without a
// process.
class RendererBrowser : public CefBrowser {
 public:
  RendererBrowser(int id, bool is_popup, std::weak_ptr<RendererProcess> process);

  // Null on this side, which IsSame() relies on to tell the two kinds of browser object apart.
  CefRefPtr<CefBrowserHost> GetHost() override;
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void ReloadIgnoreCache() override;
  void StopLoad() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override;
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

 private:
  // Null once the process is destroyed. Callers keep the result in a local, so the process stays
  // alive while they use it.
  std::shared_ptr<RendererProcess> process();

  // Id and popup flag are fixed at creation, so their getters need neither the process nor a
  // thread check.
  const int id_;
  const bool is_popup_;
  const std::weak_ptr<RendererProcess> process_;
  SimLive<SimLiveKind::kRendererObject> live_;

  IMPLEMENT_REFCOUNTING(RendererBrowser);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_RENDERERBROWSER_H_
