// Windows-specific C types of the CEF API: native handles, the main
// arguments and the window information of a browser.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_
#pragma once

#include <windows.h>

#include "include/internal/cef_string.h"

// Native handle types.
#define cef_cursor_handle_t HCURSOR
#define cef_event_handle_t MSG*
#define cef_window_handle_t HWND
#define cef_text_input_context_t void*

#define kNullCursorHandle NULL
#define kNullEventHandle NULL
#define kNullWindowHandle NULL
#define kNullTextInputContext NULL

#ifdef __cplusplus
extern "C" {
#endif

// What the process entry point received.
typedef struct _cef_main_args_t {
  HINSTANCE instance;
} cef_main_args_t;

// How and where CefBrowserHost::CreateBrowser makes the browser's window.
typedef struct _cef_window_info_t {
  // Arguments of the native window creation.
  DWORD ex_style;
  cef_string_t window_name;
  DWORD style;
  int x;
  int y;
  int width;
  int height;
  cef_window_handle_t parent_window;
  HMENU menu;

  // Off-screen rendering instead of a native window.
  int windowless_rendering_enabled;
  int transparent_painting_enabled;

  // Out: the browser's own window.
  cef_window_handle_t window;
} cef_window_info_t;

#ifdef __cplusplus
}
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WIN_H_
