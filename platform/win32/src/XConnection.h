#pragma once
// The process-wide connection to the X server that the window calls share.
// xcb is thread-safe, so one connection serves every thread; it is opened on
// first use from $DISPLAY and opened again when it broke (e.g. the server went
// away). A connection is never closed: threads may still be inside a call on
// it when the process ends.

#include <xcb/xcb.h>

namespace hovwin32 {

class XConnection
{
public:
    // The connection, or null when no X server can be reached.
    static XConnection* get();

    xcb_connection_t* connection() const { return m_connection; }
    // The root window of the default screen (the desktop).
    xcb_window_t root() const { return m_root; }
    xcb_atom_t netWmName() const { return m_netWmName; }
    xcb_atom_t utf8String() const { return m_utf8String; }
    xcb_atom_t wmState() const { return m_wmState; }

    // Drops what reached this connection's event queue (errors of unchecked
    // requests, events sent to every client), which nobody reads.
    void discardEvents() const;

private:
    XConnection(xcb_connection_t* connection, xcb_window_t root);
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_atom_t intern(const char* name) const;

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
};

} // namespace hovwin32
