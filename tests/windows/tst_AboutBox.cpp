// The about box shown offscreen: its title and parts, the figures of the
// running machine, a fresh measurement at every opening, and the ways it
// closes and does not.

#include "main_program/windows/about95.h"

#include "main_program/windows/AboutFigures.h"
#include "platform/gui/AnimationControl.h"

#include "tests/support/FormParts.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

using dustrel::MachineFigures;
using dustrel::TfrmAbout;

namespace {

using testsupport::Part;
using testsupport::Text;

// Runs `act` once the box is the active modal window; gives exec's result.
// A box that does not close ends the test as a failure.
int Open(TfrmAbout& box, std::function<void(TfrmAbout*)> act)
{
    // The wait is set up before exec, which does not return until the box closes; act therefore
    // runs from inside exec's event loop and has to close the box itself.
    const testsupport::ScopedModalWait wait(testsupport::WhenModalOpens<TfrmAbout>(std::move(act)));
    // The box is also the timer's context, so the timer is dropped if the box is destroyed first.
    // The result -1 is neither Accepted nor Rejected, so a test that compares the result fails
    // instead of hanging.
    QTimer::singleShot(30000, &box, [&box] {
        qWarning("the about box did not close");
        box.done(-1);
    });
    return box.exec();
}

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around each test function and each data
// row, so every run has a home of its own.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Dustrel")); }
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void titleAndParts();
    void figuresOfThisMachine();
    void figuresMeasuredAtEveryOpening();
    void noResourcesFigureLeavesTheLabelEmpty();
    void okAndEnterClose_data();
    void okAndEnterClose();
    void escapeDoesNotClose();

private:
    // The test object lives through all tests; the optional lets the home be made and removed in
    // between.
    std::optional<testsupport::TestHome> home_;
};

void AboutBoxTest::titleAndParts()
{
    TfrmAbout box(nullptr, [] { return MachineFigures{"65,536 KB", 87}; });
    // The values are carried out of the lambda and compared afterwards. A failing QCOMPARE returns
    // only from the function it stands in, so inside the lambda it would leave the box open until
    // the time limit.
    QString title;
    QString focused;
    Open(box, [&](TfrmAbout* shown) {
        title = shown->windowTitle();
        // The box is the modal widget before the focus reaches it; on a busy
        // machine the first poll can fall between the two.
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000))
            qWarning("no widget has the focus");
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::mouseClick(Part<QPushButton>(shown, "cmdOK"), Qt::LeftButton);
    });
    QCOMPARE(title, QStringLiteral("About Dustrel"));
    QCOMPARE(focused, QStringLiteral("cmdOK"));
    // Closing only hides the box, so its labels can still be read here.
    QCOMPARE(Text(&box, "lblApp"), QStringLiteral("Dustrel"));
    QCOMPARE(Text(&box, "lblWindows"), QStringLiteral("Windows 95"));
    QCOMPARE(Text(&box, "lblPhys"), QStringLiteral("Physical Memory Available to Windows:"));
    QCOMPARE(Text(&box, "lblSysRes"), QStringLiteral("System Resources:"));
    QCOMPARE(Text(&box, "lblPhysical"), QStringLiteral("65,536 KB"));
    // The measured figure is the bare 87; the box adds the sign and the word.
    QCOMPARE(Text(&box, "lblResFree"), QStringLiteral("87% Free"));

    QCOMPARE(box.size(), QSize(340, 258));
    // Equal limits mean that the box cannot be resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

    struct Place {
        const char* name;
        QRect rect;
    };
    // Each place is left, top, width and height within the box.
    const Place places[] = {
        {"AnimatedSymbol1", {10, 16, 32, 32}}, {"bev1", {77, 158, 250, 2}},      {"lblPhys", {77, 169, 187, 13}},
        {"lblPhysical", {272, 169, 57, 13}},   {"lblSysRes", {77, 190, 91, 13}}, {"lblResFree", {272, 190, 57, 13}},
        {"cmdOK", {254, 224, 75, 23}},
    };
    for (const Place& place : places)
        QCOMPARE(Part<QWidget>(&box, place.name)->geometry(), place.rect);
    QCOMPARE(Part<QLabel>(&box, "lblApp")->pos(), QPoint(77, 17));
    QCOMPARE(Part<QLabel>(&box, "lblWindows")->pos(), QPoint(77, 34));
    QCOMPARE(Part<QFrame>(&box, "bev1")->frameShape(), QFrame::HLine);
    auto* ok = Part<QPushButton>(&box, "cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());

    auto* animation = Part<platform::AnimationControl>(&box, "AnimatedSymbol1");
    QCOMPARE(animation->ResourceNumber(), 150);
    // The box has been closed by now, and the animation still counts as playing.
    QVERIFY(animation->IsPlaying());
}

void AboutBoxTest::figuresOfThisMachine()
{
    // Without a function of its own, the box measures the real machine.
    TfrmAbout box;
    QString physical, free;
    Open(box, [&](TfrmAbout* shown) {
        physical = Text(shown, "lblPhysical");
        free = Text(shown, "lblResFree");
        shown->accept();
    });
    QCOMPARE(physical, QString::fromStdString(dustrel::FormatMemoryFigure(dustrel::TotalPhysicalMemory())));
    // Only the last three digits are set apart by a comma, so larger figures look like 16777,216
    // KB.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]*,[0-9]{3} KB$")).match(physical).hasMatch(),
             qPrintable(physical));
    const QRegularExpressionMatch percent = QRegularExpression(QStringLiteral("^([0-9]+)% Free$")).match(free);
    QVERIFY2(percent.hasMatch(), qPrintable(free));
    // The free share can change from one moment to the next, so only its range is checked.
    QVERIFY(percent.captured(1).toInt() <= 100);
}

void AboutBoxTest::figuresMeasuredAtEveryOpening()
{
    int measured = 0;
    // The first call gives one set of figures and every later call another, so a figure kept from
    // the first opening would be noticed.
    const auto measure = [&measured] {
        ++measured;
        return measured == 1 ? MachineFigures{"32,768 KB", 40} : MachineFigures{"8,192 KB", 75};
    };
    QStringList seen;
    for (int opening = 0; opening < 2; ++opening) {
        TfrmAbout box(nullptr, measure);
        Open(box, [&](TfrmAbout* shown) {
            seen << Text(shown, "lblPhysical") + QStringLiteral(" / ") + Text(shown, "lblResFree");
            shown->accept();
        });
    }
    // The same box shown again measures again too.
    TfrmAbout box(nullptr, measure);
    // The two boxes above took calls 1 and 2; the two showings here are calls 3 and 4. The total
    // of 4 also means that making a box measures nothing.
    box.show();
    box.hide();
    box.show();
    seen << Text(&box, "lblPhysical") + QStringLiteral(" / ") + Text(&box, "lblResFree");
    QCOMPARE(seen, (QStringList{QStringLiteral("32,768 KB / 40% Free"), QStringLiteral("8,192 KB / 75% Free"),
                                QStringLiteral("8,192 KB / 75% Free")}));
    QCOMPARE(measured, 4);
}

void AboutBoxTest::noResourcesFigureLeavesTheLabelEmpty()
{
    // The missing share must give an empty label, not a 0 or a bare percent sign.
    TfrmAbout box(nullptr, [] { return MachineFigures{"16777,216 KB", std::nullopt}; });
    box.show();
    auto* physical = Part<QLabel>(&box, "lblPhysical");
    QCOMPARE(physical->text(), QStringLiteral("16777,216 KB"));
    QCOMPARE(Text(&box, "lblResFree"), QString());
    // A figure longer than the design's label still shows whole, inside the box.
    QCOMPARE(physical->pos(), QPoint(272, 169));
    // The label starts at 272 in a box 340 wide, which leaves 68 pixels. It must be as wide as its
    // text needs, or take all 68 if the font needs more.
    QVERIFY(physical->width() >= std::min(physical->fontMetrics().horizontalAdvance(physical->text()), 340 - 272));
    QVERIFY(physical->geometry().right() < box.width());
}

void AboutBoxTest::okAndEnterClose_data()
{
    // The test below runs once for each row, with the number choosing the way of closing.
    QTest::addColumn<int>("how");
    QTest::newRow("click") << 0;
    QTest::newRow("enter") << 1;
    QTest::newRow("close_box") << 2;
}

void AboutBoxTest::okAndEnterClose()
{
    QFETCH(int, how);
    TfrmAbout box;
    const int result = Open(box, [how](TfrmAbout* shown) {
        if (how == 0)
            QTest::mouseClick(Part<QPushButton>(shown, "cmdOK"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(shown, Qt::Key_Return);
        else
            shown->close();
    });
    // Closing by the window's close box counts as Rejected, the other two ways as Accepted.
    QCOMPARE(result, how == 2 ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void AboutBoxTest::escapeDoesNotClose()
{
    TfrmAbout box;
    bool openAfterEscape = false;
    const int result = Open(box, [&](TfrmAbout* shown) {
        // Escape is sent to the box itself and then to its button, since a key the button does not
        // use is passed on to the box.
        QTest::keyClick(shown, Qt::Key_Escape);
        QTest::keyClick(Part<QPushButton>(shown, "cmdOK"), Qt::Key_Escape);
        // This is noted before the click, which closes the box in any case. Had Escape closed it,
        // the result would not be Accepted either.
        openAfterEscape = shown->isVisible();
        QTest::mouseClick(Part<QPushButton>(shown, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(result, int(QDialog::Accepted));
}

// The class with Q_OBJECT is defined in this source and not in a header, so its generated code has
// to be included below.
QTEST_MAIN(AboutBoxTest)
#include "tst_AboutBox.moc"
