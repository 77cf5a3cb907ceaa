// cefsim's own X11 connection for browser windows: creates the windows
// ("CefBrowserWindow"), paints them (background colour, title, URL), and
// reports their destruction from an event thread of its own.
#ifndef CEFSIM_SRC_X11DISPLAY_H_
#define CEFSIM_SRC_X11DISPLAY_H_

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <xcb/xcb.h>

namespace cefsim {

class X11Display {
 public:
  // Called once when the window is destroyed (by anyone, directly or with an
  // ancestor): on the thread that created the window, inside the destroying
  // call, when the destruction sent it WM_DESTROY (hovwin32_threads.h); else on
  // the event thread once the server reports it.
  using DestroyedCallback = std::function<void()>;

  struct WindowParams {
    uint32_t parent = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    uint32_t background_rgb = 0xFFFFFF;
    std::string title;
    std::string url;
  };

  // The process-wide instance; connects lazily. Null when no X display can be
  // opened.
  static X11Display* Get();
  // Closes the connection and stops the event thread (runtime shutdown).
  static void Shutdown();

  // Any thread; the window belongs to the calling thread. 0 when the window
  // could not be made (no parent any more...).
  uint32_t CreateBrowserWindow(const WindowParams& params,
                               DestroyedCallback on_destroyed);
  void SetPageText(uint32_t window, const std::string& title,
                   const std::string& url);
  void DestroyWindow(uint32_t window);
  // Forgets a window without destroying it (no callback afterwards).
  void Forget(uint32_t window);
  // The top-level window that contains |window| (the highest ancestor below
  // the root that speaks WM_PROTOCOLS, else the highest ancestor); 0 if none.
  uint32_t TopLevelAncestor(uint32_t window);
  // Asks |window| to close as a window manager would: WM_PROTOCOLS
  // ClientMessage carrying WM_DELETE_WINDOW.
  bool SendDeleteWindow(uint32_t window);
  bool WindowExists(uint32_t window);

 private:
  struct WindowState {
    std::string title;
    std::string url;
    uint32_t background_rgb = 0xFFFFFF;
    DestroyedCallback on_destroyed;
  };

  X11Display() = default;
  ~X11Display();
  bool Connect();
  void EventLoop();
  void HandleEvent(xcb_generic_event_t* event);
  void Paint(uint32_t window);
  // Runs the window's destroyed callback unless it already ran.
  void Destroyed(uint32_t window);
  xcb_atom_t Atom(const char* name);

  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  uint32_t font_ = 0;
  int wake_fd_ = -1;
  std::thread thread_;
  bool stopping_ = false;  // guarded by mutex_

  std::mutex mutex_;
  std::map<uint32_t, WindowState> windows_;
  std::map<std::string, xcb_atom_t> atoms_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_X11DISPLAY_H_
