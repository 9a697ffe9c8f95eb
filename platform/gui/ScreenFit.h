#pragma once
// Windows fitted to the screen they open on: a size given in one scale (a
// stored size, a window's own size) may not fit a screen shown at another,
// and a window larger than its screen hides its caption, its close box or
// half its contents. Where the wanted bounds fit, they are kept as they are.

#include <QRect>

class QScreen;
class QWidget;

namespace platform {

// `wanted` (a window's outer bounds) made to fit `available`: each side no
// larger than the available one, then moved inside it, the top-left corner
// last, so that the caption shows.
QRect FittedBounds(QRect wanted, QRect available);

// The screen the window opens on: the one under the middle of its bounds,
// else the primary screen.
QScreen* ScreenOf(const QWidget& window);

// Fits the window (outer bounds, the frame's margins where they are known)
// to the available area of its screen. With `centre`, a window whose size
// had to change is centred on the screen.
void FitToScreen(QWidget& window, bool centre = false);

// FitToScreen now, and once more when the window first shows on the screen,
// framed: the frame's margins are known only then.
void FitToScreenAtFirstShow(QWidget& window, bool centre = false);

} // namespace platform
