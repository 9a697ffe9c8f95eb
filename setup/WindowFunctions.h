#pragma once
// What the window manager may do with setup's windows. The wizard has a
// title and nothing else: no window menu, no minimize or maximize button,
// no close box. Qt's flags cannot say so to every window manager: without a
// button hint it leaves the Motif functions open, and a window manager that
// honours only those (openbox) then offers minimize, which also hides the
// backdrop the wizard belongs to.

class QWidget;

namespace setup {

// Some window managers (openbox) offer minimize whatever the hints say, and
// minimize a dialog together with the window it belongs to: the wizard
// undoes that at once, so that the backdrop never goes from the screen.

// Tells the X11 window manager that `window` may be moved and nothing else,
// and is decorated with a border and a title only. Does nothing on another
// platform. The window's native window must exist.
void AllowMovingOnly(QWidget* window);

} // namespace setup
