// Qt side of cefsim's display tests (header only: the core suite links no
// Qt): a QGuiApplication on xcb for the process, and a top-level QWindow to
// be the parent of browser windows. Waits pump Qt's event loop, so close
// requests from CEF (WM_DELETE_WINDOW) reach the window.
#ifndef CEFSIM_TESTS_SUPPORT_TESTWINDOW_H_
#define CEFSIM_TESTS_SUPPORT_TESTWINDOW_H_

#include <QGuiApplication>
#include <QWindow>

#include <memory>

#include <windows.h>

#include "support_RecordingClient.h"

namespace cefsim_test {

inline QGuiApplication* EnsureQtApp() {
  static int argc = 1;
  static char name[] = "cefsim_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = nullptr;
  if (!app) {
    app = new QGuiApplication(argc, argv);
    SetWaitPump([]() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
  }
  return app;
}

// A shown top-level window; its native window is the browsers' parent.
inline std::unique_ptr<QWindow> MakeParentWindow(int width = 320, int height = 240) {
  EnsureQtApp();
  std::unique_ptr<QWindow> window(new QWindow());
  window->resize(width, height);
  window->show();
  return window;
}

inline HWND HwndOf(QWindow* window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window->winId()));
}

// As the library fills it: a child of |window| at its full size.
inline void SetAsChildOf(CefWindowInfo& info, QWindow* window) {
  RECT rect = {0, 0, window->width(), window->height()};
  info.SetAsChild(HwndOf(window), rect);
}

}  // namespace cefsim_test

#endif  // CEFSIM_TESTS_SUPPORT_TESTWINDOW_H_
