// The progress dialog TForm3, offscreen: its layout, its stop command, the
// Status label that takes each entry at once and paints from a timer, and a
// sweep through it with the real message-loop pump.

#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/SweepPump.h"

#include "platform/gui/AnimationControl.h"
#include "platform/gui/DialogFont.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using dustrel::TForm3;
using namespace Qt::StringLiterals;

namespace {

// The main window's part of the run, as plain records.
class PlainWindow : public dustrel::SweepWindow {
public:
    // The run gets its own copy of the rules, so a test must fill them before it starts the sweep.
    std::vector<dustrel::SweepRule> RuleRows() const override { return rules; }
    void ClearResults() override { rows.clear(); }
    // New rows go behind those already held, so the rows stay in the order in which the run handed
    // them over.
    void AppendResults(std::vector<dustrel::FoundFileRow> more) override
    {
        rows.insert(rows.end(), more.begin(), more.end());
    }
    // The panel must be 0 or 1, since it indexes the array of two texts directly.
    std::string StatusPanelText(int panel) const override { return panels[panel]; }
    void SetStatusPanelText(int panel, std::string_view text) override { panels[panel] = std::string(text); }
    void SetStartEnabled(bool enabled) override { startEnabled = enabled; }

    std::vector<dustrel::SweepRule> rules;
    std::vector<dustrel::FoundFileRow> rows;
    // Panel 1 is the one the sweep tests read: it starts as "Ready" and must hold the outcome once
    // the run has ended.
    std::string panels[2] = {"", "Ready"};
    bool startEnabled = true;
};

// The text a label has each time it paints.
class PaintedTexts : public QObject {
public:
    // Qt drops an event filter when either object is destroyed, so this recorder can be a local
    // that goes before the label it watches.
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    // A filter sees the event before the label does, so the text recorded is the one about to be
    // painted, not one set afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Paint)
            texts << label_->text();
        // Returning true would swallow the event, and the label would never be painted.
        return false;
    }

private:
    QLabel* label_;
};

} // namespace

// Each test function drives one new dialog, and the sweep tests also connect it to a SweepRun and
// a PlainWindow. Timing is checked in two ways: what must happen at once is compared directly, and
// what may wait for a timer or a paint event is polled with the QTRY macros.
class TestProgressDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no text, timer or
    // connection carries over from one to the next.
    void init() { form_ = std::make_unique<TForm3>(); }
    void cleanup() { form_.reset(); }

    void layout_data();
    void layout();
    void frame();
    void showAndHide();
    void stopCommand_data();
    void stopCommand();
    void statusTakesEntriesAtOnceAndPaintsFromATimer();
    void statusShowsBytesThatAreNoUtf8();
    void activityAfterAQuietSpellIsPaintedAtOnce();
    void quickActivitiesShowTheNewestWithTheNextFrame();
    void sweepOfManyRulesEndsReadingItsLastRule();
    void sweepThroughTheDialog();
    void escapeDuringASweepStopsIt();

private:
    // Finds a control by its object name and its type. A miss ends the program through qFatal, so
    // callers use the pointer without a check.
    template <class T>
    T* Control(const char* name)
    {
        T* control = form_->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // Declared before the dialog, so it is built first and destroyed last, and the dialog never
    // outlives the home.
    testsupport::TestHome home_;
    std::unique_ptr<TForm3> form_;
};

void TestProgressDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    // A negative width, as in QRect(112, 16, -1, -1), tells layout() to compare only the top left
    // corner.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("AnimatedSymbol1") << u"AnimatedSymbol1"_s << QRect(8, 8, 43, 48) << QString() << false;
    QTest::newRow("Label1") << u"Label1"_s << QRect(64, 16, 41, 13) << u"Status:"_s << true;
    QTest::newRow("Label2") << u"Label2"_s << QRect(64, 32, 41, 13) << u"Found:"_s << true;
    QTest::newRow("Button1") << u"Button1"_s << QRect(336, 48, 75, 25) << u"&Stop"_s << false;
    // Sizing to their text: only the place is fixed.
    QTest::newRow("Label3") << u"Label3"_s << QRect(112, 16, -1, -1) << QString() << false;
    QTest::newRow("Status") << u"Status"_s << QRect(112, 32, -1, -1) << QString() << false;
}

void TestProgressDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    // Looked up as a plain QWidget because the rows name controls of different classes; the casts
    // further down pick the checks that fit each one.
    QWidget* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    // Positions are relative to the parent, so the places in the table hold only if the dialog
    // itself is the parent.
    QCOMPARE(control->parentWidget(), form_.get());
    if (place.width() < 0)
        QCOMPARE(control->pos(), place.topLeft());
    else
        QCOMPARE(control->geometry(), place);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The two labels that size to their text are expected to be empty here, since no run has
        // written to them yet.
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().bold(), bold);
        if (bold)
            QVERIFY(label->alignment() & Qt::AlignRight);
    }
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
}

void TestProgressDialog::frame()
{
    QCOMPARE(form_->windowTitle(), u"Dustrel in Process!"_s);
    // Equal size, minimum and maximum keep the user from resizing the dialog. The fixed places
    // depend on that: Button1 ends at x 336 + 75 = 411 and y 48 + 25 = 73, just inside 416 by 80.
    QCOMPARE(form_->size(), QSize(416, 80));
    QCOMPARE(form_->minimumSize(), QSize(416, 80));
    QCOMPARE(form_->maximumSize(), QSize(416, 80));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMinimizeButtonHint));
    // MS Sans Serif, or the nearest installed, at the size the measures need.
    QCOMPARE(form_->font().family(), u"MS Sans Serif"_s);
    // The family above is the name that was asked for, which QFont returns even if another font
    // stands in. This comparison also covers the size and the other attributes.
    QCOMPARE(form_->font(), platform::DialogFont());
    QVERIFY(!form_->isModal());
    QVERIFY(!form_->isVisible());
    QCOMPARE(Control<platform::AnimationControl>("AnimatedSymbol1")->ResourceNumber(), 151);
}

void TestProgressDialog::showAndHide()
{
    auto* animation = Control<platform::AnimationControl>("AnimatedSymbol1");
    // The animation is tied to the dialog being shown: idle before ShowProgress(), playing while
    // it is up and idle again after HideProgress().
    QVERIFY(!animation->IsPlaying());
    form_->ShowProgress();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(form_->isVisible());
    QVERIFY(animation->IsPlaying());
    // Focus arrives with the activation of the window, through events, so it is polled and not
    // compared at once.
    QTRY_COMPARE(QApplication::focusWidget(), Control<QPushButton>("Button1"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The centre of a rectangle is rounded to whole pixels, so up to two pixels of distance, both
    // directions added together, still count as centred.
    QVERIFY2((form_->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
             "the dialog is centred on the screen");
    form_->HideProgress();
    QVERIFY(!form_->isVisible());
    QVERIFY(!animation->IsPlaying());
}

void TestProgressDialog::stopCommand_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    // How many times stopCommand must be sent. The rows with 0 guard against a key that stops a
    // run by accident.
    QTest::addColumn<int>("stops");
    // The key is 0 because a click uses none; stopCommand() chooses between mouse and keyboard by
    // the target alone.
    QTest::newRow("click on Stop") << u"click"_s << 0 << 1;
    QTest::newRow("Escape on Stop") << u"Button1"_s << int(Qt::Key_Escape) << 1;
    QTest::newRow("Escape on the dialog") << u"dialog"_s << int(Qt::Key_Escape) << 1;
    QTest::newRow("space on Stop presses it") << u"Button1"_s << int(Qt::Key_Space) << 1;
    QTest::newRow("a full stop does nothing") << u"Button1"_s << int(Qt::Key_Period) << 0;
    QTest::newRow("a letter does nothing") << u"dialog"_s << int(Qt::Key_A) << 0;
}

void TestProgressDialog::stopCommand()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, stops);
    form_->ShowProgress();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The spy starts after the dialog is up, so it counts only signals caused by the one click or
    // key below.
    QSignalSpy spy(form_.get(), &TForm3::stopCommand);
    auto* button = Control<QPushButton>("Button1");
    if (target == u"click")
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(target == u"dialog" ? static_cast<QWidget*>(form_.get()) : button, Qt::Key(key));
    QCOMPARE(spy.count(), stops);
    // Stop does not close the dialog; the run hides it when it ends.
    QVERIFY(form_->isVisible());
}

void TestProgressDialog::statusTakesEntriesAtOnceAndPaintsFromATimer()
{
    auto* status = Control<QLabel>("Status");
    form_->ShowProgress();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Starts from an empty label, so that the text found later can only come from the entry.
    form_->SetStatus("");
    form_->EntryLabel()->ShowEntry("/data/sub/", "file.tmp");
    // An entry is shown as folder and name followed by 78 blanks, and both StatusText() and the
    // label must have them.
    const QString expected = u"/data/sub/file.tmp"_s + QString(78, u' ');
    // The dialog must know the entry right after the call, while the label's own text may lag
    // until the timer fires. That is why the next check polls for up to 1000 ms.
    QCOMPARE(form_->StatusText(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), expected, 1000);
    QCOMPARE(status->width(), status->sizeHint().width());

    // A text set by the run replaces the entry not painted yet.
    form_->EntryLabel()->ShowEntry("/data/", "other.tmp");
    // SetStatus() has two duties here: to show its text without waiting and to cancel the entry
    // that is still pending.
    form_->SetStatus(" ");
    QCOMPARE(status->text(), u" "_s);
    // Three paint intervals give a timer that was left running ample time to fire. If it did,
    // "other.tmp" would replace the blank.
    QTest::qWait(3 * dustrel::EntryStatusLabel::kPaintInterval);
    QCOMPARE(status->text(), u" "_s);

    // A repaint shows the newest entry at once.
    form_->EntryLabel()->ShowEntry("/data/", "last.tmp");
    form_->RepaintProgress();
    QCOMPARE(status->text(), u"/data/last.tmp"_s + QString(78, u' '));
}

void TestProgressDialog::statusShowsBytesThatAreNoUtf8()
{
    // A lone byte E9 followed by a full stop is not valid UTF-8. The full stop also ends the hex
    // escape, so the byte does not run into the letters after it.
    form_->EntryLabel()->ShowEntry("/data/", "caf\xe9.tmp");
    form_->RepaintProgress();
    const QString shown = Control<QLabel>("Status")->text();
    // Only the readable text on both sides of the byte is compared; how the byte itself appears is
    // left open.
    QVERIFY(shown.startsWith(u"/data/caf"_s));
    QVERIFY(shown.contains(u".tmp"_s));
}

void TestProgressDialog::activityAfterAQuietSpellIsPaintedAtOnce()
{
    auto* label3 = Control<QLabel>("Label3");
    form_->ShowProgress();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    PaintedTexts painted(label3);
    // Two frame intervals without any activity make the next one count as coming after a quiet
    // spell.
    QTest::qWait(2 * TForm3::kFrameInterval);
    form_->SetActivity("Searching for *.tmp");
    form_->SetStatus("");
    QCOMPARE(label3->text(), u"Searching for *.tmp"_s);
    form_->RepaintProgress();
    QVERIFY(!painted.texts.isEmpty());
    // No event loop has run since SetActivity(), so finding the new text here shows that
    // RepaintProgress() painted it directly and did not just ask for a later paint.
    QCOMPARE(painted.texts.last(), u"Searching for *.tmp"_s);
    QCOMPARE(label3->width(), label3->sizeHint().width());
}

void TestProgressDialog::quickActivitiesShowTheNewestWithTheNextFrame()
{
    auto* label3 = Control<QLabel>("Label3");
    form_->ShowProgress();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    PaintedTexts painted(label3);
    dustrel::ThrottledPump pump = dustrel::MessageLoopPump();
    constexpr int kRules = 3000;
    QStringList set;
    for (int i = 0; i < kRules; ++i) {
        const std::string text = "Searching for rule" + std::to_string(i) + ".tmp";
        // Every text is different, so its place in this list tells how old it is. The order check
        // at the end depends on that.
        set << QString::fromStdString(text);
        form_->SetActivity(text);
        form_->SetStatus("");
        form_->RepaintProgress();
        // Each text is taken at once, shown or not.
        QCOMPARE(form_->ActivityText(), set.last());
        // Gives the message loop a turn in each pass, so timers and paints can come in between the
        // activities as they would in a run.
        pump.PumpNow();
    }
    // The newest text is what the next frame shows, sized to it.
    QTRY_COMPARE(label3->text(), set.last());
    // The label can have its text before the paint event arrives, so the painted text is waited
    // for separately.
    QTRY_VERIFY(!painted.texts.isEmpty() && painted.texts.last() == set.last());
    QCOMPARE(label3->width(), label3->sizeHint().width());
    // Never a text older than one painted before it.
    qsizetype at = -1;
    for (const QString& text : painted.texts) {
        // The search starts at the text painted last. After rule7, another paint of rule7 gives 7
        // and passes, while rule5 is not found, gives -1 and fails. A text from before the loop
        // also gives -1, which passes only while nothing from the list has been painted.
        const qsizetype index = set.indexOf(text, std::max<qsizetype>(at, 0));
        QVERIFY2(index >= at, qPrintable(text));
        at = index;
    }
    // Hiding must not clear the activity or put an older one back.
    form_->HideProgress();
    QCOMPARE(label3->text(), set.last());
}

void TestProgressDialog::sweepOfManyRulesEndsReadingItsLastRule()
{
    // The folder stays empty, so no rule finds anything and the 400 activities follow each other
    // quickly.
    testsupport::TempDir tree;
    PlainWindow window;
    constexpr int kRules = 400;
    for (int i = 0; i < kRules; ++i)
        window.rules.push_back({tree.Str(), "*.r" + std::to_string(i), "None", "None", "No"});
    dustrel::SweepRun run(window, *form_, dustrel::WindowSweepServices());
    auto* label3 = Control<QLabel>("Label3");
    PaintedTexts painted(label3);
    // RunSweep() returns only when the run has ended, so the results can be compared straight
    // away.
    run.RunSweep();
    QCOMPARE(window.panels[1], std::string("Search Finished!!"));
    // Hidden at the end, the dialog reads the last rule's activity.
    QCOMPARE(label3->text(), u"Searching for *.r399"_s);
    QCOMPARE(form_->ActivityText(), u"Searching for *.r399"_s);
    // Whatever was painted came in the rules' order.
    qsizetype at = -1;
    for (const QString& text : painted.texts) {
        // Cuts off the 17 characters before the number, so "Searching for *.r12" gives 12. Equal
        // numbers pass, because one text may be painted more than once.
        const qsizetype index = text.mid(QStringView(u"Searching for *.r").size()).toInt();
        QVERIFY2(index >= at, qPrintable(text));
        at = index;
    }
}

void TestProgressDialog::sweepThroughTheDialog()
{
    testsupport::TempDir tree;
    testsupport::MakeFile(tree.Path() / "a.tmp", 1234);
    testsupport::MakeFile(tree.Path() / "sub/b.tmp", 1);
    PlainWindow window;
    window.rules = {{tree.Str(), "*.tmp", "None", "None", "Yes"}};
    dustrel::SweepRun run(window, *form_, dustrel::WindowSweepServices());
    // The dialog only sends the signal; the link to the run is made here. The lambda refers to the
    // local run, so the dialog must not send the signal after this function has returned.
    QObject::connect(form_.get(), &TForm3::stopCommand, [&run] { run.EBAbortClick(); });

    bool shownDuringRun = false;
    // A timer of 0 ms fires only when an event loop turns, and the first one to do so is inside
    // RunSweep(). The flag thus shows both that the dialog was up and that the run lets messages
    // through.
    QTimer::singleShot(0, [&] { shownDuringRun = form_->isVisible(); });
    run.RunSweep();
    QVERIFY(shownDuringRun);
    QVERIFY(!form_->isVisible());
    QCOMPARE(window.panels[1], std::string("Search Finished!!"));
    QCOMPARE(window.rows.size(), std::size_t{2});
    // The file in the folder itself must come ahead of the one in its subfolder.
    QCOMPARE(std::string(window.rows[0].Name()), std::string("a.tmp"));
    QCOMPARE(window.rows[0].Size, std::int64_t(1234));
    QCOMPARE(Control<QLabel>("Label3")->text(), u"Searching for *.tmp"_s);
}

void TestProgressDialog::escapeDuringASweepStopsIt()
{
    testsupport::TempDir tree;
    testsupport::MakeFile(tree.Path() / "one/a.tmp", 1);
    testsupport::MakeFile(tree.Path() / "two/b.tmp", 1);
    PlainWindow window;
    // Two rules, so that the file of the second one reveals a run that went on after the stop.
    window.rules = {{(tree.Path() / "one").string(), "*.tmp", "None", "None", "Yes"},
                    {(tree.Path() / "two").string(), "*.tmp", "None", "None", "Yes"}};
    dustrel::SweepRun run(window, *form_, dustrel::WindowSweepServices());
    QObject::connect(form_.get(), &TForm3::stopCommand, [&run] { run.EBAbortClick(); });

    // Reaches the dialog through the first pass of the message loop, while
    // the first rule is under way.
    QTimer::singleShot(0, [&] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
    run.RunSweep();
    QCOMPARE(window.panels[1], std::string("Search Aborted!!"));
    // How much of the first rule was done when Escape arrived is not fixed, so its file may be
    // listed or not. Only the second rule's file must be missing.
    for (const dustrel::FoundFileRow& row : window.rows)
        QVERIFY(row.Name() != "b.tmp");
    QVERIFY(!form_->isVisible());
    // A stopped run must tidy up like a finished one, or the user could not start the next.
    QVERIFY(!run.RunInProgress());
    QVERIFY(window.startEnabled);
}

// Makes the main function with its QApplication. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProgressDialog)
#include "tst_ProgressDialog.moc"
