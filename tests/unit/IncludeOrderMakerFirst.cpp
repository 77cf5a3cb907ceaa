// The maker's registry header and CEF's frame header first, <windows.h> only
// through them; the lookup's definition after them.
#include "Nuvola.h"
#include "include/cef_frame.h"

#if !defined(GetObject) || !defined(LoadString)
#error "Nuvola.h and cef_frame.h must include <windows.h>, which renames the names they declare"
#endif

#include "NuvolaLookup.h"
#include "include/cef_browser.h"
#include "include/cef_v8.h"

#include "IncludeOrderProbe.h"

#include <mutex>

namespace includeorder {

namespace {

class RecordingFrame : public CefFrame {
public:
    std::vector<std::string> loads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return loadLog;
    }

    void LoadString(const CefString& text, const CefString& url) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        loadLog.push_back(text.ToString() + "|" + url.ToString());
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
    void LoadURL(const CefString&) override {}
    void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
    bool IsMain() override { return true; }
    bool IsFocused() override { return false; }
    CefString GetName() override { return CefString(); }
    int64 GetIdentifier() override { return 1; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return CefString(); }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
    CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
    void VisitDOM(CefRefPtr<CefDOMVisitor>) override {}

private:
    std::mutex mutex;
    std::vector<std::string> loadLog;
    IMPLEMENT_REFCOUNTING(RecordingFrame);
};

} // namespace

CefRefPtr<CefFrame> makeRecordingFrame()
{
    return new RecordingFrame();
}

std::vector<std::string> recordedLoads(CefRefPtr<CefFrame> frame)
{
    return static_cast<RecordingFrame*>(frame.get())->loads();
}

namespace makerfirst {

std::shared_ptr<Widget> lookUp(const std::wstring& name)
{
    return Framework::GetNuvola()->GetObject<Widget>(name);
}

void loadText(CefRefPtr<CefFrame> frame, const std::string& text, const std::string& url)
{
    frame->LoadString(text, url);
}

} // namespace makerfirst

} // namespace includeorder
