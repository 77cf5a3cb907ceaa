// The maker's registry header and CEF's frame header first, <windows.h> only
// through them; the lookup's definition after them.
#include "Nuvola.h"
#include "include/cef_frame.h"

#if !defined(GetObject) || !defined(LoadString)
#error "Nuvola.h and cef_frame.h must include <windows.h>, which renames the names they declare"
#endif

#include "NuvolaLookup.h"
#include "include/cef_v8.h"
#include "client/FakeBrowser.h"

#include "IncludeOrderProbe.h"

#include <mutex>

namespace includeorder {

namespace {

class RecordingFrame : public clienttest::FakeFrame {
public:
    RecordingFrame() : FakeFrame(true, "about:blank") {}

    std::vector<std::string> loadStrings()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }

    void LoadString(const CefString& text, const CefString& url) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(text.ToString() + "|" + url.ToString());
    }

private:
    std::mutex mutex;
    std::vector<std::string> log;
};

} // namespace

CefRefPtr<CefFrame> makeRecordingFrame()
{
    return new RecordingFrame();
}

std::vector<std::string> recordedLoads(CefRefPtr<CefFrame> frame)
{
    return static_cast<RecordingFrame*>(frame.get())->loadStrings();
}

namespace makerfirst {
#include "IncludeOrderCalls.inc"
} // namespace makerfirst

} // namespace includeorder
