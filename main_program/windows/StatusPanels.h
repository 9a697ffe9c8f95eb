#pragma once
// The main window's status bar: a row of sunken panels of fixed widths, each
// with one line of text. The last panel takes what width is left; panels
// that find no room are cut off at the window's edge, so the bar never asks
// its window for a minimum width.
//
// A screen reader reads the bar as a status bar of one text per panel, and
// hears each change of a panel's text while the bar is shown.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace dustrel {

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;

    explicit StatusPanels(std::vector<int> widths, QWidget* parent = nullptr);

    int PanelCount() const { return static_cast<int>(widths_.size()); }
    int PanelWidth(int panel) const { return widths_.at(static_cast<std::size_t>(panel)); }
    QString PanelText(int panel) const { return texts_.value(panel); }
    // Repaints the panel at once when it is shown: the sweep writes its
    // texts while the message loop waits.
    void SetPanelText(int panel, const QString& text);
    // Where the panel stands in the bar, cut off at its right edge or not.
    QRect PanelRect(int panel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> widths_;
    QStringList texts_;
};

} // namespace dustrel
