#include "platform/native_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>

#if VD_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The CARD32 values of a property, when it holds exactly `count` of them.
template <size_t count>
bool readCards(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               std::array<uint32_t, count> &values)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != int(count * 4))
        return false;
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), count * 4);
    return true;
}

// WM_SIZE_HINTS: 18 values, the first the flags; PResizeInc is bit 6.
constexpr size_t sizeHintsLength = 18;
constexpr uint32_t resizeIncrement = 1u << 6;

}  // namespace

bool ResizeFramedWindowExactly(QWidget *window, QSize outer)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || window->windowHandle() == nullptr)
        return false;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());

    std::array<uint32_t, 4> frame{};  // left, right, top, bottom
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || !readCards(connection, id, extents, XCB_ATOM_CARDINAL, frame))
        return false;
    if (frame[0] + frame[1] + frame[2] + frame[3] == 0)
        return false;

    std::array<uint32_t, sizeHintsLength> hints{};
    if (readCards(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, hints)
        && (hints[0] & resizeIncrement)) {
        hints[0] &= ~resizeIncrement;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                            32, uint32_t(sizeHintsLength), hints.data());
    }

    const double scale = window->devicePixelRatioF();
    const auto width = int(std::lround(outer.width() * scale)) - int(frame[0] + frame[1]);
    const auto height = int(std::lround(outer.height() * scale)) - int(frame[2] + frame[3]);
    if (width <= 0 || height <= 0)
        return false;
    const uint32_t size[] = {uint32_t(width), uint32_t(height)};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
    return true;
}

#else

bool ResizeFramedWindowExactly(QWidget *, QSize)
{
    return false;
}

#endif
