/*
 * Drives the help viewer mostly through platform::WinHelp, as a program would, and checks the
 * contents tree, the topic page, the history and the error messages. Before each test init()
 * writes a small contents file and help file into a fresh home; OpenViewer() then opens them, and
 * the tests reach the viewer's widgets by object name. The open viewer is shared state, reported
 * by HelpViewer::Current(), so cleanup() must close it and wait for it to go before the next test
 * starts. The last test reads the help shipped with the programs instead of the small files.
 */
#include "platform/help/HelpViewer.h"

#include <QScreen>

#include "tests/support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

using platform::HelpViewer;

namespace {

// Overwrites an existing file, which lets a test swap the contents written by init() for its own
// before it opens the viewer.
void WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The tree as text: "Title=topic" for a topic, "Title[...]" for a heading.
QString Describe(QTreeWidgetItem* item)
{
    QString text = item->text(0);
    // The topic's id is kept in the user role of the first column; a heading has none. An item
    // with a topic returns at once, so children below it would not show in the text.
    const QString topic = item->data(0, Qt::UserRole).toString();
    if (!topic.isEmpty())
        return text + QLatin1Char('=') + topic;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << Describe(item->child(i));
    return text + QLatin1Char('[') + children.join(QLatin1String(", ")) + QLatin1Char(']');
}

// Joins the top items with ", ". A heading "Deeper" holding one topic reads "Deeper[Deep
// topic=deep]", so one string comparison checks titles, topics, nesting and order.
QString Describe(QTreeWidget* tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << Describe(tree->topLevelItem(i));
    return top.join(QLatin1String(", "));
}

// Looks at all depths for the whole title, case included. Null if there is none, the first match
// if there are several.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& title)
{
    const auto found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Looks through the application's windows and not at HelpViewer::Current(), so a viewer window
// that is no longer the current one, or never became it, is still noticed.
bool AnyViewerWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpViewer*>(w))
            return true;
    return false;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contentsBecomeATree();
    void opensInsideTheScreen();
    void topicElementIsCut_data();
    void topicElementIsCut();
    void selectingATopicShowsIt();
    void activatingAHeadingOpensIt();
    void linksAreFollowedAndHistoryKept();
    void linkToAMissingTopicSaysSo();
    void finderReusesTheViewerAndQuitClosesIt();
    void missingFilesErrorWithoutAWindow_data();
    void missingFilesErrorWithoutAWindow();
    void bareNameIsLookedUpBesideTheProgram();
    void baseNamesTheFileOfTheTopics();
    void endProgramViewerEndsTheEventLoop();
    void keepProgramViewerLeavesTheEventLoop();
    void realContentIsComplete();

private:
    QString HelpPath() const { return folder_ + QStringLiteral("/Test.hlp"); }
    HelpViewer* OpenViewer();

    // Owns the folder that folder_ names; both are set anew by init(), so HelpPath() is of use
    // only after that.
    std::unique_ptr<testsupport::TestHome> home_;
    QString folder_;
};

static const char kContents[] = R"(:Base Test.hlp>main
:Title Test Help
; a comment line
:Index Test Index=Test.hlp
:Link other.hlp
:Include more.cnt

1 Getting started
2 What it is=what
2 Deeper
3 Deep topic=deep@Test.hlp>main
this line has no level
0 Level zero=zero
1 Reference
3 Jumped a level=jumped
2 Gone=missing_topic
1 Last word=last
)";

// The ids are written in different ways: in double quotes, in single quotes, and between other
// attributes. "inner" is a section within the section "what", so cutting "what" at the first end
// tag would lose its tail. "#nowhere" has no target.
static const char kHelp[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test</title>
<style>h1 { color: #224466; }</style></head>
<body>
<section id="what"><h1>What it is</h1>
<p>What text. Read <a href="#deep">the deep topic</a> next.</p>
<p>And <a href="#nowhere">a lost link</a>.</p>
<section id="inner"><p>Inner part of what.</p></section>
</section>
<section id="deep"><h1>Deep</h1><p>Deep text.</p></section>
<section id='jumped'><h1>Jumped</h1><p>Jumped text.</p></section>
<section class="x" id="last" lang="en"><h1>Last</h1><p>Last text.</p></section>
</body></html>
)";

void TestHelpViewer::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    folder_ = QString::fromStdString(home_->Root().string());
    WriteFile(folder_ + QStringLiteral("/Test.cnt"), QString::fromUtf8(kContents));
    WriteFile(HelpPath(), QString::fromUtf8(kHelp));
}

void TestHelpViewer::cleanup()
{
    // Tests that already closed their viewer, or never got one, come through here as well;
    // quitting without a viewer must do nothing.
    platform::WinHelp(HelpPath(), platform::HELP_QUIT);
    // Closing may need the event loop to finish, so both checks are repeated until they hold or
    // time out. The home is removed after that.
    QTRY_VERIFY(!HelpViewer::Current());
    QTRY_VERIFY(!AnyViewerWindow());
    home_.reset();
}

// Opens the files of this test, or returns the viewer already open on them. Null if there is no
// viewer or its window does not appear in time, so callers check the result before using it. A
// missing file comes out as a HelpFileError from WinHelp.
HelpViewer* TestHelpViewer::OpenViewer()
{
    platform::WinHelp(HelpPath(), platform::HELP_FINDER);
    HelpViewer* viewer = HelpViewer::Current();
    if (viewer && !QTest::qWaitForWindowExposed(viewer))
        return nullptr;
    return viewer;
}

void TestHelpViewer::contentsBecomeATree()
{
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Test Help"));
    auto* tree = viewer->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    QVERIFY(tree);
    // Shows the level rules at work: "Deep topic" at level 3 sits within "Deeper" at level 2,
    // while "Jumped a level", also 3, becomes a direct child of "Reference" at level 1.
    QCOMPARE(Describe(tree), QStringLiteral("Getting started[What it is=what, Deeper[Deep topic=deep]], "
                                            "Reference[Jumped a level=jumped, Gone=missing_topic], Last word=last"));
    // The viewer opens at the first topic of the contents.
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("what"));
    // The tree's selection must agree with the page on show, also for the topic shown without a
    // click.
    QCOMPARE(tree->currentItem(), FindItem(tree, QStringLiteral("What it is")));
}

void TestHelpViewer::opensInsideTheScreen()
{
    // The screen here is smaller than the viewer's own size, as a screen at
    // scale 2 is.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A precondition of the test: on a screen with room for 940 by 640 the window would fit anyway
    // and the check below would prove nothing.
    QVERIFY(available.width() < 940 || available.height() < 640);
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    // The frame geometry includes the title bar and borders, so these must lie on the screen too.
    QVERIFY(available.contains(viewer->frameGeometry()));
}

void TestHelpViewer::topicElementIsCut_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("expected");
    // The first end tag closes the inner div; the cut has to count nested tags of the same name
    // and run to the second one, giving "1<div>2</div>3" with its outer tags.
    QTest::newRow("nested same tag") << QStringLiteral("<div id=\"a\">1<div>2</div>3</div><div id=\"b\">x</div>")
                                     << QStringLiteral("a") << QStringLiteral("<div id=\"a\">1<div>2</div>3</div>");
    QTest::newRow("single quotes, more attributes")
        << QStringLiteral("<p class='c' id='t' title=\"z\">text</p>") << QStringLiteral("t")
        << QStringLiteral("<p class='c' id='t' title=\"z\">text</p>");
    QTest::newRow("id that is a prefix of another") << QStringLiteral("<p id=\"ab\">no</p><p id=\"a\">yes</p>")
                                                    << QStringLiteral("a") << QStringLiteral("<p id=\"a\">yes</p>");
    // A topic that is not found gives an empty string, which is how realContentIsComplete() tells
    // a missing topic.
    QTest::newRow("no such id") << QStringLiteral("<p id=\"a\">x</p>") << QStringLiteral("b") << QString();
    QTest::newRow("data-id is no id") << QStringLiteral("<p data-id=\"a\">x</p>") << QStringLiteral("a") << QString();
    // Read as a pattern, "a+b" would match "aab" but not the literal "a+b", so the id has to be
    // taken character by character.
    QTest::newRow("regex characters in the id") << QStringLiteral("<p id=\"a.b\">x</p><p id=\"a+b\">y</p>")
                                                << QStringLiteral("a+b") << QStringLiteral("<p id=\"a+b\">y</p>");
    // Without an end tag the cut runs to the end of the text and does not fail.
    QTest::newRow("no end tag") << QStringLiteral("<p>x</p><section id=\"s\">open to the end") << QStringLiteral("s")
                                << QStringLiteral("<section id=\"s\">open to the end");
}

void TestHelpViewer::topicElementIsCut()
{
    QFETCH(QString, html);
    QFETCH(QString, topic);
    QFETCH(QString, expected);
    QCOMPARE(platform::HelpTopicHtml(html, topic), expected);
}

void TestHelpViewer::selectingATopicShowsIt()
{
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    auto* tree = viewer->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("What text.")));
    // The nested section belongs to its topic and is shown with it, while the neighbouring topic
    // "deep" must stay out.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Inner part of what.")));
    QVERIFY(!browser->toPlainText().contains(QStringLiteral("Deep text.")));

    QTreeWidgetItem* last = FindItem(tree, QStringLiteral("Last word"));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree. "Last word" is a top item and needs no heading opened first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(last).center());
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("last"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Last text.")));
    QVERIFY(!browser->toPlainText().contains(QStringLiteral("What text.")));

    // The keyboard reaches topics too: down from the last item of a heading.
    tree->setFocus();
    QTreeWidgetItem* reference = FindItem(tree, QStringLiteral("Reference"));
    // Opened first, because with the heading closed the Down key would go on to "Last word"
    // instead of the child "Jumped a level".
    reference->setExpanded(true);
    tree->setCurrentItem(reference);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("jumped"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Jumped text.")));
}

void TestHelpViewer::activatingAHeadingOpensIt()
{
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    auto* tree = viewer->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    QTreeWidgetItem* reference = FindItem(tree, QStringLiteral("Reference"));
    QVERIFY(!reference->isExpanded());
    const QPoint at = tree->visualItemRect(reference).center();
    // A double-click as the mouse gives it: a click, then the double-click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The whole sequence must open the heading once. If the click and the double-click, or two
    // handlers of the double-click, each toggled it, it would end up closed again.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(reference->isExpanded());
    // A heading has no topic of its own.
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("what"));
    tree->setCurrentItem(reference);
    // Return activates the current item. The heading is open by now, so the same action has to
    // close it.
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!reference->isExpanded());
}

void TestHelpViewer::linksAreFollowedAndHistoryKept()
{
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    auto* tree = viewer->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
    auto* back = viewer->findChild<QAction*>(QStringLiteral("HelpBack"));
    auto* forward = viewer->findChild<QAction*>(QStringLiteral("HelpForward"));
    QVERIFY(back && forward);
    // The topic shown on opening is the start of the history, not a step in it, so there is
    // nothing to go back to.
    QVERIFY(!back->isEnabled());

    QTextCursor link = browser->document()->find(QStringLiteral("the deep topic"));
    QVERIFY(!link.isNull());
    // find() selects the link's words. Moving the cursor three characters in, just behind "the",
    // puts it inside the link, so the click on its rectangle hits the link and not its edge.
    link.setPosition(link.selectionStart() + 3);
    const QPoint at = browser->cursorRect(link).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("deep"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Deep text.")));
    QCOMPARE(tree->currentItem(), FindItem(tree, QStringLiteral("Deep topic")));
    // "Deep topic" lies under the heading "Deeper"; following a link must open that heading, or
    // the selected row would be hidden.
    QVERIFY(tree->currentItem()->parent()->isExpanded());

    QVERIFY(back->isEnabled());
    back->trigger();
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("what"));
    QCOMPARE(tree->currentItem(), FindItem(tree, QStringLiteral("What it is")));
    // Going back keeps the topic left behind, so forward leads to "deep" again and is then at the
    // end of the history.
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("deep"));
    QVERIFY(!forward->isEnabled());
}

void TestHelpViewer::linkToAMissingTopicSaysSo()
{
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
    // Sends the browser's signal directly, so the test does not depend on where the link is
    // painted.
    emit browser->anchorClicked(QUrl(QStringLiteral("#nowhere")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("is not in the help file")));

    auto* tree = viewer->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    // Making the item current is enough to ask for its topic. The viewer then reports the id asked
    // for, although the page shows the message in its place.
    tree->setCurrentItem(FindItem(tree, QStringLiteral("Gone")));
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("missing_topic"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("\u201cmissing_topic\u201d is not in the help file")));
}

void TestHelpViewer::finderReusesTheViewerAndQuitClosesIt()
{
    HelpViewer* first = OpenViewer();
    QVERIFY(first);
    first->ShowTopic(QStringLiteral("last"));
    // A second request must give the same viewer and leave it on the topic the user had reached,
    // not start again at the first one.
    QCOMPARE(OpenViewer(), first);
    QCOMPARE(first->CurrentTopic(), QStringLiteral("last"));
    QVERIFY(first->isVisible());

    platform::WinHelp(HelpPath(), platform::HELP_QUIT);
    QTRY_VERIFY(!HelpViewer::Current());
    QTRY_VERIFY(!AnyViewerWindow());
    // Quitting with no viewer open is harmless.
    platform::WinHelp(HelpPath(), platform::HELP_QUIT);
}

void TestHelpViewer::missingFilesErrorWithoutAWindow_data()
{
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("message");
    // %1 stands for the test's folder, which is known only when the test runs and is filled in
    // there.
    QTest::newRow("help file") << QStringLiteral("Test.hlp")
                               << QStringLiteral("Cannot open the help file '%1/Test.hlp'.");
    QTest::newRow("contents file") << QStringLiteral("Test.cnt")
                                   << QStringLiteral("Cannot open the help contents file '%1/Test.cnt'.");
}

void TestHelpViewer::missingFilesErrorWithoutAWindow()
{
    QFETCH(QString, remove);
    QFETCH(QString, message);
    QVERIFY(QFile::remove(folder_ + QLatin1Char('/') + remove));
    try {
        platform::WinHelp(HelpPath(), platform::HELP_FINDER);
        // Reached if WinHelp returns normally. QFAIL records the failure and returns from the
        // test, so the checks below are skipped.
        QFAIL("no error");
    } catch (const platform::HelpFileError& e) {
        QCOMPARE(QString::fromStdString(e.what()), message.arg(folder_));
    }
    // An error while opening must leave nothing behind: neither a current viewer nor a window half
    // set up.
    QVERIFY(!HelpViewer::Current());
    QVERIFY(!AnyViewerWindow());
}

void TestHelpViewer::bareNameIsLookedUpBesideTheProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("NoSuchHelp.hlp"));
    // A name without a folder is taken from the program's own folder; a full path comes back
    // unchanged. The file need not exist for either.
    QCOMPARE(platform::ResolveHelpFile(QStringLiteral("NoSuchHelp.hlp")), beside);
    QCOMPARE(platform::ResolveHelpFile(HelpPath()), HelpPath());
    try {
        platform::WinHelp(QStringLiteral("NoSuchHelp.hlp"), platform::HELP_FINDER);
        QFAIL("no error");
    } catch (const platform::HelpFileError& e) {
        // The text looked for ends at the dot, so it holds whether the message names the help file
        // or the contents file as missing.
        QVERIFY2(QString::fromStdString(e.what()).contains(
                     QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("NoSuchHelp."))),
                 e.what());
    }
    QVERIFY(!AnyViewerWindow());
}

void TestHelpViewer::baseNamesTheFileOfTheTopics()
{
    // The contents file keeps the name belonging to Test.hlp but points to another file for the
    // topics.
    WriteFile(folder_ + QStringLiteral("/Test.cnt"), QStringLiteral(":Base Topics.html\n:Title Moved\n1 Only=only\n"));
    WriteFile(folder_ + QStringLiteral("/Topics.html"),
              QStringLiteral("<section id=\"only\"><p>Only text.</p></section>"));
    // With Test.hlp gone, the text checked below can come only from the file that the base line
    // names.
    QVERIFY(QFile::remove(HelpPath()));
    HelpViewer* viewer = OpenViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"))
                ->toPlainText()
                .contains(QStringLiteral("Only text.")));
    // Asked again by the original name, the viewer must be recognised as the one already open,
    // although its topics come from Topics.html.
    QCOMPARE(OpenViewer(), viewer);
}

void TestHelpViewer::endProgramViewerEndsTheEventLoop()
{
    // Another window stays open: the viewer still ends the program.
    QWidget other;
    // Qt ends the event loop by itself when the last visible window closes. This window prevents
    // that, so an end of the loop must come from the viewer.
    other.show();
    platform::WinHelp(HelpPath(), platform::HELP_FINDER, platform::HelpViewerExit::EndProgram);
    QVERIFY(HelpViewer::Current());
    // Queued now and run within exec() below, so the viewer is closed while the event loop is
    // running.
    QTimer::singleShot(50, HelpViewer::Current(), &QWidget::close);
    // Keeps a failing test from hanging: if the viewer does not end the loop, this does after 20
    // seconds, and the code 99 fails the comparison with 0.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QTRY_VERIFY(!HelpViewer::Current());
}

void TestHelpViewer::keepProgramViewerLeavesTheEventLoop()
{
    QWidget other;
    other.show();
    // Called without the last argument, so this also checks that leaving the program running is
    // the default.
    platform::WinHelp(HelpPath(), platform::HELP_FINDER);
    QTimer::singleShot(50, HelpViewer::Current(), &QWidget::close);
    // Ends the loop about 350 ms after the viewer was closed. A result of 7 shows that the loop
    // was still running then; a viewer that ended it would give another code.
    QTimer::singleShot(400, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 7);
    QTRY_VERIFY(!HelpViewer::Current());
}

// The help shipped beside the programs: every contents line leads to a
// topic, every topic is in the contents, every link lands somewhere.
void TestHelpViewer::realContentIsComplete()
{
    const QString bin = QStringLiteral(DUSTREL_BIN_DIR);
    QFile cntFile(bin + QStringLiteral("/Dustrel.cnt"));
    QFile hlpFile(bin + QStringLiteral("/Dustrel.hlp"));
    QVERIFY(cntFile.open(QIODevice::ReadOnly));
    QVERIFY(hlpFile.open(QIODevice::ReadOnly));
    const platform::HelpContents contents = platform::ParseHelpContents(QString::fromUtf8(cntFile.readAll()));
    const QString html = QString::fromUtf8(hlpFile.readAll());
    QCOMPARE(contents.base, QStringLiteral("Dustrel.hlp"));
    QVERIFY(!contents.title.isEmpty());

    QSet<QString> listed;
    // Headings have no topic and are skipped. The ids gathered here are what the sections are
    // checked against next.
    for (const auto& entry : contents.entries)
        if (!entry.topic.isEmpty()) {
            QVERIFY2(!platform::HelpTopicHtml(html, entry.topic).isEmpty(), qPrintable(entry.topic));
            listed.insert(entry.topic);
        }
    // A contents file without topics would pass the loop above without a single check.
    QVERIFY(!listed.isEmpty());

    // Finds sections whose first attribute is a double-quoted id. Ids on other elements are not
    // required to be in the contents.
    static const QRegularExpression section(QStringLiteral("<section id=\"([^\"]+)\""));
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const QString id = it.next().captured(1);
        QVERIFY2(listed.contains(id), qPrintable(id + QStringLiteral(" is in no contents line")));
    }
    // Takes links within the file, those starting with "#". Their target may be any element with
    // that id, so it is looked up in the text and not in the list of contents.
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString id = it.next().captured(1);
        QVERIFY2(!platform::HelpTopicHtml(html, id).isEmpty(),
                 qPrintable(id + QStringLiteral(" is a link to nowhere")));
    }

    platform::WinHelp(bin + QStringLiteral("/Dustrel.hlp"), platform::HELP_FINDER);
    QVERIFY(HelpViewer::Current());
    QCOMPARE(HelpViewer::Current()->windowTitle(), contents.title);
    // Closed under the path it was opened with, since the request in cleanup() names the test's
    // own file.
    platform::WinHelp(bin + QStringLiteral("/Dustrel.hlp"), platform::HELP_QUIT);
}

QTEST_MAIN(TestHelpViewer)
#include "tst_HelpViewer.moc"
