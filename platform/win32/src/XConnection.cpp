#include "XConnection.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace hovwin32 {

namespace {

std::mutex connectionMutex;    // guards `current` and the opening of a connection
XConnection* current = nullptr; // never freed, see the header

} // namespace

XConnection* XConnection::get()
{
    std::lock_guard<std::mutex> lock(connectionMutex);
    if (current && !xcb_connection_has_error(current->m_connection))
        return current;

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // A broken connection stays allocated: another thread may still be
    // waiting on it, and it fails every request from now on.
    current = new XConnection(connection, screens.data->root);
    return current;
}

XConnection::XConnection(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
    m_netWmName = intern("_NET_WM_NAME");
    m_utf8String = intern("UTF8_STRING");
    m_wmState = intern("WM_STATE");
}

xcb_atom_t XConnection::intern(const char* name) const
{
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void XConnection::discardEvents() const
{
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection))
        std::free(event);
}

} // namespace hovwin32
