// Asks an X window to close, as a window manager's close button does: sends
// it WM_DELETE_WINDOW. Without a window manager nothing else closes a window
// politely (xdotool windowclose destroys it under its owner's feet).
//
//     e2e_close_window <window id>     (decimal or 0x hex; display from DISPLAY)

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

// Whether the window lists `protocol` in its WM_PROTOCOLS.
bool takesProtocol(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t protocol)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return false;
    bool found = false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        found = found || atoms[i] == protocol;
    std::free(reply);
    return found;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_close_window <window id>\n");
        return 2;
    }
    char *end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "e2e_close_window: not a window id: %s\n", argv[1]);
        return 2;
    }
    const auto window = xcb_window_t(id);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "e2e_close_window: cannot open the display\n");
        return 1;
    }
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    if (!takesProtocol(connection, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "e2e_close_window: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
        xcb_disconnect(connection);
        return 1;
    }

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the event to the window's owner. Waiting
    // for the server's answer makes sure it has sent the event before this
    // connection goes; a request still unread at the hang-up may be lost.
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char *>(&event)));
    const bool failed = error != nullptr || xcb_connection_has_error(connection);
    if (failed)
        std::fprintf(stderr, "e2e_close_window: the display refused the message (error %d)\n",
                     error ? int(error->error_code) : -1);
    std::free(error);
    xcb_disconnect(connection);
    return failed ? 1 : 0;
}
