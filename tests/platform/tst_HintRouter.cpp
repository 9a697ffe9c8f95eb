// Hint routing: the status half of the hint under the mouse, or of the
// highlighted menu item, becomes the application's hint; the short half
// shows as a tooltip where tooltips are enabled.

#include "platform/gui/Hints.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// One instance holds the hint for the whole process, so a value left by one test is still there
// when the next one starts.
QString AppHint()
{
    return platform::ApplicationHint::Instance().hint();
}

// The toolbar of a window: a panel with a hint of its own, buttons with and
// without one, and one button that opts out of tooltips.
struct Toolbar {
    // Held by value. The pointers below are its children and grandchildren, which Qt deletes
    // together with it, so they must not be deleted separately.
    QWidget window;
    QWidget* panel;
    QToolButton* withHint;
    QToolButton* noHint;
    QToolButton* noTooltip;
    QToolButton* barless;
    QWidget* outside;

    // The buttons stand on the 30 pixel high panel at x = 8, 40, 72 and 104, each 25 wide. The
    // last one ends at 129, so the point (200, 15) used by a test lies on the bare panel; a button
    // added here must keep it free.
    Toolbar()
    {
        window.resize(300, 200);
        platform::SetShowHint(&window, true);
        panel = new QWidget(&window);
        panel->setGeometry(0, 0, 300, 30);
        platform::SetHint(panel, QStringLiteral("Toolbar|The toolbar"));
        withHint = new QToolButton(panel);
        withHint->setGeometry(8, 2, 25, 25);
        platform::SetHint(withHint, QStringLiteral("Delete|Delete selected files"));
        noHint = new QToolButton(panel);
        noHint->setGeometry(40, 2, 25, 25);
        noTooltip = new QToolButton(panel);
        noTooltip->setGeometry(72, 2, 25, 25);
        platform::SetHint(noTooltip,
                          QStringLiteral("Toggle Setup/View Mode|Press to toggle between Setup & View Mode"));
        platform::SetShowHint(noTooltip, false);
        barless = new QToolButton(panel);
        barless->setGeometry(104, 2, 25, 25);
        platform::SetHint(barless, QStringLiteral("Both halves"));
        outside = new QWidget(&window);
        outside->setGeometry(0, 100, 300, 100);
    }
};

// Events are processed after the move, so the Enter and Leave that it causes have been handled on
// return and the caller can compare at once.
void Hover(QWidget* widget)
{
    QTest::mouseMove(widget, widget->rect().center());
    QApplication::processEvents();
}

// Sends the tooltip request itself instead of waiting out Qt's delay, then reports what QToolTip
// shows. If an earlier tooltip is still there after 5 seconds, the result is true with text
// untouched, which makes a check for no tooltip fail rather than pass by accident.
bool ShowsTooltip(QWidget* widget, QString* text)
{
    // A tooltip left from an earlier call would otherwise be taken for the answer to this one.
    QToolTip::hideText();
    // Qt hides a tooltip after a short delay.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
        return true;
    const QPoint local = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &help);
    *text = QToolTip::text();
    return QToolTip::isVisible();
}

} // namespace

// Qt Test runs the slots in the order they are declared, initTestCase first, and they share the
// routing installed there and the one application hint. The tests drive the router by moving the
// mouse, by sending Enter, Leave and ToolTip events straight to a widget, and by highlighting menu
// items. Then they compare the application's hint or the tooltip with a text written out in full.
class TestHintRouter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::InstallHintRouting();
        platform::InstallHintRouting(); // a second call installs nothing more
    }

    // Pins the split to the first bar: "a|b|c" gives "a" and "b|c", so a status text may itself
    // contain bars. Without a bar both halves are the whole text, while "Short|" gives an empty
    // status half and not a copy of the short one.
    void splitsTheHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortHalf");
        QTest::addColumn<QString>("statusHalf");
        QTest::newRow("both") << "List|View list"
                              << "List"
                              << "View list";
        QTest::newRow("no bar") << "Browse"
                                << "Browse"
                                << "Browse";
        QTest::newRow("empty status") << "Short|"
                                      << "Short"
                                      << "";
        QTest::newRow("second bar kept") << "a|b|c"
                                         << "a"
                                         << "b|c";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void splitsTheHint()
    {
        QFETCH(QString, hint);
        QFETCH(QString, shortHalf);
        QFETCH(QString, statusHalf);
        QCOMPARE(platform::ShortHint(hint), shortHalf);
        QCOMPARE(platform::StatusHint(hint), statusHalf);
    }

    // Walks the mouse over the toolbar to cover the lookup: a widget's own hint first, then that
    // of an enclosing widget, and an empty hint where neither has one. The order matters, as each
    // step starts from the hint the step before left.
    void hoveredControlSetsTheApplicationHint()
    {
        Toolbar bar;
        bar.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QSignalSpy spy(&platform::ApplicationHint::Instance(), &platform::ApplicationHint::hintChanged);

        Hover(bar.withHint);
        QCOMPARE(AppHint(), QStringLiteral("Delete selected files"));
        QCOMPARE(spy.last().first().toString(), QStringLiteral("Delete selected files"));

        // No hint of its own: the enclosing panel's.
        Hover(bar.noHint);
        QCOMPARE(AppHint(), QStringLiteral("The toolbar"));

        Hover(bar.barless);
        QCOMPARE(AppHint(), QStringLiteral("Both halves"));

        // Back from a button onto its panel, which sends the panel no Enter.
        QTest::mouseMove(bar.panel, QPoint(200, 15));
        QApplication::processEvents();
        QCOMPARE(AppHint(), QStringLiteral("The toolbar"));

        Hover(bar.outside);
        QCOMPARE(AppHint(), QString());

        // Resting on one control fires the signal once.
        Hover(bar.withHint);
        // The move from the centre to (3, 3) stays on the same button, so the number of signals
        // must not grow.
        const qsizetype count = spy.count();
        QTest::mouseMove(bar.withHint, QPoint(3, 3));
        QApplication::processEvents();
        QCOMPARE(spy.count(), count);
    }

    // exec() blocks in an event loop of its own until the dialog closes, so the hovering is done
    // from a timer that fires inside that loop, and the hint is kept in a variable for the check
    // afterwards.
    void hintWorksInsideAModalDialog()
    {
        // The offscreen platform sends the mouse to the first window under
        // it, so the two must not overlap.
        QWidget window;
        window.setGeometry(0, 0, 100, 100);
        window.show();
        QDialog dialog(&window);
        dialog.move(300, 300);
        auto* edit = new QLineEdit(&dialog);
        platform::SetHint(edit, QStringLiteral(
                                    "File Spec is *.*, *.~*, *.dat, etc...|File Spec is *.*, *.~*, *.dat, etc..."));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(new QPushButton(QStringLiteral("&Ok"), &dialog));
        QString seen;
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Hover(edit);
            seen = AppHint();
            dialog.accept();
        });
        dialog.exec();
        QCOMPARE(seen, QStringLiteral("File Spec is *.*, *.~*, *.dat, etc..."));
    }

    // Sends Enter and Leave by hand, wherever the pointer is. The Leave has to empty the hint,
    // since the window around the button has none to fall back on.
    void enterEventAloneIsEnough()
    {
        // Another window may be under the mouse: the event is what counts.
        QWidget window;
        auto* button = new QToolButton(&window);
        platform::SetHint(button, QStringLiteral("Exit|Exit Dustrel"));
        window.show();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(AppHint(), QStringLiteral("Exit Dustrel"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(AppHint(), QString());
    }

    // The window is held by a pointer so that it can be destroyed halfway through. The test sends
    // no Leave before that: the hint has to go when its widget goes.
    void controlDestroyedUnderTheMouseLeavesNoHint()
    {
        auto window = std::make_unique<QWidget>();
        auto* button = new QToolButton(window.get());
        platform::SetHint(button, QStringLiteral("Exit|Exit Dustrel"));
        window->show();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(AppHint(), QStringLiteral("Exit Dustrel"));
        window.reset();
        QCOMPARE(AppHint(), QString());
    }

    // Goes from an item with a hint to one without, then to one with just Qt's status tip, so a
    // stale hint and an ignored status tip would both be noticed. The hint of add has no bar,
    // which makes the whole text its status half.
    void highlightedMenuItemSetsTheApplicationHint()
    {
        QWidget window;
        window.show();
        QMenu menu(&window);
        QAction* start = menu.addAction(QStringLiteral("&Start Dustrel"));
        menu.addSeparator();
        QAction* add = menu.addAction(QStringLiteral("&Add"));
        platform::SetHint(add, QStringLiteral("Add file for Dustrel"));
        QAction* exit = menu.addAction(QStringLiteral("&Exit"));
        exit->setStatusTip(QStringLiteral("Exit Dustrel"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        menu.setActiveAction(add);
        QCOMPARE(AppHint(), QStringLiteral("Add file for Dustrel"));
        menu.setActiveAction(start);
        QCOMPARE(AppHint(), QString());
        menu.setActiveAction(exit);
        QCOMPARE(AppHint(), QStringLiteral("Exit Dustrel"));
        // Highlighting by the mouse does the same.
        QTest::mouseMove(&menu, menu.actionGeometry(add).center());
        // The move reaches the menu through the event loop, so the check is repeated until the
        // highlight has changed.
        QTRY_COMPARE(AppHint(), QStringLiteral("Add file for Dustrel"));
        menu.close();
        QCOMPARE(AppHint(), QString());
    }

    // Covers how the tooltip switch is found: a setting on the control itself wins over the
    // window's, and a control without one follows the window. The text is looked up separately, so
    // noHint shows the panel's short half.
    void tooltipShowsTheShortHalfWhereEnabled()
    {
        Toolbar bar;
        bar.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QString text;
        QVERIFY(ShowsTooltip(bar.withHint, &text));
        QCOMPARE(text, QStringLiteral("Delete"));
        QVERIFY(!ShowsTooltip(bar.noTooltip, &text));
        // The panel's hint, with the window's switch.
        QVERIFY(ShowsTooltip(bar.noHint, &text));
        QCOMPARE(text, QStringLiteral("Toolbar"));

        platform::SetShowHint(&bar.window, false);
        QVERIFY(!ShowsTooltip(bar.withHint, &text));
        // Nobody enabled tooltips in this dialog but the one control.
        QDialog dialog;
        auto* browse = new QToolButton(&dialog);
        platform::SetHint(browse, QStringLiteral("Browse|Browse for location"));
        platform::SetShowHint(browse, true);
        auto* edit = new QLineEdit(&dialog);
        edit->move(0, 40);
        platform::SetHint(edit, QStringLiteral("Spec|Spec"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(ShowsTooltip(browse, &text));
        QCOMPARE(text, QStringLiteral("Browse"));
        QVERIFY(!ShowsTooltip(edit, &text));
    }

    // The routing must leave a tooltip set through QWidget alone, also in a window where
    // SetShowHint was not called.
    void plainToolTipsStillWork()
    {
        QWidget window;
        auto* button = new QToolButton(&window);
        button->setToolTip(QStringLiteral("Qt's own"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString text;
        QVERIFY(ShowsTooltip(button, &text));
        QCOMPARE(text, QStringLiteral("Qt's own"));
    }

    // What the mouse would show is what a screen reader says.
    void hintsNameAndDescribeForScreenReaders_data()
    {
        // The kind picks the control that the test builds. An empty expected name means that the
        // property stays unset: a button with a text is named by that text, and for the edit the
        // hint goes into the description alone.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("icon-only button") << "icon"
                                          << "Delete|Delete selected files"
                                          << "Delete"
                                          << "Delete selected files";
        QTest::newRow("hint without a bar") << "icon"
                                            << "Both halves"
                                            << "Both halves"
                                            << "Both halves";
        QTest::newRow("button with a text keeps it") << "text"
                                                     << "Go|Go on"
                                                     << ""
                                                     << "Go on";
        QTest::newRow("named button keeps its name") << "named"
                                                     << "Dustrel|Execute Dustrel process"
                                                     << "Start Dustrel"
                                                     << "Execute Dustrel process";
        QTest::newRow("edit is only described") << "edit"
                                                << "Spec|File Spec is *.*"
                                                << ""
                                                << "File Spec is *.*";
    }

    void hintsNameAndDescribeForScreenReaders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, hint);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QWidget window;
        QWidget* control = nullptr;
        if (kind == QLatin1String("edit")) {
            control = new QLineEdit(&window);
        } else {
            auto* button = new QToolButton(&window);
            if (kind == QLatin1String("text"))
                button->setText(QStringLiteral("Go"));
            // Given before SetHint, so that the test shows an existing name surviving it.
            if (kind == QLatin1String("named"))
                button->setAccessibleName(QStringLiteral("Start Dustrel"));
            control = button;
        }
        platform::SetHint(control, hint);
        QCOMPARE(control->accessibleName(), name);
        QCOMPARE(control->accessibleDescription(), description);
        // The hint must not end up in Qt's own tooltip property, where it could show without
        // regard to SetShowHint.
        QVERIFY(control->toolTip().isEmpty());
    }
};

int main(int argc, char** argv)
{
    // Declared first, so it is constructed before the QApplication and destroyed after it. The
    // number of failed tests that qExec returns becomes the exit status.
    testsupport::TestHome home;
    QApplication app(argc, argv);
    TestHintRouter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HintRouter.moc"
