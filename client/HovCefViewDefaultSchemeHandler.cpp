#include "HovCefViewDefaultSchemeHandler.h"

#include "BrowserWindowRegistry.h"
#include "HovCefViewGuard.h"
#include "HovCefViewSlotCall.h"

#include "include/cef_browser.h"
#include "include/wrapper/cef_helpers.h"

#include <QString>

#include <memory>

namespace HovCefViewDefaultSchemeHandler {

namespace {
const char kSchemeName[] = "hov";
} // namespace

bool RegisterCustomScheme(CefRefPtr<CefSchemeRegistrar> registrar)
{
    return registrar->AddCustomScheme(kSchemeName, false, false, false);
}

bool RegisterSchemeHandlerFactory()
{
    // CEF keeps the only reference to the factory.
    return CefRegisterSchemeHandlerFactory(kSchemeName, "", new SchemeHandlerFactory());
}

SchemeHandlerFactory::SchemeHandlerFactory() = default;

CefRefPtr<CefResourceHandler> SchemeHandlerFactory::Create(CefRefPtr<CefBrowser> browser,
                                                           CefRefPtr<CefFrame> /*frame*/,
                                                           const CefString& /*scheme_name*/,
                                                           CefRefPtr<CefRequest> /*request*/)
{
    CEF_REQUIRE_IO_THREAD();
    // The parent of the browser's window is the host window it is embedded in.
    HWND parentWindow = nullptr;
    if (browser) {
        CefRefPtr<CefBrowserHost> host = browser->GetHost();
        if (host)
            parentWindow = GetParent(host->GetWindowHandle());
    }
    return new SchemeHandler(parentWindow);
}

SchemeHandler::SchemeHandler(HWND parentWindow)
    : parentWindow(parentWindow)
{
}

// The scheme carries no content: the request goes to the owning view as a
// queued slot call and is then cancelled. The view is reached through its
// guard, so a view that the GUI thread is destroying meanwhile is either
// queued to while still whole or not at all.
bool SchemeHandler::ProcessRequest(CefRefPtr<CefRequest> request, CefRefPtr<CefCallback> /*callback*/)
{
    CEF_REQUIRE_IO_THREAD();
    if (!parentWindow)
        return false;
    std::shared_ptr<HovCefViewGuard> view = findBrowserWindowViewGuard(parentWindow);
    if (view) {
        const QString url = QString::fromStdString(request->GetURL().ToString());
        queueViewSlot(view.get(), "processHovUrlRequest", Q_ARG(const QString&, url));
    }
    return false;
}

void SchemeHandler::GetResponseHeaders(CefRefPtr<CefResponse> /*response*/,
                                       int64& /*response_length*/, CefString& /*redirectUrl*/)
{
}

bool SchemeHandler::ReadResponse(void* /*data_out*/, int /*bytes_to_read*/, int& /*bytes_read*/,
                                 CefRefPtr<CefCallback> /*callback*/)
{
    return false;
}

void SchemeHandler::Cancel()
{
}

} // namespace HovCefViewDefaultSchemeHandler
