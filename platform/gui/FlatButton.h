#pragma once
// Flat icon buttons: QToolButtons that are drawn raised while the mouse is
// over them and sunken while down, show their glyph grey while the mouse is
// elsewhere and in colour while it is over them, and take no keyboard focus
// (flat buttons stand in no tab order). A checkable one is a toggle button.
//
// FlatButtonGroup makes a radio group of its buttons in which at most one is
// down: pressing one raises the others, and clicking the button that is down
// raises it, leaving none down.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QToolButton>

class QAbstractButton;

namespace platform {

// The three grey shadings of a glyph at rest.
enum class GlyphShading {
    Darkest,
    Middle,
    Lightest,
};

class FlatButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatButton(QWidget* parent = nullptr);
    FlatButton(const QIcon& glyph, GlyphShading shading, QWidget* parent = nullptr);

    void setGlyph(const QIcon& glyph);
    QIcon glyph() const { return glyph_; }
    GlyphShading shading() const { return shading_; }
    // Whether the glyph is shown in colour now (the mouse is over the button,
    // and the button is enabled: a disabled one never keeps its hover look).
    bool showsColour() const { return hovered_ && isEnabled(); }

    // `image` in grey tones of `shading`, its transparency kept. On a dark
    // background the tones move to the light end of the scale, so that the
    // darkest shading still stands out most from its background.
    // With a valid `background`, the tones move further from it until the
    // glyph stands out from it by kControlContrast at least.
    static QImage GreyImage(const QImage& image, GlyphShading shading, bool onDark = false,
                            const QColor& background = QColor());
    // How far the glyph's most distinct pixel stands out from `background`.
    static double GlyphContrast(const QImage& image, const QColor& background);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowGlyph();

    QIcon glyph_;
    QIcon grey_;
    GlyphShading shading_ = GlyphShading::Middle;
    bool hovered_ = false;
};

class FlatButtonGroup : public QObject {
    Q_OBJECT
public:
    explicit FlatButtonGroup(QObject* parent = nullptr);

    // Makes `button` checkable and a member of the group.
    void addButton(QAbstractButton* button);
    QList<QAbstractButton*> buttons() const;
    // The button that is down, or null.
    QAbstractButton* checkedButton() const;

private:
    void Toggled(QAbstractButton* button, bool checked);

    QList<QAbstractButton*> buttons_;
};

} // namespace platform
