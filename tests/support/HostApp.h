#pragma once

#include <QApplication>

#include <functional>

// The host application of the library's end-to-end tests.
namespace hovtest {

// The process's QApplication (made on the first call, on the calling thread,
// which becomes the GUI thread). The platform comes from QT_QPA_PLATFORM (xcb
// under CTest's display suites).
QApplication* app();
bool appCreated();

// What a host application does before any page can call its slots:
// registers std::wstring and uint32_t under those names.
void registerHostMetaTypes();

// Pumps Qt's event loop until the condition holds or the time runs out;
// returns whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Pumps Qt's event loop for about that long (for "nothing else happens" checks
// after a positive wait, never as the only wait).
void pump(int ms);

// The library's host windows alive now (main and popup, wherever they are in
// the widget tree): each one is a user of the runtime from its construction to
// its destruction.
int hostWindowCount();

// Destroys the remaining top-level widgets, shuts the runtime down when this
// process used it, and destroys the app. Called by hov_test_main's main().
void finish();

// After finish(): true when the library made no call on a browser after its
// close and every object CEF handed out was released; otherwise prints what
// is left and returns false.
bool runtimeLeftClean();

} // namespace hovtest
