#pragma once

#include "include/cef_browser.h"
#include "include/cef_frame.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace clienttest {

// A frame that records the scripts it is given and the addresses it is told
// to load, for calling the client's callbacks directly. `onScript` runs inside
// ExecuteJavaScript, so a test can see what had happened by then.
class FakeFrame : public CefFrame {
public:
    FakeFrame(bool main, const std::string& url) : main(main), url(url) {}

    // May be left empty. Set it before the frame is used, since it is read without the lock.
    std::function<void()> onScript;

    // Returns a copy made under the lock, so the caller can go through it while further scripts
    // arrive.
    std::vector<std::string> scripts() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return scriptLog;
    }
    std::vector<std::string> loads() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return loadLog;
    }

    bool IsValid() override { return true; }
    void Undo() override {}
    void Redo() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void SelectAll() override {}
    void ViewSource() override {}
    void GetSource(CefRefPtr<CefStringVisitor>) override {}
    void GetText(CefRefPtr<CefStringVisitor>) override {}
    void LoadRequest(CefRefPtr<CefRequest>) override {}
    void LoadURL(const CefString& target) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        loadLog.push_back(target.ToString());
    }
    void LoadString(const CefString&, const CefString&) override {}
    void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) override
    {
        // The hook runs before the script is logged and before the lock is taken. It therefore
        // sees just the earlier scripts, and it may call scripts() or loads(), which would
        // deadlock if the mutex were already held.
        if (onScript)
            onScript();
        std::lock_guard<std::mutex> lock(mutex);
        scriptLog.push_back(code.ToString() + "|" + script_url.ToString() + "|" + std::to_string(start_line));
    }
    bool IsMain() override { return main; }
    bool IsFocused() override { return false; }
    CefString GetName() override { return CefString(); }
    // The main frame's 1 matches the single identifier FakeBrowser lists; a frame made as a
    // sub-frame gets 2.
    int64 GetIdentifier() override { return main ? 1 : 2; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return url; }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
    CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
    void VisitDOM(CefRefPtr<CefDOMVisitor>) override {}

private:
    const bool main;
    const std::string url;
    mutable std::mutex mutex;
    std::vector<std::string> scriptLog;
    std::vector<std::string> loadLog;
    IMPLEMENT_REFCOUNTING(FakeFrame);
};

// A browser with a fixed identifier, no host (so no native window) and a fake
// main frame; every process message sent to it is appended to `sends` with
// its identifier, so the order across browsers can be read back.
class FakeBrowser : public CefBrowser {
public:
    // Owned by the test and shared by the browsers that should be ordered against each other, so
    // it has to outlive them.
    struct SendLog {
        std::mutex mutex;
        std::vector<int> ids;
    };

    // A null log is allowed and means that messages are accepted but not recorded.
    FakeBrowser(int id, SendLog* sends, const std::string& url = "http://fake.test/")
        : id(id), sends(sends), frame(new FakeFrame(true, url))
    {
    }

    // Gives the fake type, so a test can reach scripts(), loads() and onScript, which the CefFrame
    // interface lacks.
    CefRefPtr<FakeFrame> mainFrame() const { return frame; }

    CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
    bool CanGoBack() override { return false; }
    void GoBack() override {}
    bool CanGoForward() override { return false; }
    void GoForward() override {}
    bool IsLoading() override { return false; }
    void Reload() override {}
    void ReloadIgnoreCache() override {}
    void StopLoad() override {}
    int GetIdentifier() override { return id; }
    // Compares identifiers and not pointers, so two objects with the same id count as the same
    // browser; null is never the same.
    bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id; }
    bool IsPopup() override { return false; }
    bool HasDocument() override { return true; }
    CefRefPtr<CefFrame> GetMainFrame() override { return frame.get(); }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return frame.get(); }
    // The identifier is ignored and the main frame returned, while a lookup by name finds nothing.
    CefRefPtr<CefFrame> GetFrame(int64) override { return frame.get(); }
    CefRefPtr<CefFrame> GetFrame(const CefString&) override { return nullptr; }
    size_t GetFrameCount() override { return 1; }
    void GetFrameIdentifiers(std::vector<int64>& identifiers) override { identifiers = {1}; }
    void GetFrameNames(std::vector<CefString>& names) override { names.clear(); }
    bool SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override
    {
        // The id is appended under the log's own lock, so sends from browsers 50 and 51 in that
        // order read back as 50, 51. The message itself is dropped, and the send reports success
        // with or without a log.
        if (sends) {
            std::lock_guard<std::mutex> lock(sends->mutex);
            sends->ids.push_back(id);
        }
        return true;
    }

private:
    const int id;
    SendLog* const sends;
    const CefRefPtr<FakeFrame> frame;
    IMPLEMENT_REFCOUNTING(FakeBrowser);
};

} // namespace clienttest
