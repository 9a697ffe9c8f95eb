/*
 * Builds the about box once in its constructor, which places every control at fixed pixels and
 * ends with FormCreate to start the animation. What can change between showings is filled in
 * later: showEvent runs FormShow, which sets the title and name, calls measure_ and passes both
 * results through SetFigure. A failed animation is reported from a timer and does not stop the box
 * from opening.
 */
#include "main_program/windows/about95.h"

#include "main_program/windows/AboutFigures.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FormControls.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace dustrel {

namespace {

using platform::MakeControl;

constexpr int kAnimation = 150;

// A transparent label; without a width it takes the size of its text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text = {})
{
    auto* label = MakeControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setAttribute(Qt::WA_TranslucentBackground);
    if (width == 0) {
        label->adjustSize();
        label->move(left, top);
    }
    return label;
}

// The least width SetFigure gives, equal to the width the constructor gives both figure labels.
constexpr int kFigureWidth = 57;

// The figures' labels have the design's width, which a machine of today's
// memory outgrows ("16777,216 KB"): then they widen to the right, up to the
// edge of the box.
void SetFigure(QLabel* label, const QString& text)
{
    label->setText(text);
    const int room = label->parentWidget()->width() - label->x();
    const int needed = label->fontMetrics().horizontalAdvance(text) + 1;
    // With the box 340 wide and a label at 272, room is 68: a text needing 63 gets 63, one needing
    // 80 gets 68 and is cut off. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    label->resize(std::clamp(needed, kFigureWidth, std::max(kFigureWidth, room)), label->height());
}

} // namespace

MachineFigures MeasureMachineFigures()
{
    return {FormatMemoryFigure(TotalPhysicalMemory()), FreeResourcesPercent()};
}

// An empty measure is replaced here, so FormShow can call measure_ without checking it.
TfrmAbout::TfrmAbout(QWidget* parent, Measure measure)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      measure_(measure ? std::move(measure) : Measure(MeasureMachineFigures))
{
    setObjectName(QStringLiteral("frmAbout"));
    // Set before the labels are made: lblWindows is fitted to its text only once, in MakeLabel.
    setFont(platform::DialogFont());
    setFixedSize(340, 258);

    AnimatedSymbol1 = MakeControl<platform::AnimationControl>(this, "AnimatedSymbol1", 10, 16, 32, 32);
    // Still without text; FormShow fills it and fits its size.
    lblApp = MakeLabel(this, "lblApp", 77, 17, 0, 0);
    lblWindows = MakeLabel(this, "lblWindows", 77, 34, 0, 0, QStringLiteral("Windows 95"));
    bev1 = MakeControl<QFrame>(this, "bev1", 77, 158, 250, 2);
    bev1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    lblPhys = MakeLabel(this, "lblPhys", 77, 169, 187, 13,
                        QCoreApplication::translate("dustrel::TfrmAbout", "Physical Memory Available to Windows:"));
    lblPhysical = MakeLabel(this, "lblPhysical", 272, 169, 57, 13);
    lblSysRes = MakeLabel(this, "lblSysRes", 77, 190, 91, 13,
                          QCoreApplication::translate("dustrel::TfrmAbout", "System Resources:"));
    lblResFree = MakeLabel(this, "lblResFree", 272, 190, 57, 13);
    // A screen reader reads each figure with its caption.
    lblPhys->setBuddy(lblPhysical);
    lblSysRes->setBuddy(lblResFree);

    cmdOK = MakeControl<QPushButton>(this, "cmdOK", 254, 224, 75, 23);
    cmdOK->setText(QCoreApplication::translate("dustrel::TfrmAbout", "OK"));
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the screen's usable area, not on the parent: an area of 1920 by 1040 at 0,0
        // has its centre at 959,519, which puts the box at 789,390.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }

    FormCreate();
}

void TfrmAbout::FormCreate()
{
    try {
        AnimatedSymbol1->Open(kAnimation);
        AnimatedSymbol1->Play();
    } catch (...) {
        // Shown once the box is up; it opens without the animation.
        const std::exception_ptr error = std::current_exception();
        // The copied exception_ptr keeps the exception alive after the catch block ends. With this
        // as context, the message is dropped if the box is destroyed first.
        QTimer::singleShot(0, this, [error] { platform::ShowErrorMessage(platform::ExceptionText(error)); });
    }
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window, and do not measure again.
    if (!event->spontaneous())
        platform::RunGuarded([this] { FormShow(); });
}

void TfrmAbout::FormShow()
{
    const QString title = QCoreApplication::applicationName();
    setWindowTitle(QCoreApplication::translate("dustrel::TfrmAbout", "About %1").arg(title));
    lblApp->setText(title);
    lblApp->adjustSize();

    // If this throws, the title and name are already set and the figures keep their earlier text.
    const MachineFigures figures = measure_();
    SetFigure(lblPhysical, QString::fromStdString(figures.physicalMemory));
    SetFigure(lblResFree,
              figures.freeResources
                  ? QCoreApplication::translate("dustrel::TfrmAbout", "%1% Free").arg(*figures.freeResources)
                  : QString());
    cmdOK->setFocus();
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the box on these keys, so they end here; others, such as
    // Enter for the default button, still reach it.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dustrel
