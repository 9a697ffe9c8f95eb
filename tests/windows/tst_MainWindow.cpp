// The main window in use: modes, options, view styles, selection status,
// keys, sorting, the layout coming back from the settings.

#include "tst_MainWindowSupport.h"

#include "tests/support/HiveText.h"

#include <fstream>

#include "platform/files/UserFormat.h"

#include <QScreen>

#include "main_program/windows/StartupShortcut.h"

#include "platform/gui/GradientCaption.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

using namespace mainwindowtest;
using platform::ItemListView;
using platform::ViewStyle;

namespace {

// Cancels every rule editor that opens, noting what each showed in its
// location box: the selected rule's location when it opened to edit,
// nothing when it opened to add.
class EditorAnswer {
public:
    // The waiting object keeps a lambda that holds `this`, so an EditorAnswer has to stay where it
    // was made. It must exist before the step that opens an editor, since that step may not return
    // until the editor is closed.
    EditorAnswer()
        : wait_(testsupport::WhenModal([](QWidget* modal) { return modal->objectName() == QStringLiteral("Form2"); },
                                       [this](QWidget* modal) {
                                           // The location is read before the click, because the
                                           // click closes the editor and the box goes with it.
                                           locations_
                                               << modal->findChild<QLineEdit*>(QStringLiteral("EditLoc"))->text();
                                           modal->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
                                       },
                                       0))
    {
        // Without this only one editor would be answered, and the tests here open two in a row.
        wait_.Record().keepAnswering = true;
    }

    int Count() const { return wait_.Record().count; }
    // Gives an empty text both when no editor came and when the last one was opened to add. Check
    // Count() first to tell the two apart.
    QString LastLocation() const { return locations_.isEmpty() ? QString() : locations_.last(); }

private:
    // Declared before wait_, whose handler appends to it. Members are destroyed in reverse order,
    // so the waiting ends while the list still exists.
    QStringList locations_;
    testsupport::ScopedModalWait wait_;
};

} // namespace

// The usual course of a test is to write the settings, start a Program that reads them, work the
// window, close it so that it saves, and read the result with Stored(). Settings written after the
// start would not be seen by that window, and Stored() before the close still shows the old ones.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    // A new home for each test function and each data row, so that settings or files left by one
    // are not found by the next. firstRunDefaults() depends on it: it expects no product key at
    // all.
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home_.reset(); }

    void firstRunDefaults();
    void storedLayoutComesBackExactly();
    void startsInViewModeAfterClosingInSetupMode();
    void modeSwitches_data();
    void modeSwitches();
    void setupModeSweepFillsHiddenResultList();
    void ruleLocationThatIsNoUtf8KeepsItsBytes();
    void optionPairs_data();
    void optionPairs();
    void viewStyles();
    void viewButtonDownRisesAndStyleStays();
    void viewButtonInSetupModeLeavesRuleList();
    void saveSettingsMarkKeepsLayout();
    void selectionStatus();
    void escapeAborts();
    void deleteKeyInSetupModeRemovesRules();
    void deletedRulesLeaveEachExceptionWithItsRule();
    void deleteKeyInViewModeAsks_data();
    void deleteKeyInViewModeAsks();
    void selectAllKeys_data();
    void selectAllKeys();
    void typedCharactersDoNothing();
    void resultListSortedByName();
    void clickedColumnSorts();
    void hintsReachPanelZero();
    void doubleClickWithoutSelectionOpensNothing();
    void returnOnARuleEditsIt();
    void uncoveredPartsRepaintedBeforeTheDeletion();
    void storedBoundsFitTheScreen_data();
    void storedBoundsFitTheScreen();
    void aboutBoxOpensModally();
    void runAtBootWritesTheStartupEntry();
    void deletionKeepsTheSwappedRowSelected_data();
    void deletionKeepsTheSwappedRowSelected();

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

void MainWindowTest::firstRunDefaults()
{
    // Asked before the Program exists, as its first start creates the key.
    QVERIFY(!ProductKeyExists());
    Program program;
    program.StartShown();
    TForm1& form = program.Form();

    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Dustrel"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Dustrel - Disk Sweeper"));
    auto* caption = program.Find<platform::GradientCaption>("MSOfficeCaption1");
    QVERIFY(caption);
    QCOMPARE(caption->makerName(), QStringLiteral("Vorlane"));
    QCOMPARE(caption->applicationName(), QStringLiteral("Dustrel -"));
    QCOMPARE(caption->caption(), QStringLiteral("Disk Sweeper"));

    QVERIFY(!form.SetupMode());
    QVERIFY(form.ConfirmDelete());
    QVERIFY(form.UseRecycleBin());
    // Each option has two buttons in the same place, one for on and one for off, and just one of
    // them may show.
    QVERIFY(form.EBConfirm->isVisible() && !form.EBNotConfirm->isVisible());
    QVERIFY(form.EBRecycle->isVisible() && !form.EBNotRecycle->isVisible());
    QVERIFY(form.ConfirmDelete1->isChecked() && form.UseRecycleBin1->isChecked());
    QVERIFY(!form.RunduringWin95Boot1->isChecked());
    QVERIFY(form.SaveSettingsatExit1->isChecked());
    QCOMPARE(form.pos(), QPoint(50, 50));
    QCOMPARE(form.size(), QSize(549, 300));
    QCOMPARE(form.ListView->viewStyle(), ViewStyle::Details);
    QVERIFY(form.EBDetails->isChecked());
    // The extra parentheses around each array are needed: the preprocessor would take the commas
    // inside the braces for separators between the macro's arguments.
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(form.ListView->ColumnWidth(c), (std::array{140, 170, 80, 60, 60}[c]));
        QCOMPARE(form.LVSetup->ColumnWidth(c), (std::array{200, 80, 80, 80, 88}[c]));
    }
    QCOMPARE(form.LVSetup->model()->RowCount(), 0);
    QCOMPARE(program.Panel(0), QString());
    QCOMPARE(program.Panel(1), QStringLiteral("Ready"));
    QCOMPARE(form.StatusBar1->PanelWidth(0), 300);
    QCOMPARE(form.StatusBar1->PanelWidth(1), 200);
    QCOMPARE(form.StatusBar1->height(), 19);
    QCOMPARE(form.Panel1->height(), 30);

    // The toolbar as laid out: 25 x 25 at 2 pixels from the top.
    const std::pair<const char*, int> places[] = {{"EBSetup", 8},        {"EBConfirm", 32},    {"EBNotConfirm", 32},
                                                  {"EBRecycle", 56},     {"EBNotRecycle", 56}, {"EBDelete", 88},
                                                  {"EBStart", 112},      {"EBAdd", 112},       {"EBLargeIcons", 144},
                                                  {"EBSmallIcons", 168}, {"EBList", 192},      {"EBDetails", 216},
                                                  {"EBExit", 248}};
    // The steps within a group are 24 pixels while the buttons are 25 wide, so neighbours share
    // one column of pixels: EBSetup covers 8 to 32 and EBConfirm begins at 32. Names with the same
    // position are pairs of which one shows at a time.
    for (const auto& [name, x] : places) {
        auto* button = program.Find<platform::FlatButton>(name);
        QVERIFY2(button, name);
        QCOMPARE(button->geometry(), QRect(x, 2, 25, 25));
        // A click on the toolbar must not take the keyboard from the list, or keys such as Delete
        // would no longer reach it.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // The result list's columns and alignments.
    const platform::ListModel* results = form.ListView->model();
    QCOMPARE(results->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(results->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(form.LVSetup->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Include SubDir"));
    // The rule list's five columns keep their places and widths; the
    // exception is a sixth after them.
    const std::pair<const char*, int> ruleColumns[] = {{"Location", 200},  {"File Specs", 80},     {"File Age", 80},
                                                       {"File Size", 80}, {"Include SubDir", 88}, {"Except", 80}};
    QCOMPARE(form.LVSetup->model()->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(form.LVSetup->model()->headerData(c, Qt::Horizontal).toString(), QLatin1String(ruleColumns[c].first));
        QCOMPARE(form.LVSetup->ColumnWidth(c), ruleColumns[c].second);
    }
    // A stretched last section would take its width from the window, and the stored width of that
    // column would mean nothing.
    QVERIFY(!form.ListView->detailsView()->header()->stretchLastSection());
    QVERIFY(!form.LVSetup->detailsView()->header()->stretchLastSection());

    // The first load made the empty product key; the sections come with the
    // first save.
    QVERIFY(ProductKeyExists());
    platform::RegistryError error;
    auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, dustrel::kProductKey,
                                           platform::RegistryAccess::Read, false, error);
    // Read while the window is still open. Closing it saves the settings, and the key would then
    // no longer be empty.
    QVERIFY(key.SubkeyNames().empty());
    QVERIFY(key.ValueNames().empty());
}

void MainWindowTest::storedLayoutComesBackExactly()
{
    // None of these values is a default (549 x 300 at 50,50 with the Report style), so a value
    // that was not read cannot pass for one that was.
    dustrel::StoredSettings stored;
    stored.Width = 613;
    stored.Height = 211;
    stored.Left = 37;
    stored.Top = 71;
    stored.Style = "Small";
    // The widths include 0, and below 7 and 9, so that a smallest section width forced on the
    // columns would show up as a changed number.
    stored.ColumnA = {11, 222, 0, 97, 301};
    stored.ColumnB = {33, 44, 55, 66, 7, 9};
    stored.Confirm = false;
    stored.Recycle = false;
    stored.Boot = true;
    // The second rule has an empty location and blanks for the rest. It must still come back as a
    // row of its own, with an empty caption, and must not be dropped.
    stored.Rules = {{"/var/tmp/", "*.tmp", ">=7 Days", " ", "Yes", "*.keep;important*"}, {"", " ", " ", " ", " "}};
    dustrel::WriteSettings(stored, true);
    {
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        QCOMPARE(form.pos(), QPoint(37, 71));
        QCOMPARE(form.size(), QSize(613, 211));
        QCOMPARE(form.ListView->viewStyle(), ViewStyle::SmallIcons);
        QVERIFY(form.EBSmallIcons->isChecked());
        QVERIFY(!form.EBDetails->isChecked());
        for (int c = 0; c < 5; ++c)
            QCOMPARE(form.ListView->ColumnWidth(c), stored.ColumnA[static_cast<std::size_t>(c)]);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(form.LVSetup->ColumnWidth(c), stored.ColumnB[static_cast<std::size_t>(c)]);
        QVERIFY(form.EBNotConfirm->isVisible() && !form.EBConfirm->isVisible());
        QVERIFY(form.EBNotRecycle->isVisible() && !form.EBRecycle->isVisible());
        QVERIFY(!form.ConfirmDelete1->isChecked() && !form.UseRecycleBin1->isChecked());
        QVERIFY(form.RunduringWin95Boot1->isChecked());
        QCOMPARE(Captions(form.LVSetup), (QStringList{QStringLiteral("/var/tmp/"), QString()}));
        QCOMPARE(form.LVSetup->model()->Row(0).texts,
                 (QStringList{QStringLiteral("/var/tmp/"), QStringLiteral("*.tmp"), QStringLiteral(">=7 Days"),
                              QStringLiteral(" "), QStringLiteral("Yes"), QStringLiteral("*.keep;important*")}));
        // The second rule was given no exception. value(5) yields an empty text for a row of only
        // five texts too, so both forms are accepted.
        QCOMPARE(form.LVSetup->model()->Row(1).texts.value(5), QString());
        form.close();
        QVERIFY(form.Closed());
    }
    // Compared as a whole: a window that was opened and closed untouched must write back just what
    // it read. The Program has been destroyed by now.
    QCOMPARE(Stored(), stored);
}

void MainWindowTest::startsInViewModeAfterClosingInSetupMode()
{
    {
        // The first Program lives in its own block, so that it is gone before the second one
        // starts and reads what it left.
        Program program;
        program.StartShown();
        Click(program.Form().EBSetup);
        QVERIFY(program.Form().SetupMode());
        program.Form().close();
    }
    Program program;
    program.StartShown();
    QVERIFY(!program.Form().SetupMode());
    QVERIFY(program.Form().ListView->isVisible());
    QVERIFY(!program.Form().LVSetup->isVisible());
    QVERIFY(!program.Form().EBSetup->isChecked());
}

void MainWindowTest::modeSwitches_data()
{
    // The button and the menu item must be interchangeable, so all four ways of going in and
    // coming out are run.
    QTest::addColumn<bool>("inByButton");
    QTest::addColumn<bool>("outByButton");
    QTest::newRow("button, then menu") << true << false;
    QTest::newRow("menu, then button") << false << true;
    QTest::newRow("button, then button") << true << true;
    QTest::newRow("menu, then menu") << false << false;
}

void MainWindowTest::modeSwitches()
{
    QFETCH(bool, inByButton);
    QFETCH(bool, outByButton);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The menu's own items in their order, with our "&Undo Delete" and the
    // two items that keep files from sweeps after the first.
    const QStringList viewItems = {QStringLiteral("&Start Dustrel"),
                                   QStringLiteral("&Undo Delete"),
                                   QStringLiteral("&Never Sweep This"),
                                   QStringLiteral("Never Sweep This &Folder"),
                                   QStringLiteral("-"),
                                   QStringLiteral("&Exit")};
    const QStringList setupItems = {QStringLiteral("&Start Dustrel"),
                                    QStringLiteral("&Undo Delete"),
                                    QStringLiteral("&Never Sweep This"),
                                    QStringLiteral("Never Sweep This &Folder"),
                                    QStringLiteral("-"),
                                    QStringLiteral("&Add"),
                                    QStringLiteral("&Delete"),
                                    QStringLiteral("-"),
                                    QStringLiteral("&Exit")};
    // Checked before the first switch and again after the last, so the switch back must restore
    // the menu completely. Setup mode adds Add, Delete and a second dividing entry, making nine
    // entries out of six.
    QCOMPARE(VisibleItems(form.File1), viewItems);

    auto toggle = [&](bool byButton) {
        if (byButton)
            Click(form.EBSetup);
        else
            form.Setup2->trigger();
    };
    toggle(inByButton);
    QVERIFY(form.SetupMode());
    QVERIFY(form.LVSetup->isVisible() && !form.ListView->isVisible());
    QVERIFY(form.Setup2->isChecked());
    QVERIFY(form.EBSetup->isChecked());
    // Add and Start have the same place on the toolbar, so exactly one of them may be visible in
    // either mode.
    QVERIFY(form.EBAdd->isVisible() && !form.EBStart->isVisible());
    QCOMPARE(VisibleItems(form.File1), setupItems);

    toggle(outByButton);
    QVERIFY(!form.SetupMode());
    QVERIFY(!form.LVSetup->isVisible() && form.ListView->isVisible());
    QVERIFY(!form.Setup2->isChecked());
    QVERIFY(!form.EBSetup->isChecked());
    QVERIFY(!form.EBAdd->isVisible() && form.EBStart->isVisible());
    QCOMPARE(VisibleItems(form.File1), viewItems);
}

void MainWindowTest::setupModeSweepFillsHiddenResultList()
{
    const fs::path tree = home_->Root() / "tree";
    testsupport::MakeFile(tree / "a.tmp", 3);
    testsupport::MakeFile(tree / "b.tmp", 5);
    dustrel::StoredSettings stored;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    // The sweep is over when trigger() returns, so the results can be checked without waiting.
    form.StartDustrel1->trigger();
    QVERIFY(form.SetupMode());
    // The sweep fills the list that setup mode hides, and the window stays in setup mode.
    QCOMPARE(Captions(form.ListView), (QStringList{QStringLiteral("a.tmp"), QStringLiteral("b.tmp")}));
    QCOMPARE(program.Panel(1), QStringLiteral("Search Finished!!"));
    QVERIFY(!form.Run()->RunInProgress());
}

void MainWindowTest::ruleLocationThatIsNoUtf8KeepsItsBytes()
{
    // A folder name in Latin-1, as Linux allows: "jörg" and "Müll".
    const std::string folder = (home_->Root() / "j\xF6rg/M\xFCll").string() + "/";
    // The path is kept as a std::string throughout. The bytes F6 and FC cannot occur in UTF-8, so
    // a trip through a QString decoded as UTF-8 would replace them and the folder would not be
    // found again.
    testsupport::MakeFile(folder + "a.tmp", 3);
    dustrel::StoredSettings stored;
    stored.Rules = {{folder, "*.tmp", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);

    // The first run reads the rule the test wrote, the second the one the program saved at its
    // close. Bytes lost in loading or in saving therefore show up by the second run at the latest.
    for (int run = 0; run < 2; ++run) {
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        form.StartDustrel1->trigger();
        QCOMPARE(Captions(form.ListView), QStringList{QStringLiteral("a.tmp")});
        QCOMPARE(dustrel::ResultsOf(*form.ListView).ResultPath(0), folder + "a.tmp");
        form.close();
        QVERIFY(form.Closed());
        QCOMPARE(Stored().Rules.at(0).Location, folder);
    }
}

void MainWindowTest::optionPairs_data()
{
    // The first three columns are object names, looked up in the window with findChild(). The last
    // one chooses which option, and which stored value, the row is about.
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirm") << "EBConfirm"
                             << "EBNotConfirm"
                             << "ConfirmDelete1" << true;
    QTest::newRow("recycle") << "EBRecycle"
                             << "EBNotRecycle"
                             << "UseRecycleBin1" << false;
}

void MainWindowTest::optionPairs()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, item);
    QFETCH(bool, confirm);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    auto* onButton = form.findChild<platform::FlatButton*>(on);
    auto* offButton = form.findChild<platform::FlatButton*>(off);
    auto* action = form.findChild<QAction*>(item);
    auto option = [&] { return confirm ? form.ConfirmDelete() : form.UseRecycleBin(); };
    auto expectState = [&](bool state) {
        QCOMPARE(option(), state);
        QCOMPARE(onButton->isVisible(), state);
        QCOMPARE(offButton->isVisible(), !state);
        // The buttons swap in place, so the pointer rests on the other one after a click and a
        // second click turns the option back.
        QCOMPARE(onButton->geometry(), offButton->geometry());
        QCOMPARE(action->isChecked(), state);
    };

    // Either button of the pair inverts the option, and so does the menu.
    Click(onButton);
    expectState(false);
    Click(offButton);
    expectState(true);
    action->trigger();
    expectState(false);
    action->trigger();
    expectState(true);
    // The option has gone off, on, off and on by now, so this fifth change leaves it off. That
    // differs from the default, which makes the stored false a proof that it was saved.
    action->trigger();
    form.close();
    QCOMPARE(confirm ? Stored().Confirm : Stored().Recycle, false);
}

void MainWindowTest::viewStyles()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    AppendResults(form.ListView, {ResultRow(QStringLiteral("one.tmp")), ResultRow(QStringLiteral("two.tmp"))});
    // The details view is stored under the name Report; the other names match their styles.
    const struct {
        platform::FlatButton* button;
        ViewStyle style;
        const char* stored;
    } views[] = {{form.EBLargeIcons, ViewStyle::LargeIcons, "Large"},
                 {form.EBSmallIcons, ViewStyle::SmallIcons, "Small"},
                 {form.EBList, ViewStyle::List, "List"},
                 {form.EBDetails, ViewStyle::Details, "Report"}};
    for (const auto& view : views) {
        Click(view.button);
        QCOMPARE(form.ListView->viewStyle(), view.style);
        QVERIFY(view.button->isChecked());
        // Exactly one button of the four may be down after a click: the one just clicked.
        for (const auto& other : views)
            QCOMPARE(other.button->isChecked(), other.button == view.button);
    }
    form.close();
    // Each style is stored at the close and comes back at the next start.
    for (const auto& view : views) {
        // Each round starts from the style the round before stored, and the first from Report,
        // left by the close above. So no round clicks a button that is already down, which would
        // only make it rise.
        Program next;
        next.StartShown();
        // Every Program has buttons of its own, so the new window's is found by name. The pointers
        // in the table belong to the first window, which is closed but still exists until the end
        // of the test.
        Click(next.Find<platform::FlatButton>(view.button->objectName().toLatin1().constData()));
        next.Form().close();
        QVERIFY(next.Form().Closed());
        QCOMPARE(Stored().Style, std::string(view.stored));
    }
}

void MainWindowTest::viewButtonDownRisesAndStyleStays()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QVERIFY(form.EBDetails->isChecked());
    Click(form.EBDetails);
    QVERIFY(!form.EBDetails->isChecked());
    // The click lets the button rise and changes nothing else, so for a while no button shows the
    // current style.
    QCOMPARE(form.ListView->viewStyle(), ViewStyle::Details);
    for (auto* button : {form.EBLargeIcons, form.EBSmallIcons, form.EBList, form.EBDetails})
        QVERIFY(!button->isChecked());
    form.close();
    // What is stored follows the list's style and not the buttons: with all four up, Report is
    // still written.
    QCOMPARE(Stored().Style, std::string("Report"));
}

void MainWindowTest::viewButtonInSetupModeLeavesRuleList()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    Click(form.EBLargeIcons);
    QCOMPARE(form.ListView->viewStyle(), ViewStyle::LargeIcons);
    // The view buttons act on the result list even while it is hidden. The rule list always keeps
    // its details view here, as its columns are what a rule consists of.
    QCOMPARE(form.LVSetup->viewStyle(), ViewStyle::Details);
    QVERIFY(form.LVSetup->isVisible() && !form.ListView->isVisible());
}

void MainWindowTest::saveSettingsMarkKeepsLayout()
{
    dustrel::StoredSettings before;
    before.Width = 500;
    before.Style = "List";
    dustrel::WriteSettings(before, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    form.SaveSettingsatExit1->trigger();
    QVERIFY(!form.SaveSettingsatExit1->isChecked());
    // Size and style are changed after the mark is taken off, so the close must leave the stored
    // ones alone: 500 wide and not 640, List and not Report.
    form.resize(640, 222);
    Click(form.EBDetails);
    Click(form.EBConfirm);
    form.close();
    const dustrel::StoredSettings after = Stored();
    QCOMPARE(after.Width, 500);
    QCOMPARE(after.Height, before.Height);
    QCOMPARE(after.Style, std::string("List"));
    // The mark guards the layout only. Its own state and the confirm option are stored even when
    // it is off; without that it would be back at the next start.
    QCOMPARE(after.Save, false);
    QCOMPARE(after.Confirm, false);
}

void MainWindowTest::selectionStatus()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    std::vector<dustrel::FoundFileRow> rows;
    // The numbers are padded to three digits, so that sorting by name gives the order of the
    // numbers: file000.tmp is row 0 and file119.tmp row 119.
    for (int i = 0; i < 120; ++i)
        rows.push_back(ResultRow(QStringLiteral("file%1.tmp").arg(i, 3, 10, QLatin1Char('0'))));
    AppendResults(form.ListView, std::move(rows));
    QTreeView* view = form.ListView->detailsView();
    view->setFocus();

    // The position is worked out at each call, since the list is emptied and filled again further
    // down and an old rectangle need not fit any more.
    auto rowCenter = [&](int row) { return view->visualRect(form.ListView->model()->index(row, 0)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCenter(0));
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 1 of 120"));
    // Ctrl adds a row to the selection where a plain click would replace it, so the two clicks
    // take the count from 1 to 3.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(2));
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 3 of 120"));

    // Counts are grouped as the user's locale groups them, as the totals are.
    {
        const platform::UserFormat saved = platform::CurrentUserFormat();
        // Only the grouping sign changes, to a full stop; the date format stays as it was. 20000
        // must then read 20.000 in both places of the text.
        platform::SetUserFormat({".", saved.shortDateFormat});
        std::vector<dustrel::FoundFileRow> more;
        for (int i = 0; i < 20000; ++i)
            more.push_back(ResultRow(QStringLiteral("many%1.tmp").arg(i, 5, 10, QLatin1Char('0'))));
        // The 120 rows go first, or the total would be 20.120.
        form.ListView->model()->Clear();
        AppendResults(form.ListView, std::move(more));
        form.ListView->SelectAll();
        QCOMPARE(program.Panel(1), QStringLiteral("Selected: 20.000 of 20.000"));
        platform::SetUserFormat(saved);
        // Back to the 120 rows with three selected, as the checks that follow start from that
        // text.
        form.ListView->model()->Clear();
        std::vector<dustrel::FoundFileRow> again;
        for (int i = 0; i < 120; ++i)
            again.push_back(ResultRow(QStringLiteral("file%1.tmp").arg(i, 3, 10, QLatin1Char('0'))));
        AppendResults(form.ListView, std::move(again));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCenter(0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(2));
        QCOMPARE(program.Panel(1), QStringLiteral("Selected: 3 of 120"));
    }

    // None selected any more: the panel keeps what it showed last.
    form.ListView->selectionModel()->clearSelection();
    QVERIFY(form.ListView->SelectedRows().isEmpty());
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 3 of 120"));
    // Even after another text took the panel, a selection that empties
    // shows the count it had before the change.
    form.ListView->SelectAll();
    // Called with no sweep running: it writes its text all the same, which gives the panel
    // something other than a count.
    form.EBAbortClick();
    QCOMPARE(program.Panel(1), QStringLiteral("Search Aborted!!"));
    form.ListView->selectionModel()->clearSelection();
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 120 of 120"));

    // The rule list's selection never touches the status bar.
    form.EBAbortClick();
    form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/", "*.tmp", " ", " ", "No"}));
    Click(form.EBSetup);
    // If the rule list reported its selection, the panel would now read 1 of 1. The text of the
    // abort has to remain.
    form.LVSetup->SelectAll();
    QCOMPARE(program.Panel(1), QStringLiteral("Search Aborted!!"));
}

void MainWindowTest::escapeAborts()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // Escape must work wherever the focus is, the list hidden in view mode included. The casts
    // give the three pointers one type, which a braced list in a loop needs.
    for (QWidget* target : {static_cast<QWidget*>(form.ListView->detailsView()),
                            static_cast<QWidget*>(form.LVSetup->detailsView()), static_cast<QWidget*>(&form)}) {
        // Set back for each target, or the text left by the one before would satisfy the check.
        form.StatusBar1->SetPanelText(1, QStringLiteral("Ready"));
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(program.Panel(1), QStringLiteral("Search Aborted!!"));
        QVERIFY(form.EBStart->isEnabled());
        // Escape closes a dialog, but it must not close the main window.
        QVERIFY(form.isVisible());
    }
}

void MainWindowTest::deleteKeyInSetupModeRemovesRules()
{
    dustrel::StoredSettings stored;
    for (const char* folder : {"/a/", "/b/", "/c/", "/d/", "/e/"})
        stored.Rules.push_back({folder, "*.tmp", " ", " ", "No"});
    dustrel::WriteSettings(stored, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    QItemSelectionModel* selection = form.LVSetup->selectionModel();
    // Rows 0, 2 and 3 of /a/ to /e/ leave /b/ and /e/. Removing them from the top by their old
    // numbers would go wrong: without /a/, row 2 is already /d/, and /c/ would survive. The
    // selection is chosen to show such a shift.
    for (int row : {0, 2, 3})
        selection->select(form.LVSetup->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer is ready although no box is expected. If one did come it would be closed, and the
    // test would fail on the next check and not hang.
    ModalAnswer anyBox(QStringLiteral("Confirm"), QStringLiteral("&No"));
    QTest::keyClick(form.LVSetup->detailsView(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!anyBox.Answered());
    QCOMPARE(Captions(form.LVSetup), (QStringList{QStringLiteral("/b/"), QStringLiteral("/e/")}));
    form.close();
    QCOMPARE(Stored().Rules.size(), std::size_t(2));
}

// The rule list saved after a deletion writes each exception with its
// rule's guard, so that an older build's later renumbering is seen too.
void MainWindowTest::deletedRulesLeaveEachExceptionWithItsRule()
{
    dustrel::StoredSettings stored;
    // The second rule has no exception on purpose. Once the first two are gone, rules 3 and 4
    // become 1 and 2, and c* and d* have to move with them.
    stored.Rules = {{"/a/", "*.tmp", " ", " ", "No", "a*"},
                    {"/b/", "*.tmp", " ", " ", "No"},
                    {"/c/", "*.tmp", " ", " ", "No", "c*"},
                    {"/d/", "*.tmp", " ", " ", "No", "d*"}};
    dustrel::WriteSettings(stored, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    QItemSelectionModel* selection = form.LVSetup->selectionModel();
    for (int row : {0, 1})
        selection->select(form.LVSetup->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(form.LVSetup->detailsView(), Qt::Key_Delete, Qt::ShiftModifier);
    form.close();
    std::vector<dustrel::SweepRule> left{stored.Rules[2], stored.Rules[3]};
    QVERIFY(Stored().Rules == left);

    // An older build then removes the first of them: it writes Count and the
    // five texts by number and nothing else.
    const dustrel::SweepRule& d = left[1];
    // The section is appended to the settings file, where its values take the place of the earlier
    // ones of the same name. The stream is a temporary, closed at the end of this statement, so
    // the text is in the file before Stored() reads it.
    std::ofstream(platform::HiveFilePath(platform::RegistryRoot::CurrentUser), std::ios::binary | std::ios::app)
        << "\n[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n"
        << testsupport::HiveValue("Count", "1") << testsupport::HiveValue("Path1", d.Location)
        << testsupport::HiveValue("Spec1", d.FileSpecs) << testsupport::HiveValue("Age1", d.AgeText)
        << testsupport::HiveValue("Size1", d.SizeText) << testsupport::HiveValue("Sub1", d.SubDirText);
    // Rule 1 now has the texts of /d/, while the exception saved under number 1 was that of /c/.
    // The rule must come back with d*, its own exception, and not with c* taken over by number.
    QVERIFY(Stored().Rules == std::vector<dustrel::SweepRule>{d});
}

void MainWindowTest::deleteKeyInViewModeAsks_data()
{
    // The answer is empty where no box is expected; the last column says whether the selected file
    // must be gone.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("asked, no") << true << "&No" << false;
    QTest::newRow("asked, yes") << true << "&Yes" << true;
    QTest::newRow("not asked") << false << "" << true;
}

void MainWindowTest::deleteKeyInViewModeAsks()
{
    QFETCH(bool, confirm);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    const fs::path tree = home_->Root() / "tree";
    testsupport::MakeFile(tree / "doomed.tmp", 4);
    testsupport::MakeFile(tree / "kept.tmp", 4);
    dustrel::StoredSettings stored;
    stored.Confirm = confirm;
    // Off, so that a deleted file is really removed and does not go to the trash.
    stored.Recycle = false;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 2);
    // Results are sorted by name, so row 0 is doomed.tmp and row 1 is kept.tmp.
    form.ListView->selectionModel()->select(form.ListView->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Where no box is expected, No is prepared all the same: a box that came against the rule
    // would be closed without deleting, and the check of Answered() would report it.
    ModalAnswer box(QStringLiteral("Confirm"), answer.isEmpty() ? QStringLiteral("&No") : answer);
    QTest::keyClick(form.ListView->detailsView(), Qt::Key_Delete);
    QCOMPARE(box.Answered(), confirm);
    if (confirm) {
        QCOMPARE(box.Title(), QStringLiteral("Confirm"));
        QCOMPARE(box.Text(), QStringLiteral("Delete selected files?"));
        QCOMPARE(box.Icon(), QMessageBox::Question);
        QCOMPARE(box.Buttons(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    }
    QCOMPARE(fs::exists(tree / "doomed.tmp"), !deleted);
    QVERIFY(fs::exists(tree / "kept.tmp"));
    const QStringList left = deleted ? QStringList{QStringLiteral("kept.tmp")}
                                     : QStringList{QStringLiteral("doomed.tmp"), QStringLiteral("kept.tmp")};
    // The list must agree with the disk: the row goes with its file, and after No both rows are
    // still there.
    QCOMPARE(Captions(form.ListView), left);
}

void MainWindowTest::selectAllKeys_data()
{
    // Kept as an int, a type test data can hold without being registered, and turned back into
    // modifiers at the key press.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("setupMode");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << false << true;
    QTest::newRow("ctrl, setup mode") << int(Qt::ControlModifier) << true << true;
    QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false;
    QTest::newRow("alt") << int(Qt::AltModifier) << false << false;
    QTest::newRow("ctrl+shift, setup mode") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << false;
}

void MainWindowTest::selectAllKeys()
{
    QFETCH(int, modifiers);
    QFETCH(bool, setupMode);
    QFETCH(bool, selectsAll);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    AppendResults(form.ListView,
                  {ResultRow(QStringLiteral("a")), ResultRow(QStringLiteral("b")), ResultRow(QStringLiteral("c"))});
    // The rule list needs a row as well, or finding none selected in it would say nothing.
    form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/", "*.tmp", " ", " ", "No"}));
    if (setupMode)
        Click(form.EBSetup);
    QWidget* focus = setupMode ? form.LVSetup->detailsView() : form.ListView->detailsView();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
    // The result list is the one selected even in setup mode, where it is hidden and the key goes
    // to the rule list. Ctrl has to be the only modifier: with Shift added nothing is selected.
    QCOMPARE(form.ListView->SelectedRows().size(), selectsAll ? 3 : 0);
    // The rule list is never the one selected.
    QCOMPARE(form.LVSetup->SelectedRows().size(), 0);
}

void MainWindowTest::typedCharactersDoNothing()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    AppendResults(form.ListView, {ResultRow(QStringLiteral(".hidden")), ResultRow(QStringLiteral("alpha"))});
    QTreeView* view = form.ListView->detailsView();
    view->setFocus();
    // Made after the rows are in, so that it counts only changes caused by the keys.
    QSignalSpy changes(form.ListView, &ItemListView::selectionChanged);
    // A tree view normally searches for typed characters: the full stop and the a would jump to
    // .hidden and alpha, and Space would select the current row. All of that has to stay off.
    for (char c : {'.', 'a', ' ', '1'})
        QTest::keyClick(view, c);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(program.Panel(1), QStringLiteral("Ready"));
    QVERIFY(form.isVisible());
}

void MainWindowTest::resultListSortedByName()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The rows come in two batches, so the second must be sorted in among the first and not put
    // after it.
    AppendResults(form.ListView, {ResultRow(QStringLiteral("beta.tmp")), ResultRow(QStringLiteral("Alpha.tmp")),
                                  ResultRow(QStringLiteral("gamma.tmp"))});
    AppendResults(form.ListView, {ResultRow(QStringLiteral("alpha.tmp")), ResultRow(QStringLiteral("Delta.tmp"))});
    // Locale-aware: case does not split the alphabet.
    const QStringList names = Captions(form.ListView);
    // The two spellings of alpha take places 0 and 1 in either order, which is why they are not
    // checked. Sorting by character code would put both capitals first, with Delta at 1 and beta
    // at 3, and fail here.
    QCOMPARE(names.indexOf(QStringLiteral("beta.tmp")), 2);
    QCOMPARE(names.indexOf(QStringLiteral("Delta.tmp")), 3);
    QCOMPARE(names.last(), QStringLiteral("gamma.tmp"));
}

void MainWindowTest::clickedColumnSorts()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    AppendResults(form.ListView, {ResultRow(QStringLiteral("a"), 999), ResultRow(QStringLiteral("b"), 1234),
                                  ResultRow(QStringLiteral("c"), 25), ResultRow(QStringLiteral("d"), 0),
                                  ResultRow(QStringLiteral("e"), 100)});
    QHeaderView* header = form.ListView->detailsView()->header();
    auto clickHeader = [&](int section) {
        // The middle of the section is clicked, because near its edges the header would start to
        // resize a column and not sort. The position already allows for sideways scrolling.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(2);
    // Compared as text the order would be 0, 1,234, 100, 25, 999; the expected order can only come
    // from the numbers.
    const QStringList ascending = Captions(form.ListView, 2);
    // By the number of bytes, whatever the separator makes of the text.
    QCOMPARE(ascending, (QStringList{QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("100"),
                                     QStringLiteral("999"), QStringLiteral("1,234")}));
    clickHeader(2);
    QStringList reversed = Captions(form.ListView, 2);
    // The second click on a column turns the order round, so reading that list backwards must give
    // the first one.
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(reversed, ascending);
    // Another column starts in ascending order again and does not take over the descending order
    // of the one before.
    clickHeader(0);
    QCOMPARE(Captions(form.ListView), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                   QStringLiteral("d"), QStringLiteral("e")}));
}

void MainWindowTest::hintsReachPanelZero()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    QTest::mouseMove(form.EBDelete);
    // The hint arrives with the events the pointer's move sets off, so it is waited for.
    QTRY_COMPARE(program.Panel(0), QStringLiteral("Delete selected files"));
    // One property holds both forms of a hint: ShortHint() takes out the short one, StatusHint()
    // the sentence for the status bar.
    QCOMPARE(platform::ShortHint(form.EBDelete->property(platform::kHintProperty).toString()),
             QStringLiteral("Delete"));
    QVERIFY(platform::TooltipEnabled(form.EBDelete));
    QVERIFY(!platform::TooltipEnabled(form.EBSetup));
    QCOMPARE(platform::StatusHint(form.Exit1->property(platform::kHintProperty).toString()),
             QStringLiteral("Exit Dustrel"));
    QVERIFY(form.Exit1->shortcut().isEmpty());
}

void MainWindowTest::doubleClickWithoutSelectionOpensNothing()
{
    dustrel::StoredSettings stored;
    stored.Rules = {{"/", "*.tmp", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    QTreeView* view = form.LVSetup->detailsView();
    // Five pixels above the lower edge and far below the single rule, so the double-click hits no
    // row.
    const QPoint empty(view->viewport()->width() / 2, view->viewport()->height() - 5);
    EditorAnswer editor;
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, empty);
    // An editor that does not open cannot be waited for, so the test allows 100 ms in which a
    // delayed one would still be counted.
    QTest::qWait(100);
    QCOMPARE(editor.Count(), 0);

    // With a row selected, the editor opens to edit; Add opens it to add.
    form.LVSetup->SelectAll();
    form.LVSetupDblClick();
    QCOMPARE(editor.Count(), 1);
    QCOMPARE(editor.LastLocation(), QStringLiteral("/"));
    // The rule is still selected here. The empty location shows that Add starts from nothing and
    // does not copy the selected rule.
    Click(form.EBAdd);
    QCOMPARE(editor.Count(), 2);
    QCOMPARE(editor.LastLocation(), QString());
}

void MainWindowTest::returnOnARuleEditsIt()
{
    dustrel::StoredSettings stored;
    stored.Rules = {{"/", "*.tmp", " ", " ", "No"}, {"/tmp/", "*.bak", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBSetup);
    QTreeView* view = form.LVSetup->detailsView();
    view->setFocus();
    EditorAnswer editor;
    // Without a selected row nothing opens, as for the double-click.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(editor.Count(), 0);
    // Makes the second rule both current and selected. Its location differs from the first one's,
    // so the editor shows which row it was opened for.
    view->selectionModel()->setCurrentIndex(form.LVSetup->model()->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Return and the Enter of the number pad are different keys to Qt, and both have to open the
    // editor.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const int before = editor.Count();
        QTest::keyClick(view, key);
        QTRY_COMPARE(editor.Count(), before + 1);
        QCOMPARE(editor.LastLocation(), QStringLiteral("/tmp/"));
    }
    // In view mode Return on a result opens no editor.
    Click(form.EBSetup);
    AppendResults(form.ListView, {ResultRow(QStringLiteral("a.tmp"))});
    form.ListView->SelectAll();
    QTest::keyClick(form.ListView->detailsView(), Qt::Key_Return);
    QTest::qWait(50);
    // Still the two editors from the loop above; the result list added none.
    QCOMPARE(editor.Count(), 2);
}

void MainWindowTest::uncoveredPartsRepaintedBeforeTheDeletion()
{
    testsupport::TestHome& home = *home_;
    const fs::path tree = home.Root() / "tree";
    testsupport::MakeFile(tree / "a.tmp", 10);
    dustrel::StoredSettings stored;
    stored.Confirm = true;
    stored.Recycle = false;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "No"}};
    dustrel::WriteSettings(stored, true);
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 1);
    form.ListView->SelectAll();
    // Paints still due from the sweep and the selection are done now, so that they are not counted
    // later as the repaint the test is looking for.
    QCoreApplication::processEvents();

    // Paints of the parts a box over the window would cover: the toolbar
    // and the column header.
    struct PaintCount : QObject {
        fs::path file;
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counted while the file is still there: before the deletion.
            if (event->type() == QEvent::Paint && fs::exists(file))
                ++paints;
            // The filter only watches: returning false lets the widgets go on and paint
            // themselves.
            return false;
        }
    } count;
    count.file = tree / "a.tmp";
    form.Panel1->installEventFilter(&count);
    // A header paints on its viewport, so the filter sits there; on the header itself it would
    // miss those paints. Qt drops a filter when its object is destroyed, and `count` goes before
    // the window does.
    form.ListView->detailsView()->header()->viewport()->installEventFilter(&count);
    int atTheAnswer = -1;
    bool fileThereAtTheAnswer = false;
    testsupport::ScopedModalWait box(
        testsupport::WhenModal([](QWidget* modal) { return modal->objectName() == QStringLiteral("Confirm"); },
                               [&](QWidget* modal) {
                                   // The number at the moment of the answer is the base line. Only
                                   // paints after it, with the file still on disk, belong to the
                                   // time between the box and the deletion.
                                   atTheAnswer = count.paints;
                                   fileThereAtTheAnswer = fs::exists(tree / "a.tmp");
                                   static_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
                               }));
    // The deletion runs without the message loop: what is painted before it
    // ends is painted at once, after the box has closed.
    form.EBDeleteClick();
    QVERIFY(box.Record().answered);
    QVERIFY(fileThereAtTheAnswer);
    QVERIFY(!fs::exists(tree / "a.tmp"));
    QVERIFY2(count.paints > atTheAnswer, "nothing was repainted between the box's closing and the deletion");
}

void MainWindowTest::storedBoundsFitTheScreen_data()
{
    // Relative to the screen's available area: position, size.
    QTest::addColumn<QRect>("stored");
    // True where the stored bounds fit and must be used unchanged; otherwise the window only has
    // to end up wholly on the screen.
    QTest::addColumn<bool>("kept");
    // Small enough for the screen here also at scale 2.
    QTest::newRow("fits, kept as stored") << QRect(20, 30, 300, 200) << true;
    // The default 549 x 300 doubled, as it would look if stored on a screen of another scale.
    QTest::newRow("twice the size, from scale 1") << QRect(20, 30, 1098, 600) << false;
    // This one is small enough, but 700 + 549 puts its right edge at 1249, past a screen that the
    // test requires to be narrower than 1098.
    QTest::newRow("off the right edge") << QRect(700, 30, 549, 300) << false;
    QTest::newRow("above the top") << QRect(20, -200, 549, 300) << false;
}

void MainWindowTest::storedBoundsFitTheScreen()
{
    QFETCH(QRect, stored);
    QFETCH(bool, kept);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A condition on the test's screen: on a wider one the rows meant to stick out might fit, and
    // would no longer test anything.
    QVERIFY(available.width() < 1098);
    dustrel::StoredSettings settings;
    settings.Left = available.left() + stored.left();
    settings.Top = available.top() + stored.top();
    settings.Width = stored.width();
    settings.Height = stored.height();
    dustrel::WriteSettings(settings, true);
    Program program;
    program.StartShown();
    // With the frame, since a title bar pushed off the screen would leave the window hard to move.
    const QRect bounds = program.Form().frameGeometry();
    QVERIFY2(
        available.contains(bounds),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
    if (kept) {
        QCOMPARE(program.Form().size(), stored.size());
        QCOMPARE(program.Form().pos(), available.topLeft() + stored.topLeft());
    }
}

void MainWindowTest::aboutBoxOpensModally()
{
    Program program;
    program.StartShown();
    // Prepared before the menu item is triggered, because trigger() returns only after the box has
    // been closed.
    ModalAnswer about(QStringLiteral("frmAbout"), QStringLiteral("cmdOK"));
    program.Form().About1->trigger();
    QVERIFY(about.Answered());
    // The box must be gone once it is closed; one kept as a child would add another at each
    // opening.
    QVERIFY(program.Form().findChildren<QDialog*>(QStringLiteral("frmAbout")).isEmpty());
}

void MainWindowTest::runAtBootWritesTheStartupEntry()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    const fs::path entry = dustrel::StartupShortcutPath();
    QVERIFY(!fs::exists(entry));
    form.RunduringWin95Boot1->trigger();
    QVERIFY(form.RunduringWin95Boot1->isChecked());
    // The entry follows the menu item at once, in both directions, and does not wait for the
    // settings to be saved.
    QVERIFY(fs::exists(entry));
    form.RunduringWin95Boot1->trigger();
    QVERIFY(!form.RunduringWin95Boot1->isChecked());
    QVERIFY(!fs::exists(entry));
    // The third change leaves the option on, so the stored value differs from the default when the
    // window closes.
    form.RunduringWin95Boot1->trigger();
    form.close();
    QCOMPARE(Stored().Boot, true);
}

void MainWindowTest::deletionKeepsTheSwappedRowSelected_data()
{
    QTest::addColumn<bool>("recycle");
    QTest::newRow("for good") << false;
    QTest::newRow("into the trash") << true;
}

// A folder swapped for a link to another folder after the sweep: the file
// there was never listed and stays, the listed one stays where it went,
// its row stays selected, and no box is shown; the other row goes.
void MainWindowTest::deletionKeepsTheSwappedRowSelected()
{
    QFETCH(bool, recycle);
    // Links in the home's own path are resolved first, so that the only link in play is the one
    // the test makes.
    const fs::path top = fs::canonical(home_->Home());
    const fs::path tree = top / "tree";
    testsupport::WriteFile(tree / "sub/a.tmp", "listed");
    testsupport::WriteFile(tree / "b.tmp", "listed too");
    // It has the same name as the listed file but another content, so the checks at the end can
    // tell which of the two was touched.
    testsupport::WriteFile(top / "outside/a.tmp", "never listed");
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Recycle = recycle;
    stored.Rules = {{tree.string(), "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    QCOMPARE(form.ListView->model()->RowCount(), 2);
    form.ListView->SelectAll();
    // After these two steps the listed path tree/sub/a.tmp leads to outside/a.tmp, a file the
    // sweep never saw. The link's target is relative to the folder the link lies in, so ../outside
    // is the one beside the tree.
    fs::rename(tree / "sub", tree / "sub_moved");
    fs::create_directory_symlink("../outside", tree / "sub");
    QTest::keyClick(form.ListView->detailsView(), Qt::Key_Delete);

    QCOMPARE(testsupport::ReadFile(top / "outside/a.tmp"), std::string("never listed"));
    // The listed file is no longer at its listed path, so it is not searched for under the new
    // folder name either.
    QCOMPARE(testsupport::ReadFile(tree / "sub_moved/a.tmp"), std::string("listed"));
    QVERIFY(!fs::exists(tree / "b.tmp"));
    QCOMPARE(Captions(form.ListView), QStringList{QStringLiteral("a.tmp")});
    // b.tmp and its row are gone, so the remaining row has number 0. It keeps its selection, and
    // the status bar counts it as 1 of 1.
    QCOMPARE(form.ListView->SelectedRows(), QList<int>{0});
    QCOMPARE(program.Panel(1), QStringLiteral("Selected: 1 of 1"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
