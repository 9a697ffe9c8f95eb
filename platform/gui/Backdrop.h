#pragma once
// The gradient backdrop: 256 horizontal bands of equal height from pure blue
// (0, 0, 255) at the top to black at the bottom, each one step of blue darker
// than the one above, redrawn at the current size on every repaint. It is the
// bottom-most child of its parent and always fills the parent's client area.

#include <QColor>
#include <QWidget>

namespace platform {

class Backdrop : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBands = 256;

    explicit Backdrop(QWidget* parent);

    // The colour of band `band`, 0 at the top.
    static QColor BandColor(int band);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes `window` a borderless window that covers its screen, as a maximized
// window without a title bar does; takes effect when it is shown.
void CoverScreen(QWidget* window);

} // namespace platform
