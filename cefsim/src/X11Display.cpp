/*
 * Keeps one shared xcb connection, a table of the windows created through it, and a thread that
 * turns server events into painting and destruction callbacks. Callers' threads send requests
 * directly, while Expose and DestroyNotify are handled in EventLoop. A destruction can arrive by
 * two paths, WM_DESTROY or DestroyNotify, and both end in Destroyed, where removing the table
 * entry decides which one runs the callback. mutex_ guards the window table, the atom cache and
 * the stop flag; it is not recursive, so it is released before callbacks run and before Atom is
 * called.
 */
#include "X11Display.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hovwin32_handles.h"
#include "hovwin32_threads.h"

namespace cefsim {

namespace {

std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

X11Display*& Instance() {
  static X11Display* instance = nullptr;
  return instance;
}

// Dark text on light backgrounds, light text on dark ones.
uint32_t TextColorFor(uint32_t rgb) {
  // The weights add up to 1000, so the brightness stays within 0 to 255. Pure blue 0x0000FF gives
  // 255 * 114 / 1000 = 29, below 128, and gets white text; white gives 255 and gets black text.
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return (r * 299 + g * 587 + b * 114) / 1000 < 128 ? 0xFFFFFF : 0x000000;
}

}  // namespace

// The lock is held across Connect, so two first callers cannot open two connections. A failure is
// not remembered: the next call tries again.
X11Display* X11Display::Get() {
  std::lock_guard<std::mutex> lock(InstanceMutex());
  if (!Instance()) {
    X11Display* display = new X11Display();
    if (!display->Connect()) {
      delete display;
      return nullptr;
    }
    Instance() = display;
  }
  return Instance();
}

void X11Display::Shutdown() {
  // The pointer is taken out under the lock but deleted outside it, because the destructor joins
  // the event thread, and a callback still running there may call Get. A Get after this opens a
  // new connection.
  X11Display* display = nullptr;
  {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    display = Instance();
    Instance() = nullptr;
  }
  delete display;
}

bool X11Display::Connect() {
  int screen_number = 0;
  connection_ = xcb_connect(nullptr, &screen_number);
  // xcb reports a failed connection through an error state on a non-null object, which still has
  // to be released with xcb_disconnect.
  if (!connection_ || xcb_connection_has_error(connection_)) {
    if (connection_)
      xcb_disconnect(connection_);
    connection_ = nullptr;
    return false;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Walks to the screen that the display name selected; screen 0 needs no step.
  for (int i = 0; it.rem && i < screen_number; ++i)
    xcb_screen_next(&it);
  screen_ = it.data;
  font_ = xcb_generate_id(connection_);
  static const char kFont[] = "fixed";
  xcb_void_cookie_t cookie =
      xcb_open_font_checked(connection_, font_, sizeof(kFont) - 1, kFont);
  // Waits for the server's verdict. Without the font the connection is still usable: font_ becomes
  // 0 and Paint draws no text.
  if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
    free(error);
    font_ = 0;
  }
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Started last, since EventLoop uses connection_ and wake_fd_ from its first round.
  thread_ = std::thread(&X11Display::EventLoop, this);
  return true;
}

X11Display::~X11Display() {
  {
    // The windows' procedures point here.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : windows_)
      hovwin32::forgetWindowOwner(hovwin32::toHwnd(entry.first));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // Ends the poll in EventLoop early. The descriptor is closed and the connection dropped only
  // after the join, because the thread uses both until it returns.
  if (wake_fd_ >= 0) {
    uint64_t one = 1;
    ssize_t written = write(wake_fd_, &one, sizeof(one));
    (void)written;
  }
  if (thread_.joinable())
    thread_.join();
  if (wake_fd_ >= 0)
    close(wake_fd_);
  if (connection_)
    xcb_disconnect(connection_);
}

xcb_atom_t X11Display::Atom(const char* name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = atoms_.find(name);
    if (it != atoms_.end())
      return it->second;
  }
  // The server round trip runs without the lock. Two threads may ask for the same name at once,
  // but they get the same atom, so the second store changes nothing.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(reply);
  std::lock_guard<std::mutex> lock(mutex_);
  atoms_[name] = atom;
  return atom;
}

uint32_t X11Display::CreateBrowserWindow(const WindowParams& params,
                                         DestroyedCallback on_destroyed) {
  const uint32_t window = xcb_generate_id(connection_);
  {
    // Known before it exists, so a destruction right after creation is seen.
    std::lock_guard<std::mutex> lock(mutex_);
    WindowState& state = windows_[window];
    state.title = params.title;
    state.url = params.url;
    state.background_rgb = params.background_rgb;
    state.on_destroyed = std::move(on_destroyed);
  }
  // X windows cannot be empty; the embedder sizes the window afterwards.
  const uint16_t width = static_cast<uint16_t>(params.width > 0 ? params.width : 1);
  const uint16_t height = static_cast<uint16_t>(params.height > 0 ? params.height : 1);
  // Own visual and colormap, so a parent of another depth is no obstacle.
  const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL |
                        XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
  // xcb reads the values in ascending order of the mask bits: background, border, event mask,
  // colormap. A new mask bit needs its value at the matching place. The explicit border pixel
  // matters too, as the default border is copied from the parent and fails when the depths differ.
  const uint32_t values[] = {
      params.background_rgb, 0,
      XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
      screen_->default_colormap};
  xcb_void_cookie_t cookie = xcb_create_window_checked(
      connection_, screen_->root_depth, window, params.parent,
      static_cast<int16_t>(params.x), static_cast<int16_t>(params.y), width, height,
      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, mask, values);
  // On failure the entry is erased and 0 returned; |on_destroyed| is dropped without being run.
  if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
    free(error);
    std::lock_guard<std::mutex> lock(mutex_);
    windows_.erase(window);
    return 0;
  }
  // WM_CLASS holds two null-terminated strings, instance and class. sizeof counts both
  // terminators: 16 + 1 + 16 + 1 = 34 bytes.
  static const char kClass[] = "CefBrowserWindow\0CefBrowserWindow";
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                      XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(kClass),
                      kClass);
  if (params.visible)
    xcb_map_window(connection_, window);
  xcb_flush(connection_);
  // Messages to the window are handled on this thread; destroying the window
  // (or its parent) from another thread waits for this one.
  hovwin32::registerWindowOwner(hovwin32::toHwnd(window),
                                [this](HWND hwnd, UINT message) {
                                  // The server may still report the same destruction to the event
                                  // thread; Destroyed then finds no entry and does nothing.
                                  if (message == WM_DESTROY)
                                    Destroyed(hovwin32::toXWindow(hwnd));
                                });
  SetPageText(window, params.title, params.url);
  return window;
}

void X11Display::SetPageText(uint32_t window, const std::string& title,
                             const std::string& url) {
  {
    // The stored text is updated before the repaint is requested, because Paint draws from the
    // table and not from the window properties.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end())
      return;
    it->second.title = title;
    it->second.url = url;
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                      XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                      Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                      static_cast<uint32_t>(title.size()), title.data());
  // Repaint through an Expose from the server.
  xcb_clear_area(connection_, 1, window, 0, 0, 0, 0);
  xcb_flush(connection_);
}

// Leaves the table entry in place, so the destroyed callback still runs once the destruction is
// reported.
void X11Display::DestroyWindow(uint32_t window) {
  xcb_destroy_window(connection_, window);
  xcb_flush(connection_);
}

// With the entry gone, a later DestroyNotify for this window finds nothing to call.
void X11Display::Forget(uint32_t window) {
  hovwin32::forgetWindowOwner(hovwin32::toHwnd(window));
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.erase(window);
}

void X11Display::Destroyed(uint32_t window) {
  hovwin32::forgetWindowOwner(hovwin32::toHwnd(window));
  DestroyedCallback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end())
      return;
    // Moved out so that it runs after the lock is released; the callback may then call methods
    // that take mutex_ themselves.
    callback = std::move(it->second.on_destroyed);
    windows_.erase(it);
  }
  if (callback)
    callback();
}

// Asks the server, not the table, so it also works for windows made by others. A missing window
// yields an error and thus a null reply.
bool X11Display::WindowExists(uint32_t window) {
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr);
  const bool exists = reply != nullptr;
  free(reply);
  return exists;
}

// Climbs from the parent upwards; |window| itself is never a candidate, so a direct child of the
// root gives 0. If a panel lies in a frame that lists WM_DELETE_WINDOW, and a window manager wraps
// that frame, |highest| ends at the wrapper but the frame is returned.
uint32_t X11Display::TopLevelAncestor(uint32_t window) {
  const xcb_atom_t protocols = Atom("WM_PROTOCOLS");
  const xcb_atom_t delete_window = Atom("WM_DELETE_WINDOW");
  uint32_t highest = 0;
  uint32_t highest_with_protocol = 0;
  uint32_t current = window;
  for (int depth = 0; depth < 64; ++depth) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection_, xcb_query_tree(connection_, current), nullptr);
    if (!tree)
      break;
    const uint32_t parent = tree->parent;
    const uint32_t root = tree->root;
    free(tree);
    if (parent == 0 || parent == root)
      break;
    current = parent;
    highest = current;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, current, protocols, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (property) {
      // The length is in bytes and each atom takes 4, so a property of 8 bytes holds two. An
      // absent property has length 0.
      const int count = xcb_get_property_value_length(property) / 4;
      const xcb_atom_t* atoms =
          static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
      for (int i = 0; i < count; ++i) {
        if (atoms[i] == delete_window)
          highest_with_protocol = current;
      }
      free(property);
    }
  }
  return highest_with_protocol ? highest_with_protocol : highest;
}

bool X11Display::SendDeleteWindow(uint32_t window) {
  if (!window)
    return false;
  xcb_client_message_event_t event;
  memset(&event, 0, sizeof(event));
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom("WM_PROTOCOLS");
  event.data.data32[0] = Atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // An empty event mask delivers the event to the client that created the window. The request is
  // unchecked, so true means that it was sent, not that the window exists or will close.
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection_);
  return true;
}

void X11Display::Paint(uint32_t window) {
  std::string title, url;
  uint32_t background = 0xFFFFFF;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end())
      return;
    title = it->second.title;
    url = it->second.url;
    background = it->second.background_rgb;
  }
  if (!font_)
    return;  // the server fills the background by itself
  const uint32_t gc = xcb_generate_id(connection_);
  const uint32_t values[] = {TextColorFor(background), background, font_};
  xcb_create_gc(connection_, gc, window,
                XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, values);
  const std::string lines[] = {title, url};
  int16_t y = 16;
  for (const std::string& line : lines) {
    // The request carries its length in one byte, so a title of 300 bytes is drawn up to byte 255.
    // An empty line is skipped but still advances |y|, which keeps the URL at 32.
    const uint8_t length = static_cast<uint8_t>(line.size() > 255 ? 255 : line.size());
    if (length)
      xcb_image_text_8(connection_, length, window, gc, 8, y, line.data());
    y = static_cast<int16_t>(y + 16);
  }
  xcb_free_gc(connection_, gc);
  xcb_flush(connection_);
}

void X11Display::HandleEvent(xcb_generic_event_t* event) {
  // The top bit only marks events sent by another client; masking it handles both kinds alike.
  switch (event->response_type & ~0x80) {
    case XCB_EXPOSE: {
      auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
      // Exposes come in series with |count| telling how many follow. Paint redraws all text, so
      // once at the end is enough.
      if (expose->count == 0)
        Paint(expose->window);
      break;
    }
    case XCB_DESTROY_NOTIFY:
      Destroyed(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
      break;
    default:
      break;
  }
}

void X11Display::EventLoop() {
  const int x_fd = xcb_get_file_descriptor(connection_);
  for (;;) {
    // Drains xcb's queue before sleeping, since events already read from the socket would not wake
    // the poll.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      HandleEvent(event);
      free(event);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_)
        return;
    }
    if (xcb_connection_has_error(connection_))
      return;
    // poll skips a negative descriptor, so without an eventfd the 20 ms timeout is what lets the
    // loop notice stopping_.
    pollfd fds[2] = {{x_fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // Other threads' replies may pull events into xcb's queue without waking
    // the poll: look again now and then.
    poll(fds, 2, 20);
  }
}

}  // namespace cefsim
