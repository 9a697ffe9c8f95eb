/*
 * Writes the Motif hints property over Qt's own xcb connection, once the platform, the native
 * window and the property's atom have been checked in turn, and returns without a change when one
 * is lacking.
 */
#include "setup/WindowFunctions.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace setup {

namespace {

// The Motif window manager hints (_MOTIF_WM_HINTS), five 32-bit fields.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;

// Waits for the server's reply, which the caller of xcb has to free. The 0 lets the server create
// a name it does not know yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

void AllowMovingOnly(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->windowHandle())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    // Flags, functions, decorations, input mode, status: 1 | 2 = 3 marks the next two fields as
    // set, 4 allows moving, 2 | 8 = 10 asks for border and title.
    const std::uint32_t value[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove,
                                    kDecorationBorder | kDecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints, hints,
                        32, 5, value);
    // xcb only queues the request; this sends it now.
    xcb_flush(connection);
}

} // namespace setup
