#pragma once
// Which thread owns a window, and how a call that sends a message to a window
// of another thread waits for that thread, as on Windows.
//
// A window belongs to the thread that registered it (the browser runtime
// registers the windows it creates, on the thread that creates them); every
// other window (the application's own, made by Qt) belongs to the GUI thread,
// the process's main thread. A sending call (MoveWindow; the destruction of a
// window or of one of its ancestors, which sends WM_DESTROY) made on a thread
// that does not own the window queues the message for the owner and blocks
// until the owner has handled it. A window that no longer exists at the X
// server belongs to nobody: a call for it fails at once (FALSE,
// ERROR_INVALID_WINDOW_HANDLE) and waits for no thread. A thread handles the
// messages sent to it only when it asks for them: when it waits for work
// (handleSentMessages, called by the browser runtime's task loop between tasks
// and while idle; for the GUI thread, Qt's event loop when it processes posted
// events) and while it is blocked in a sending call of its own. A thread that runs anything else, or
// waits on a mutex or a condition variable, handles nothing: two threads that
// wait for each other that way deadlock, as they would on Windows.
//
// The rules are on by default; HOVWIN32_THREAD_RULES=0 in the environment (or
// setThreadRulesEnabled(false)) turns them off: every call is then handled on
// the calling thread at once, and destroying a window sends nothing.

#include <functional>

#include <windows.h>

namespace hovwin32 {

// Called on the owner thread for every message sent to the window (after the
// call's own work, e.g. the move, has been done there), with no lock of
// hovwin32 held.
using WindowProcedure = std::function<void(HWND window, UINT message)>;

// The calling thread owns `window` from now on; `procedure` (may be empty)
// handles the messages sent to it. Registering again replaces the entry.
HOVWIN32_EXPORT void registerWindowOwner(HWND window, WindowProcedure procedure);
// The window belongs to the GUI thread again and has no procedure (call it
// when the window is destroyed or handed over).
HOVWIN32_EXPORT void forgetWindowOwner(HWND window);
// Whether the calling thread owns `window` (unregistered windows: whether this
// is the GUI thread).
HOVWIN32_EXPORT bool isWindowOwnedByCurrentThread(HWND window);

// Handles the messages sent to the calling thread's windows that are queued;
// with waitMs > 0, first waits up to that long for one to arrive. Returns how
// many it handled.
HOVWIN32_EXPORT int handleSentMessages(int waitMs = 0);
// Called (from any thread, under hovwin32's lock: it must only post) when a
// message is queued for the calling thread; it must make this thread call
// handleSentMessages() soon. The browser runtime's threads install one; the
// GUI thread has Qt's event loop by default. An empty function removes it.
// A thread that ends handles what is still queued and owns no windows any more.
HOVWIN32_EXPORT void setSentMessageWaker(std::function<void()> waker);

// ---- Controls for tests -----------------------------------------------------

HOVWIN32_EXPORT bool threadRulesEnabled();
HOVWIN32_EXPORT void setThreadRulesEnabled(bool enabled);
// Threads blocked in a sending call right now.
HOVWIN32_EXPORT int blockedSendCount();
// Ends every sending call that is blocked now: it returns FALSE with
// ERROR_TIMEOUT (as SendMessageTimeout does); the owner still handles the
// message later. The way out of a demonstrated deadlock.
HOVWIN32_EXPORT void abandonBlockedSends();
// Sees every sent message once it has been handled, on the handling thread
// (after the window's procedure). An empty function removes it.
HOVWIN32_EXPORT void setSentMessageObserver(WindowProcedure observer);

} // namespace hovwin32
