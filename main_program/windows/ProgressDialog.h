#pragma once
// The progress dialog TForm3 of the sweep run: what is being searched, the
// entry under examination, and the Stop button. It lives for the whole run
// of the program and is hidden between sweeps; the run shows and hides it
// through SweepProgress.
//
// The stop command is the signal stopCommand(): the main window connects it
// (through the error display) to its session's Stop().
//
//   auto* form3 = new TForm3(mainWindow);
//   SweepSession session(report, form3, WindowSweepServices(), &resultStore);
//   QObject::connect(form3, &TForm3::stopCommand, mainWindow,
//                    platform::Guarded([&session] { session.Stop(); }));

#include "main_program/engine/SweepRun.h"
#include "main_program/engine/UiHooks.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <string>
#include <string_view>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace platform {
class AnimationControl;
}

namespace dustrel {

// The label Status as the scanner's CurrInfoLabel. The scanner hands it
// every entry it examines; it keeps the entry's bytes at once and paints the
// newest of them from a timer, a repaint per entry costing far more than the
// walk spends on one.
class EntryStatusLabel : public QObject, public InfoLabel {
    Q_OBJECT
public:
    static constexpr int kPaintInterval = 40; // milliseconds: 25 times a second

    explicit EntryStatusLabel(QLabel* label, QObject* parent = nullptr);

    void ShowEntry(std::string_view folder, std::string_view name) override;
    // Replaces the entry taken last with this text (UTF-8), set at once.
    void SetText(std::string_view text);
    // The text the label stands for now, painted or not.
    QString CurrentText() const;
    // Sets the label's text to the entry taken last, if it is not shown yet.
    void Flush();

    // Painting runs only while the dialog shows.
    void StartPainting() { timer_.start(); }
    void StopPainting() { timer_.stop(); }

private:
    void Paint();

    QLabel* label_;
    QTimer timer_;
    std::string folder_;
    std::string name_;
    bool pending_ = false;
};

// The animation the dialog plays.
inline constexpr int kProgressAnimation = 151;

class TForm3 : public QDialog, public SweepProgress {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Handlers.
    void FormShow();
    void Button1Click();
    // Escape (character 27) gives the stop command; other keys do nothing.
    void FormKeyPress(QChar key);

    // SweepProgress.
    void ShowProgress() override;
    void HideProgress() override;
    void SetActivity(std::string_view text) override;
    void SetStatus(std::string_view text) override;
    void RepaintProgress() override;
    InfoLabel* EntryLabel() override { return &entry_; }

    QString StatusText() const { return entry_.CurrentText(); }
    // The activity Label3 stands for now, painted or not.
    QString ActivityText() const;

    // The dialog paints at most once in this time: a frame of a 60 Hz screen.
    static constexpr int kFrameInterval = 16; // milliseconds

signals:
    void stopCommand();

protected:
    // Key preview: the dialog sees key presses before its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The close box gives the stop command, as Stop does; the run hides
    // the dialog when it has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    // Activates the window that had the keyboard before the dialog showed
    // (or the dialog's owner), with its focus.
    void GiveBackKeyboard();
    // That window, when it can take the keyboard; null otherwise.
    QWidget* KeyboardReturn() const;
    void ActivateIfMapped();
    // Sets Label3 to the activity taken last, if it does not show it yet.
    void ShowActivity();
    // The texts taken since the last frame, painted now.
    void PaintFrame();

    platform::AnimationControl* AnimatedSymbol1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* Status;
    QPushButton* Button1;
    EntryStatusLabel entry_;
    // The activity is taken at once and shown with the next frame: a run of
    // many quick rules sets it far more often than a screen can show it,
    // and each text costs a layout and a paint.
    std::string activity_;
    bool activityPending_ = false;
    QElapsedTimer lastFrame_;
    QTimer frameTimer_;
    // The window that had the keyboard when the run showed the dialog, and
    // its focus: both get it back when the dialog hides.
    QPointer<QWidget> returnWindow_;
    QPointer<QWidget> returnFocus_;
    // The run has shown the dialog and its activation waits for the mapping.
    bool activateWhenMapped_ = false;
};

} // namespace dustrel
