#pragma once
// The gradient caption strip drawn at the top of a window: 32 bands from
// black at the left to the caption colour at the right (navy while its
// window is active, a dark grey while it is not; the same on every palette),
// and three texts in a row, centred: the maker's name (bold italic), the
// application name (bold) and the window's caption (normal). When the strip
// is too narrow for all three, the maker's name is left out first, then the
// application name; a caption that still does not fit is elided.
//
// The strip imposes no minimum width on its window.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {

class GradientCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBands = 32;

    explicit GradientCaption(QWidget* parent = nullptr);

    void setMakerName(const QString& text);
    QString makerName() const { return maker_; }
    void setApplicationName(const QString& text);
    QString applicationName() const { return application_; }
    void setCaption(const QString& text);
    QString caption() const { return caption_; }

    // The texts shown at the current width, left to right (the caption
    // possibly elided).
    QStringList visibleTexts() const;
    // The colour of the rightmost band, and of the texts, for the window's
    // state now.
    QColor captionColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Piece {
        QString text;
        QFont font;
        int width;
    };
    QFont MakerFont() const;
    QFont ApplicationFont() const;
    QList<Piece> Layout() const;

    QString maker_ = QStringLiteral("Vorlane");
    QString application_ = QStringLiteral("Dustrel -");
    QString caption_;
};

} // namespace platform
