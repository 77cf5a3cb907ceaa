// Address, title, status, tooltip and console events of a browser. UI thread.
#ifndef CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
#define CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

class CefDisplayHandler : public virtual CefBase {
 public:
  virtual void OnAddressChange(CefRefPtr<CefBrowser> /*browser*/,
                               CefRefPtr<CefFrame> /*frame*/,
                               const CefString& /*url*/) {}

  virtual void OnTitleChange(CefRefPtr<CefBrowser> /*browser*/,
                             const CefString& /*title*/) {}

  virtual void OnFaviconURLChange(CefRefPtr<CefBrowser> /*browser*/,
                                  const std::vector<CefString>& /*icon_urls*/) {}

  virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser> /*browser*/,
                                      bool /*fullscreen*/) {}

  // True when the client shows the tooltip itself.
  virtual bool OnTooltip(CefRefPtr<CefBrowser> /*browser*/, CefString& /*text*/) {
    return false;
  }

  virtual void OnStatusMessage(CefRefPtr<CefBrowser> /*browser*/,
                               const CefString& /*value*/) {}

  // True keeps the message off the console.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> /*browser*/,
                                const CefString& /*message*/,
                                const CefString& /*source*/,
                                int /*line*/) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
