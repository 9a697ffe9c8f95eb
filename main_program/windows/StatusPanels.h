#pragma once
// The main window's status bar: a row of sunken panels, each with one line
// of text. Every panel has its own width (PanelWidth); where the bar is
// narrower than their sum, the panels before the last give up the room
// their texts do not need, the first one first, so that the last one shows
// its text whole. The last panel takes what width is left. Only where even
// that is not enough are texts cut, with an ellipsis, and the panel's
// tooltip shows the whole text. The bar never asks its window for a
// minimum width.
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

    // Whether the panel's text is cut to fit.
    bool PanelTextCut(int panel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The widths the panels take in the bar as wide as it is now.
    std::vector<int> Layout() const;
    int TextNeed(int panel) const;

    std::vector<int> widths_;
    QStringList texts_;
};

} // namespace dustrel
