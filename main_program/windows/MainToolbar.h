#pragma once
// The main window's toolbar panel: the flat 25 x 25 buttons at their places,
// the buttons that share a place, the separators, the glyphs and the hints
// (which also name the buttons for a screen reader).

#include <QWidget>

namespace platform {
class FlatButton;
class FlatButtonGroup;
} // namespace platform

namespace dustrel {

// A vertical separator line, drawn at its left edge.
class ToolbarSeparator : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct ToolbarButtons {
    platform::FlatButton* EBSetup = nullptr;
    platform::FlatButton* EBConfirm = nullptr;
    platform::FlatButton* EBNotConfirm = nullptr;
    platform::FlatButton* EBRecycle = nullptr;
    platform::FlatButton* EBNotRecycle = nullptr;
    platform::FlatButton* EBDelete = nullptr;
    platform::FlatButton* EBStart = nullptr;
    platform::FlatButton* EBAdd = nullptr;
    platform::FlatButton* EBLargeIcons = nullptr;
    platform::FlatButton* EBSmallIcons = nullptr;
    platform::FlatButton* EBList = nullptr;
    platform::FlatButton* EBDetails = nullptr;
    platform::FlatButton* EBExit = nullptr;
    // The four view buttons: at most one is down.
    platform::FlatButtonGroup* ViewGroup = nullptr;
};

inline constexpr int kToolbarHeight = 30;

// Makes the buttons on `panel` (30 pixels high, full width) in their
// initial state: view mode, both options on, no view button down.
ToolbarButtons BuildToolbar(QWidget* panel);

} // namespace dustrel
