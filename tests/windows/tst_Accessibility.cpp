// Every window of the main program as a screen reader reads it: each control
// a user acts on carries a name, the toolbar buttons their hints' texts, the
// status panels and the progress line are text that announces its changes,
// and message boxes read title, text, buttons in this order.

#include "tst_MainWindowSupport.h"

#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/EmptyListHint.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/Wizard.h"
#include "main_program/windows/about95.h"

#include "platform/gui/AnimationControl.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/help/HelpViewer.h"

#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>

using namespace mainwindowtest;
using testsupport::AccessibleNode;
using testsupport::AccessibleTree;
using testsupport::FindNode;
using testsupport::ReadingOrder;
using testsupport::TreeText;
using testsupport::UnnamedControls;

// Starts the real windows one at a time and reads them through Qt's accessibility interfaces,
// either as a whole tree of nodes or by querying the interface of a single widget. Every test gets
// its own temporary home, and those that need rules or files store them there before the program
// starts. The tests then click, trigger actions or change texts and compare the names,
// descriptions, roles and states a reader would be given. Message boxes and file pickers are read
// while they are open, from a handler or helper set around the call that opens them.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any window exists, so that every test starts with the application set up
    // and accessibility active.
    void initTestCase()
    {
        dustrel::SetUpApplication();
        testsupport::ActivateAccessibility();
    }
    // Qt Test calls this before each test and again before each data row, so settings stored by
    // one row are not seen by the next.
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    // The Program of a test is a local of that test and is gone by now, so the home is removed
    // after its user.
    void cleanup() { home_.reset(); }

    void mainWindowControlsAreNamed_data();
    void mainWindowControlsAreNamed();
    void toolbarButtonsReadTheirHints_data();
    void toolbarButtonsReadTheirHints();
    void listsAreNamed();
    void emptyListHintIsTheListsDescription();
    void hiddenViewsAreNotShowing();
    void statusPanelsAreReadAsText();
    void everyStatusPanelIsExposed();
    void ruleEditorControlsAreNamedByTheirLabels();
    void pickersOfTheRuleEditorAreNamed_data();
    void pickersOfTheRuleEditorAreNamed();
    void progressDialogReadsItsFoundLineAtItsPaintRate();
    void aboutBoxIsNamed();
    void messageBoxesReadTitleTextButtons_data();
    void messageBoxesReadTitleTextButtons();
    void helpViewerIsNamedAndReadsInOrder();
    void nothingVisibleChanges();

private:
    // A rule list and two files to sweep, stored before the program starts.
    void StoreOneRule()
    {
        const fs::path tree = home_->Root() / "tree";
        testsupport::MakeFile(tree / "a.tmp", 3);
        testsupport::MakeFile(tree / "b.tmp", 5);
        dustrel::StoredSettings stored;
        // The location carries its closing slash, and *.tmp matches both files made above; the
        // tests that sweep count on finding exactly these two.
        stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "No"}};
        dustrel::WriteSettings(stored, true);
    }

    std::unique_ptr<testsupport::TestHome> home_;
};

// The last row combines everything: it sweeps first, then enters setup mode, then clicks the two
// option buttons, in the order the test applies its flags.
void AccessibilityTest::mainWindowControlsAreNamed_data()
{
    QTest::addColumn<bool>("setupMode");
    QTest::addColumn<bool>("swept");
    QTest::addColumn<bool>("optionsOff");
    QTest::newRow("view mode at start") << false << false << false;
    QTest::newRow("view mode after a sweep") << false << true << false;
    QTest::newRow("setup mode, options off") << true << true << true;
}

void AccessibilityTest::mainWindowControlsAreNamed()
{
    QFETCH(bool, setupMode);
    QFETCH(bool, swept);
    QFETCH(bool, optionsOff);
    StoreOneRule();
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The panel is compared straight after the trigger with no waiting, so the sweep has to be
    // finished when trigger returns.
    if (swept) {
        form.StartDustrel1->trigger();
        QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    }
    if (setupMode)
        Click(form.EBSetup);
    // These clicks come before the names are checked, so the check sees the toolbar as it stands
    // with both options switched.
    if (optionsOff) {
        Click(form.EBConfirm);
        Click(form.EBRecycle);
    }
    VERIFY_ALL_NAMED(&form);
    // The hidden ones too: a reader may list the whole toolbar.
    for (QWidget* button : form.Panel1->findChildren<platform::FlatButton*>())
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
}

// The button's object name doubles as the row name, so a failure says which button it was. The
// short text is expected as the accessible name and the long one as the description: for EBDelete,
// "Delete" and "Delete selected files".
void AccessibilityTest::toolbarButtonsReadTheirHints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const struct {
        const char* button;
        const char* name;
        const char* description;
    } rows[] = {
        {"EBSetup", "Toggle Setup/View Mode", "Press to toggle between Setup & View Mode"},
        {"EBConfirm", "Confirm Delete", "Confirm Delete - Press to toggle"},
        {"EBNotConfirm", "Instant Delete", "Instant Delete - Press to toggle"},
        {"EBRecycle", "Use Recycle Bin", "Use Recycle Bin - Press to toggle"},
        {"EBNotRecycle", "Do Not Use Recycle Bin", "Do Not Use Recycle Bin - Press to toggle"},
        {"EBDelete", "Delete", "Delete selected files"},
        {"EBStart", "Start Dustrel", "Execute Dustrel process"},
        {"EBAdd", "Add file", "Add file for Dustrel"},
        {"EBLargeIcons", "Large Icons", "View large icons"},
        {"EBSmallIcons", "Small Icons", "View small icons"},
        {"EBList", "List", "View list"},
        {"EBDetails", "Details", "View Details"},
        {"EBExit", "Exit", "Exit Dustrel"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.button) << row.button << row.name << row.description;
}

void AccessibilityTest::toolbarButtonsReadTheirHints()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Program program;
    program.StartShown();
    // The node is looked up by object name, and that name is compared first, so that a lookup that
    // found nothing fails there and not as a wrong hint text.
    const AccessibleNode node = FindNode(&program.Form(), button);
    QCOMPARE(node.objectName, button);
    // The mode and view buttons are toggle buttons, which Qt calls check boxes.
    QVERIFY(node.role == QAccessible::PushButton || node.role == QAccessible::CheckBox);
    QCOMPARE(node.name, name);
    QCOMPARE(node.description, description);
}

// Checks four nodes: the details view and the icon view of each of the two lists.
void AccessibilityTest::listsAreNamed()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    const struct {
        platform::ItemListView* list;
        QString name;
    } lists[] = {{form.ListView, QStringLiteral("Found files")}, {form.LVSetup, QStringLiteral("Sweep rules")}};
    for (const auto& [list, name] : lists) {
        // Whichever view shows the rows, the reader hears the list's name.
        for (QWidget* view : {static_cast<QWidget*>(list->detailsView()), static_cast<QWidget*>(list->iconView())}) {
            // Asked of the view itself and not searched for in the window's tree, so the view that
            // is hidden at the moment is checked as well.
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(view);
            QVERIFY(node);
            QCOMPARE(node->text(QAccessible::Name), name);
        }
    }
}

// Nothing is stored before the start, so the fresh home gives a program with neither rules nor
// results, which is the state the hint is for.
void AccessibilityTest::emptyListHintIsTheListsDescription()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    const auto description = [&](QWidget* view) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(view);
        return node ? node->text(QAccessible::Description) : QStringLiteral("no node");
    };
    // No rules, no results: the reader hears the hint with the list.
    for (QWidget* view :
         {static_cast<QWidget*>(form.ListView->detailsView()), static_cast<QWidget*>(form.ListView->iconView())})
        QCOMPARE(description(view), dustrel::EmptyListHintText());
    // The loop above also passes for a hidden view. This walk over the whole window asks for at
    // least one node that has the description and is not invisible, so a reader can really come
    // across it.
    bool found = false;
    for (const testsupport::AccessibleNode& node : testsupport::AccessibleTree(&form))
        found = found || (node.description == dustrel::EmptyListHintText() && !node.invisible);
    QVERIFY(found);
    // A first rule: the hint has gone, and so has the description.
    form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/tmp/", "*.tmp", " ", " ", "No"}));
    QCOMPARE(description(form.ListView->detailsView()), QString());
}

namespace {

// The items of a view a reader is told are on the screen, and whether one of
// them says it has the focus.
struct ShownItems {
    int showing = 0;
    bool focused = false;
};

// Walks the direct children of the view's node and keeps those with one of three item roles, so
// headers and other parts are not counted. A table may expose cells rather than rows, so callers
// compare the count with zero and not with a number of rows. A null node ends the loop before its
// first step.
ShownItems ItemsOf(QWidget* view)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(view);
    ShownItems items;
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface* item = node->child(i);
        if (!item
            || (item->role() != QAccessible::ListItem && item->role() != QAccessible::Cell
                && item->role() != QAccessible::TreeItem))
            continue;
        if (!item->state().invisible)
            ++items.showing;
        // Collected from invisible items too: a hidden view whose item still claims the focus is
        // caught even though that item is not counted as showing.
        items.focused = items.focused || item->state().focused;
    }
    return items;
}

int ShowingItems(QWidget* view)
{
    return ItemsOf(view).showing;
}

} // namespace

// Both views of a list share one model and one selection, so a hidden view still has rows it could
// report. The test switches back and forth and checks after each switch which view admits to
// showing them.
void AccessibilityTest::hiddenViewsAreNotShowing()
{
    StoreOneRule();
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Rows are appended directly, so the list has known content without a sweep; three leave room
    // to move the current row.
    AppendResults(form.ListView, {ResultRow(QStringLiteral("a.tmp")), ResultRow(QStringLiteral("b.tmp")),
                                  ResultRow(QStringLiteral("c.tmp"))});
    QTreeView* details = form.ListView->detailsView();
    QListView* icons = form.ListView->iconView();
    details->setFocus();
    // Focus arrives through the event loop, so it is waited for; a key sent earlier might not be
    // handled as in a focused view.
    QTRY_VERIFY(details->hasFocus());
    // Starts from row 0, so that Down leads to row 1. That row differs from the starting one, so
    // finding it again in the icon view shows that the key press reached the shared selection.
    details->selectionModel()->setCurrentIndex(form.ListView->model()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(details, Qt::Key_Down);
    QCOMPARE(form.ListView->selectionModel()->currentIndex().row(), 1);
    // In the details view the rows show there, and only there; the focused
    // row is the details view's alone.
    QVERIFY(ShowingItems(details) > 0);
    QVERIFY(ItemsOf(details).focused);
    QCOMPARE(ShowingItems(icons), 0);
    QVERIFY(!ItemsOf(icons).focused);
    // The other way round in an icon view.
    Click(form.EBLargeIcons);
    QVERIFY(icons->isVisible());
    QVERIFY(ShowingItems(icons) > 0);
    QVERIFY(ItemsOf(icons).focused);
    QCOMPARE(ShowingItems(details), 0);
    QVERIFY(!ItemsOf(details).focused);
    // One selection for both: what was selected shows in the icon view.
    QCOMPARE(icons->selectionModel()->currentIndex().row(), 1);
    Click(form.EBDetails);
    QVERIFY(ShowingItems(details) > 0);
    // The hidden rule list's rows are not showing either, until it shows.
    QVERIFY(!form.LVSetup->isVisible());
    QCOMPARE(ShowingItems(form.LVSetup->detailsView()), 0);
    Click(form.EBSetup);
    // Waited for, as the rows may only be reported as showing after the switch has been laid out.
    QTRY_VERIFY(ShowingItems(form.LVSetup->detailsView()) > 0);
    QCOMPARE(ShowingItems(details), 0);
}

// Keeps one panel's node and text interface through a sweep, a selection and their text changes.
// Both have to stay valid and give the current text each time, not the one from when they were
// fetched.
void AccessibilityTest::statusPanelsAreReadAsText()
{
    StoreOneRule();
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form.StatusBar1);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), form.StatusBar1->PanelCount());
    // Children are numbered like the panels, so child 1 is the panel that carries the state of the
    // sweep and child 0 the one that shows hints.
    QAccessibleInterface* panel1 = bar->child(1);
    QVERIFY(panel1);
    // The same node every time: a reader keeps what it was given.
    QCOMPARE(bar->child(1), panel1);
    // The way down from the bar and the way back up have to agree, or a reader moving between
    // panels would lose its place.
    QCOMPARE(bar->indexOfChild(panel1), 1);
    QCOMPARE(panel1->parent(), bar);
    QCOMPARE(panel1->role(), QAccessible::StaticText);
    QCOMPARE(panel1->text(QAccessible::Name), QStringLiteral("Ready"));
    QAccessibleTextInterface* text = panel1->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Ready"));
    // The end offset is not included: in "Ready" the characters 1 and 2 are "e" and "a", and the
    // "d" at 3 is left out.
    QCOMPARE(text->text(1, 3), QStringLiteral("ea"));
    QVERIFY(!panel1->state().invisible);
    // The rectangle and the hit test both use screen coordinates, so the panel's own centre has to
    // lead back to the same node.
    const QRect shown = panel1->rect();
    QCOMPARE(bar->childAt(shown.center().x(), shown.center().y()), panel1);

    form.StartDustrel1->trigger();
    QCOMPARE(panel1->text(QAccessible::Name), QStringLiteral("Search Finished!!"));
    // An end of -1 reads up to the end of the text, however long the new text is.
    QCOMPARE(text->text(0, -1), QStringLiteral("Search Finished!!"));

    form.ListView->SelectAll();
    // The two are the files a.tmp and b.tmp that the stored rule finds.
    QCOMPARE(panel1->text(QAccessible::Name), QStringLiteral("Selected: 2 of 2"));

    // Hints are routed to the first panel; an empty hint has to clear its text, so that a reader
    // does not repeat an old one.
    platform::ApplicationHint::Instance().setHint(QStringLiteral("Delete selected files"));
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("Delete selected files"));
    platform::ApplicationHint::Instance().setHint(QString());
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QString());
}

// Uses a bar of its own with three panels, so the count, the narrowing and the deletion do not
// depend on the main window.
void AccessibilityTest::everyStatusPanelIsExposed()
{
    // However many panels a bar has, each is read.
    auto* panels = new dustrel::StatusPanels({300, 200, 150});
    panels->resize(700, dustrel::StatusPanels::kHeight);
    panels->show();
    QVERIFY(QTest::qWaitForWindowExposed(panels));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(panels);
    QVERIFY(bar);
    QCOMPARE(bar->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        panels->SetPanelText(i, QStringLiteral("Panel %1").arg(i));
    // Ids are kept instead of pointers: the pointers would dangle once the bar is deleted, while
    // an id can still be looked up.
    QList<QAccessible::Id> ids;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* panel = bar->child(i);
        QVERIFY(panel);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Panel %1").arg(i));
        QVERIFY(panel->rect().width() > 0);
        ids << QAccessible::uniqueId(panel);
    }
    // One past the last panel gives null and not some other node.
    QVERIFY(!bar->child(3));
    // Narrowed, the first panels give up the room their texts do not
    // need, and all three still show.
    panels->resize(400, dustrel::StatusPanels::kHeight);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!bar->child(i)->state().invisible);
    // Too narrow for all: a panel that has given up all its room is there,
    // but not shown; the last one shows.
    panels->resize(150, dustrel::StatusPanels::kHeight);
    QVERIFY(bar->child(0)->state().invisible);
    QVERIFY(!bar->child(2)->state().invisible);
    // The panels go with their bar.
    delete panels;
    // An id whose node has been removed finds nothing, which shows that no panel node outlives the
    // bar.
    for (QAccessible::Id id : ids)
        QVERIFY(!QAccessible::accessibleInterface(id));
}

// Goes through the editor's controls by object name and compares each with the name a reader
// should hear, which for most of the fields is the text of a label beside them.
void AccessibilityTest::ruleEditorControlsAreNamedByTheirLabels()
{
    platform::ItemListView list;
    dustrel::ItemListRuleRows rows(list);
    dustrel::TForm2 editor(rows, true, nullptr, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Age and size criteria shown, so their spin edits and the unit list are
    // in the tree as they are in use.
    for (QWidget* hidden : {static_cast<QWidget*>(editor.EditAge), static_cast<QWidget*>(editor.EditSize),
                            static_cast<QWidget*>(editor.CBByte), static_cast<QWidget*>(editor.Label5)})
        hidden->show();
    VERIFY_ALL_NAMED(&editor);

    // Both browse buttons need a name that tells them apart, and the amount and the unit of the
    // size each have their own.
    const struct {
        const char* control;
        const char* name;
    } names[] = {
        {"EditLoc", "Location"},
        {"ExplorerButton2", "Browse for location"},
        {"CBIncSubDir", "Include Subfolders"},
        {"EditFile", "File or File Specification"},
        {"EditExcept", "Except"},
        {"ExplorerButton1", "Browse for file"},
        {"CBAge", "File Age"},
        {"EditAge", "File Age in Days"},
        {"CBSize", "File Size"},
        {"EditSize", "File Size Amount"},
        {"CBByte", "File Size Unit"},
        {"Button1", "Ok"},
        {"Button3", "Cancel"},
    };
    for (const auto& row : names) {
        // A missing control stops the test here with its object name, before its node is asked
        // for.
        auto* widget = editor.findChild<QWidget*>(QLatin1String(row.control));
        QVERIFY2(widget, row.control);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(node);
        // A combo box may read its current item as its name on some systems;
        // its label then comes through the label relation.
        QString name = widget->accessibleName().isEmpty() ? node->text(QAccessible::Name) : widget->accessibleName();
        QCOMPARE(name, QLatin1String(row.name));
    }
    // The hint of the file spec box is its description.
    QCOMPARE(QAccessible::queryAccessibleInterface(editor.EditFile)->text(QAccessible::Description),
             QStringLiteral("File Spec is *.*, *.~*, *.dat, etc..."));
    // The moving picture is announced as an animation and needs a description, as there is no text
    // in it to read.
    const AccessibleNode animation = FindNode(&editor, QStringLiteral("AnimatedSymbol1"));
    QCOMPARE(animation.role, QAccessible::Animation);
    QVERIFY(!animation.description.isEmpty());
    editor.done(QDialog::Rejected);
}

void AccessibilityTest::pickersOfTheRuleEditorAreNamed_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("folder") << QStringLiteral("ExplorerButton2");
    QTest::newRow("file") << QStringLiteral("ExplorerButton1");
}

// Opens each file picker from its browse button and reads the picker itself, whose controls come
// from Qt and not from the editor.
void AccessibilityTest::pickersOfTheRuleEditorAreNamed()
{
    QFETCH(QString, button);
    platform::ItemListView list;
    dustrel::ItemListRuleRows rows(list);
    dustrel::TForm2 editor(rows, true, nullptr, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The click is handed over as a callable and not made beforehand, so that the reading is set
    // up around the opening of the dialog.
    const testsupport::ModalReading picker =
        testsupport::ReadModal<QFileDialog>([&] { editor.findChild<QAbstractButton*>(button)->click(); });
    // Printed before the check, because a failing QVERIFY2 leaves the test function at once and
    // the tree would be lost.
    if (!picker.unnamed.isEmpty())
        qWarning().noquote() << picker.tree;
    QVERIFY2(picker.unnamed.isEmpty(), qPrintable(picker.unnamed.join(u", ")));
    editor.done(QDialog::Rejected);
}

// Checks both sides of the limit: a burst of entries must not change the text that is read, and
// the last entry must still arrive.
void AccessibilityTest::progressDialogReadsItsFoundLineAtItsPaintRate()
{
    dustrel::TForm3 form3;
    form3.ShowProgress();
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    VERIFY_ALL_NAMED(&form3);
    QCOMPARE(FindNode(&form3, QStringLiteral("AnimatedSymbol1")).role, QAccessible::Animation);
    QAccessibleInterface* status =
        QAccessible::queryAccessibleInterface(form3.findChild<QLabel*>(QStringLiteral("Status")));
    QVERIFY(status);
    // The line is read with its caption.
    const auto labels = status->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Found:"));

    // Many entries between two paints: the line is read as it is painted,
    // the label telling each new text itself, never once per entry.
    const QString before = status->text(QAccessible::Name);
    for (int i = 0; i < 500; ++i)
        form3.EntryLabel()->ShowEntry("/tmp/", "entry" + std::to_string(i));
    QCOMPARE(status->text(QAccessible::Name), before);
    // Waiting lets events run, so the label can paint. The entries count from 0 to 499, so the
    // last one is what remains; the 498 or so before it need never be heard. Blanks around the
    // text are ignored.
    QTRY_COMPARE(status->text(QAccessible::Name).trimmed(), QStringLiteral("/tmp/entry499"));
    form3.HideProgress();
}

void AccessibilityTest::aboutBoxIsNamed()
{
    dustrel::TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    VERIFY_ALL_NAMED(&about);
    // Only the ends of the reading order are fixed: the window's title comes first and the button
    // that closes the box last.
    const QStringList order = ReadingOrder(&about);
    QCOMPARE(order.first(), QStringLiteral("About Dustrel"));
    QCOMPARE(order.last(), QStringLiteral("OK"));
    const AccessibleNode animation = FindNode(&about, QStringLiteral("AnimatedSymbol1"));
    QCOMPARE(animation.role, QAccessible::Animation);
    QCOMPARE(animation.description, QStringLiteral("A broom sweeping"));
    // Each figure is read with its caption.
    const struct {
        const char* figure;
        const char* caption;
    } figures[] = {{"lblPhysical", "Physical Memory Available to Windows:"}, {"lblResFree", "System Resources:"}};
    for (const auto& [figure, caption] : figures) {
        QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(about.findChild<QLabel*>(QLatin1String(figure)));
        QVERIFY(node);
        const auto labels = node->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), figure);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QLatin1String(caption));
    }
}

// The flag picks the function that opens the box. The expected order also fixes the last button,
// which the test presses: "No" for the question, "OK" for the error.
void AccessibilityTest::messageBoxesReadTitleTextButtons_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("confirm box") << true
                                 << QStringList{QStringLiteral("Confirm"), QStringLiteral("Delete selected files?"),
                                                QStringLiteral("Yes"), QStringLiteral("No")};
    QTest::newRow("error box") << false
                               << QStringList{QStringLiteral("Dustrel"), QStringLiteral("Something failed"),
                                              QStringLiteral("OK")};
}

void AccessibilityTest::messageBoxesReadTitleTextButtons()
{
    QFETCH(bool, question);
    QFETCH(QStringList, order);
    QStringList read;
    QString dump;
    // Filled in advance, so that a box that never opens cannot pass as one without unnamed
    // controls; the handler overwrites it.
    QStringList unnamed{QStringLiteral("no box opened")};
    // Set before the box is opened, since the call that opens it returns only once the box is
    // answered. The handler reads everything while the box is up and then closes it.
    testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        read = ReadingOrder(box);
        dump = TreeText(box);
        unnamed = UnnamedControls(box);
        // No, or OK: the last button.
        box->buttons().last()->click();
    });
    if (question)
        dustrel::AskConfirmation(QStringLiteral("Delete selected files?"), nullptr);
    else
        platform::ShowErrorMessage(QStringLiteral("Something failed"));
    if (read != order)
        qWarning().noquote() << dump;
    QCOMPARE(read, order);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
}

void AccessibilityTest::helpViewerIsNamedAndReadsInOrder()
{
    // The test data folder is a string literal joined to the rest at compile time, so the viewer
    // loads the program's real help file and contents.
    const QString help = QStringLiteral(DUSTREL_TEST_DATA "/../../resources/help/Dustrel.hlp");
    platform::HelpViewer viewer(help, QStringLiteral(DUSTREL_TEST_DATA "/../../resources/help/Dustrel.cnt"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    VERIFY_ALL_NAMED(&viewer);
    // Title, then the text (contents and topic), then the buttons.
    QStringList roles;
    // Each node is reduced to "text" or "button" and other roles are dropped. Removing duplicates
    // keeps the first of each kind, so text, text, button, button becomes text, button, while a
    // button ahead of all text would give button, text and fail.
    for (const AccessibleNode& node : AccessibleTree(&viewer)) {
        if (node.role == QAccessible::Tree || node.role == QAccessible::EditableText
            || node.role == QAccessible::StaticText || node.role == QAccessible::Document)
            roles << QStringLiteral("text");
        else if (node.role == QAccessible::PushButton)
            roles << QStringLiteral("button");
    }
    roles.removeDuplicates();
    QCOMPARE(roles, (QStringList{QStringLiteral("text"), QStringLiteral("button")}));
    // The first node of the tree is the window itself, so its name is the title.
    QCOMPARE(AccessibleTree(&viewer).first().name, QStringLiteral("Dustrel Help"));
    QCOMPARE(FindNode(&viewer, QStringLiteral("HelpContents")).name, QStringLiteral("Contents"));
    QCOMPARE(FindNode(&viewer, QStringLiteral("HelpTopic")).name, QStringLiteral("Topic"));
}

// Guards the look of the window: names for a reader must come from the accessible properties, not
// from tooltips or button texts that everyone would see.
void AccessibilityTest::nothingVisibleChanges()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // No tooltips of Qt's own (the hint routing owns them) and no texts on
    // the icon-only buttons.
    for (platform::FlatButton* button : form.Panel1->findChildren<platform::FlatButton*>()) {
        QVERIFY2(button->toolTip().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
    }
    QCOMPARE(form.windowTitle(), QStringLiteral("Dustrel - Disk Sweeper"));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_Accessibility.moc"
