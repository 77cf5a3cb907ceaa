// The window calls of user32 over X11. Every call is a few requests on the
// shared connection; replies are awaited by the calling thread only, so any
// number of threads may call at once.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QString>

#include <windows.h>

#include "hovwin32_handles.h"
#include "LastError.h"
#include "WindowOwners.h"
#include "XConnection.h"

using hovwin32::LastError;
using hovwin32::XConnection;
using hovwin32::toHwnd;
using hovwin32::toXWindow;
using hovwin32::WindowOwners;

namespace {

// Up to 4 KiB of a text property.
constexpr uint32_t kPropertyLongs = 1024;

// The connection and the X11 id of `window`, or null with the last error set
// when there is no X server or the handle cannot be an X11 window.
XConnection* connectionFor(HWND window, xcb_window_t* id)
{
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value == 0 || value > UINT32_MAX) {
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    XConnection* x = XConnection::get();
    if (!x) {
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    x->discardEvents();
    *id = static_cast<xcb_window_t>(value);
    return x;
}

xcb_get_geometry_reply_t* geometry(XConnection* x, xcb_window_t id)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(x->connection(), xcb_get_geometry(x->connection(), id), &error);
    std::free(error);
    if (!reply)
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
    return reply;
}

// Text of a property reply: UTF8_STRING as UTF-8, anything else (STRING,
// COMPOUND_TEXT) read as Latin-1, which is exact for STRING.
QString propertyText(const XConnection* x, const xcb_get_property_reply_t* reply, int length)
{
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    if (reply->type == x->utf8String())
        return QString::fromUtf8(data, length);
    return QString::fromLatin1(data, length);
}

bool hasValue(const xcb_get_property_reply_t* reply)
{
    return reply && reply->type != XCB_ATOM_NONE && reply->format == 8;
}

// WM_CLASS holds "instance\0class\0"; the class is what Windows calls the
// window class.
QString windowClass(const XConnection* x, const xcb_get_property_reply_t* reply)
{
    if (!hasValue(reply))
        return QString();
    const int length = xcb_get_property_value_length(reply);
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    const char* end = data + length;
    const char* classStart = std::find(data, end, '\0');
    if (classStart == end)
        return QString();
    ++classStart;
    const char* classEnd = std::find(classStart, end, '\0');
    const QByteArray bytes(classStart, static_cast<int>(classEnd - classStart));
    return reply->type == x->utf8String() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

xcb_get_property_cookie_t requestProperty(XConnection* x, xcb_window_t id, xcb_atom_t property)
{
    return xcb_get_property(x->connection(), 0, id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyLongs);
}

xcb_get_property_reply_t* propertyReply(XConnection* x, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x->connection(), cookie, &error);
    std::free(error);
    return reply;
}

struct Candidate
{
    xcb_window_t id;
    xcb_get_property_cookie_t wmClass;
    xcb_get_property_cookie_t netWmName;
    xcb_get_property_cookie_t wmName;
};

BOOL moveWindowNow(HWND window, int x0, int y0, int width, int height, BOOL repaint)
{
    xcb_window_t id = 0;
    XConnection* x = connectionFor(window, &id);
    if (!x)
        return FALSE;
    xcb_connection_t* c = x->connection();
    // X11 positions are 16-bit signed, sizes 16-bit and at least 1.
    const auto position = [](int v) { return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(v, -32768, 32767))); };
    const auto size = [](int v) { return static_cast<uint32_t>(std::clamp(v, 1, 65535)); };
    const uint32_t values[] = {position(x0), position(y0), size(width), size(height)};
    const xcb_void_cookie_t configured = xcb_configure_window_checked(
        c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    if (repaint) {
        // Exposures make the window's owner paint it again. An input-only
        // window cannot be cleared; that error lands in the discarded queue.
        xcb_clear_area(c, 1, id, 0, 0, 0, 0);
    }
    if (xcb_generic_error_t* error = xcb_request_check(c, configured)) {
        std::free(error);
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

} // namespace

extern "C" {

HWND WINAPI GetParent(HWND window)
{
    xcb_window_t id = 0;
    XConnection* x = connectionFor(window, &id);
    if (!x)
        return nullptr;
    xcb_connection_t* c = x->connection();
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, id);
    const xcb_get_property_cookie_t stateCookie =
        xcb_get_property(c, 0, id, x->wmState(), XCB_GET_PROPERTY_TYPE_ANY, 0, 0);

    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, treeCookie, &error);
    std::free(error);
    xcb_get_property_reply_t* state = propertyReply(x, stateCookie);
    HWND parent = nullptr;
    if (!tree) {
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
    } else if (tree->parent != tree->root && !(state && state->type != XCB_ATOM_NONE)) {
        // A window the window manager manages (WM_STATE) is top-level even
        // when the manager has put it into a frame.
        parent = toHwnd(tree->parent);
    }
    std::free(state);
    std::free(tree);
    return parent;
}

BOOL WINAPI MoveWindow(HWND window, int x0, int y0, int width, int height, BOOL repaint)
{
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value == 0 || value > UINT32_MAX)
        return moveWindowNow(window, x0, y0, width, height, repaint); // fails at once
    // The move happens on the window's thread, as the handling of a sent message.
    const LRESULT moved = WindowOwners::instance().send(
        toXWindow(window), WM_WINDOWPOSCHANGED,
        [=] { return static_cast<LRESULT>(moveWindowNow(window, x0, y0, width, height, repaint)); });
    return moved ? TRUE : FALSE;
}

HWND WINAPI FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName)
{
    // A class given as an atom (MAKEINTATOM): this stand-in registers no
    // window classes, so no window has one.
    if (className && reinterpret_cast<std::uintptr_t>(className) < 0x10000) {
        LastError::set(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    xcb_window_t parentId = 0;
    XConnection* x = nullptr;
    if (parent) {
        x = connectionFor(parent, &parentId);
    } else {
        x = XConnection::get();
        if (x) {
            x->discardEvents();
            parentId = x->root();
        } else {
            LastError::set(ERROR_INVALID_WINDOW_HANDLE);
        }
    }
    if (!x)
        return nullptr;
    xcb_connection_t* c = x->connection();

    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parentId), &error);
    std::free(error);
    if (!tree) {
        LastError::set(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // X11 lists children bottom first; Windows walks them topmost first.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<xcb_window_t> order(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    std::reverse(order.begin(), order.end());
    auto first = order.begin();
    if (childAfter) {
        const auto after = static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(childAfter));
        first = std::find(order.begin(), order.end(), after);
        if (first == order.end()) {
            LastError::set(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        ++first;
    }

    const QString wantedClass = className ? QString::fromWCharArray(className) : QString();
    const QString wantedName = windowName ? QString::fromWCharArray(windowName) : QString();

    // Ask for every candidate's properties at once, then read the replies in
    // order; replies after the match are discarded.
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<size_t>(order.end() - first));
    for (auto it = first; it != order.end(); ++it) {
        Candidate candidate{*it, {}, {}, {}};
        if (className)
            candidate.wmClass = requestProperty(x, *it, XCB_ATOM_WM_CLASS);
        if (windowName) {
            candidate.netWmName = requestProperty(x, *it, x->netWmName());
            candidate.wmName = requestProperty(x, *it, XCB_ATOM_WM_NAME);
        }
        candidates.push_back(candidate);
    }

    HWND found = nullptr;
    for (const Candidate& candidate : candidates) {
        if (found) {
            if (className)
                xcb_discard_reply(c, candidate.wmClass.sequence);
            if (windowName) {
                xcb_discard_reply(c, candidate.netWmName.sequence);
                xcb_discard_reply(c, candidate.wmName.sequence);
            }
            continue;
        }
        bool match = true;
        if (className) {
            xcb_get_property_reply_t* reply = propertyReply(x, candidate.wmClass);
            match = windowClass(x, reply).compare(wantedClass, Qt::CaseInsensitive) == 0 && hasValue(reply);
            std::free(reply);
        }
        if (windowName) {
            xcb_get_property_reply_t* netName = propertyReply(x, candidate.netWmName);
            xcb_get_property_reply_t* name = propertyReply(x, candidate.wmName);
            if (match) {
                const xcb_get_property_reply_t* title = hasValue(netName) ? netName : name;
                const QString text = hasValue(title)
                    ? propertyText(x, title, xcb_get_property_value_length(title))
                    : QString();
                match = text.compare(wantedName, Qt::CaseInsensitive) == 0;
            }
            std::free(netName);
            std::free(name);
        }
        if (match)
            found = toHwnd(candidate.id);
    }
    if (!found)
        LastError::set(ERROR_SUCCESS);
    return found;
}

BOOL WINAPI IsWindow(HWND window)
{
    xcb_window_t id = 0;
    XConnection* x = connectionFor(window, &id);
    if (!x)
        return FALSE;
    xcb_get_geometry_reply_t* reply = geometry(x, id);
    std::free(reply);
    return reply ? TRUE : FALSE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    if (!rect) {
        LastError::set(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    xcb_window_t id = 0;
    XConnection* x = connectionFor(window, &id);
    if (!x)
        return FALSE;
    xcb_get_geometry_reply_t* reply = geometry(x, id);
    if (!reply)
        return FALSE;
    rect->left = 0;
    rect->top = 0;
    rect->right = reply->width;
    rect->bottom = reply->height;
    std::free(reply);
    return TRUE;
}

} // extern "C"
