// Destroying a window sends WM_DESTROY to every registered window at or below
// it, each handled on its owner thread while the destroying thread waits, and
// only then destroys it: what Windows' DestroyWindow does to a window and its
// children. Qt destroys its native windows itself through xcb, so the
// destruction is caught where every X11 client of the process makes it: this
// library defines xcb_destroy_window and xcb_destroy_window_checked, which the
// dynamic linker prefers to libxcb's as long as this library is loaded first
// (it is a dependency of everything that makes windows here); the real calls
// are reached with dlsym(RTLD_NEXT).

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

#include <windows.h>

#include "WindowOwners.h"
#include "XConnection.h"

using hovwin32::WindowOwners;
using hovwin32::XConnection;

namespace {

using DestroyCall = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);

DestroyCall nextDestroyCall(const char* name)
{
    void* next = dlsym(RTLD_NEXT, name);
    if (!next) {
        std::fprintf(stderr, "[hovwin32] %s not found behind hovwin32\n", name);
        std::abort();
    }
    return reinterpret_cast<DestroyCall>(next);
}

// Whether `window` is `ancestor` or below it, as the server sees the tree.
bool isAtOrBelow(XConnection* x, xcb_window_t window, xcb_window_t ancestor)
{
    xcb_window_t current = window;
    for (int depth = 0; depth < 64; ++depth) {
        if (current == ancestor)
            return true;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x->connection(), xcb_query_tree(x->connection(), current), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == XCB_WINDOW_NONE || parent == root)
            return false;
        current = parent;
    }
    return false;
}

void roundTrip(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Sends WM_DESTROY to the registered windows at or below `window`; true when
// there was any.
bool sendDestroy(xcb_connection_t* c, xcb_window_t window)
{
    if (!WindowOwners::rulesEnabled())
        return false;
    const std::vector<std::uint32_t> registered = WindowOwners::instance().registered();
    if (registered.empty())
        return false;
    XConnection* x = XConnection::get();
    if (!x)
        return false;
    // The caller's earlier requests (a reparenting, say) reach the server
    // before the tree is read on this library's own connection.
    roundTrip(c);
    x->discardEvents();
    std::vector<std::uint32_t> below;
    for (std::uint32_t candidate : registered) {
        if (isAtOrBelow(x, candidate, window))
            below.push_back(candidate);
    }
    for (std::uint32_t target : below)
        WindowOwners::instance().send(target, WM_DESTROY, [] { return LRESULT(0); });
    return !below.empty();
}

// The destruction itself; when it took browser windows with it, it is done
// at the server before the call returns, as on Windows.
xcb_void_cookie_t destroy(DestroyCall call, xcb_connection_t* c, xcb_window_t window)
{
    const bool sent = sendDestroy(c, window);
    const xcb_void_cookie_t cookie = call(c, window);
    if (sent)
        roundTrip(c);
    return cookie;
}

} // namespace

namespace hovwin32 {

bool destructionIsIntercepted()
{
    return dlsym(RTLD_DEFAULT, "xcb_destroy_window") == reinterpret_cast<void*>(&::xcb_destroy_window);
}

} // namespace hovwin32

extern "C" {

HOVWIN32_EXPORT xcb_void_cookie_t xcb_destroy_window(xcb_connection_t* c, xcb_window_t window)
{
    static const DestroyCall next = nextDestroyCall("xcb_destroy_window");
    return destroy(next, c, window);
}

HOVWIN32_EXPORT xcb_void_cookie_t xcb_destroy_window_checked(xcb_connection_t* c, xcb_window_t window)
{
    static const DestroyCall next = nextDestroyCall("xcb_destroy_window_checked");
    return destroy(next, c, window);
}

} // extern "C"
