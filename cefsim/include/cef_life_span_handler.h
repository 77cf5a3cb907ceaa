// A browser's life: window requests (IO thread), creation and closing (UI).
#ifndef CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#define CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"

class CefClient;

class CefLifeSpanHandler : public virtual CefBase {
 public:
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // IO thread. True refuses the window; false creates it with the (possibly
  // changed) window information, client and settings.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> /*browser*/,
                             CefRefPtr<CefFrame> /*frame*/,
                             const CefString& /*target_url*/,
                             const CefString& /*target_frame_name*/,
                             WindowOpenDisposition /*target_disposition*/,
                             bool /*user_gesture*/,
                             const CefPopupFeatures& /*popupFeatures*/,
                             CefWindowInfo& /*windowInfo*/,
                             CefRefPtr<CefClient>& /*client*/,
                             CefBrowserSettings& /*settings*/,
                             bool* /*no_javascript_access*/) {
    return false;
  }

  virtual void OnAfterCreated(CefRefPtr<CefBrowser> /*browser*/) {}

  virtual bool RunModal(CefRefPtr<CefBrowser> /*browser*/) { return false; }

  // False lets CEF close the browser's window in its standard way.
  virtual bool DoClose(CefRefPtr<CefBrowser> /*browser*/) { return false; }

  // The last callback of a browser: drop every reference to it.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> /*browser*/) {}
};

#endif  // CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
