#pragma once

#include "include/cef_resource_handler.h"
#include "include/cef_scheme.h"

#include <windows.h>

// The custom URL scheme "hov". It carries no content: every request of it, a
// navigation or a sub-resource load from any frame of any of the library's
// browsers, becomes one queued call of processHovUrlRequest on the view under
// which the browser's host window is registered, and is then cancelled.
namespace HovCefViewDefaultSchemeHandler {

// Registers "hov" as not standard, not local and not display-isolated; returns
// the registrar's result. Runs inside CefInitialize, on the GUI thread.
HOV_INTERNAL bool RegisterCustomScheme(CefRefPtr<CefSchemeRegistrar> registrar);

// Registers the scheme's handler factory for every domain; returns CEF's
// result. Runs once CEF's context exists, on CEF's UI thread.
HOV_INTERNAL bool RegisterSchemeHandlerFactory();

// Makes one handler per request of the scheme, on CEF's IO thread.
class HOV_INTERNAL SchemeHandlerFactory : public CefSchemeHandlerFactory {
public:
    SchemeHandlerFactory();

    CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                         CefRefPtr<CefFrame> frame,
                                         const CefString& scheme_name,
                                         CefRefPtr<CefRequest> request) override;

private:
    IMPLEMENT_REFCOUNTING(SchemeHandlerFactory);
};

// Forwards one request to the owning view and cancels it, on CEF's IO thread.
class HOV_INTERNAL SchemeHandler : public CefResourceHandler {
public:
    // parentWindow: the parent of the requesting browser's window (its host
    // window); null for a request that no browser made.
    explicit SchemeHandler(HWND parentWindow);

    bool ProcessRequest(CefRefPtr<CefRequest> request, CefRefPtr<CefCallback> callback) override;
    void GetResponseHeaders(CefRefPtr<CefResponse> response, int64& response_length,
                            CefString& redirectUrl) override;
    bool ReadResponse(void* data_out, int bytes_to_read, int& bytes_read,
                      CefRefPtr<CefCallback> callback) override;
    void Cancel() override;

private:
    HWND parentWindow;
    IMPLEMENT_REFCOUNTING(SchemeHandler);
};

} // namespace HovCefViewDefaultSchemeHandler
