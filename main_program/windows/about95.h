#pragma once
// The about box TfrmAbout: the application's name and two figures of the
// machine, measured afresh each time the box is shown. It changes nothing.
// The main window's About1Click makes one for each opening, shows it
// modally and destroys it.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace platform {
class AnimationControl;
}

namespace dustrel {

// The two figures as the box shows them.
struct MachineFigures {
    std::string physicalMemory;       // lblPhysical, "65,536 KB"
    std::optional<int> freeResources; // lblResFree's percentage; nothing leaves it empty
};

// Measures the running machine.
MachineFigures MeasureMachineFigures();

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    using Measure = std::function<MachineFigures()>;

    // `measure` stands in for the machine in tests; empty: the real one.
    explicit TfrmAbout(QWidget* parent = nullptr, Measure measure = {});

    platform::AnimationControl* AnimatedSymbol1 = nullptr;
    QLabel* lblApp = nullptr;
    QLabel* lblWindows = nullptr;
    QFrame* bev1 = nullptr;
    QLabel* lblPhys = nullptr;
    QLabel* lblPhysical = nullptr;
    QLabel* lblSysRes = nullptr;
    QLabel* lblResFree = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape does not close the box: no button of it is a cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    Measure measure_;
};

} // namespace dustrel
