// The rule editor shown offscreen and driven as a user would: its window and
// parts, the pre-fill in add and edit mode, OK and Cancel, the visibility
// rule, the spin edits, the tab order, and both pickers answered from a timer.

#include "main_program/windows/Wizard.h"

#include "main_program/engine/SweepRule.h"
#include "main_program/windows/MainSweepWindow.h"
#include "platform/files/UserFormat.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ItemListView.h"
#include "platform/gui/SystemImageList.h"

#include "tests/support/FormParts.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using dustrel::SweepRule;
using dustrel::TFileCompType;
using dustrel::TForm2;
using dustrel::TSizeUnit;

namespace {

// A rule list as the main window keeps one: rows of five texts and an icon.
class RuleList : public dustrel::RuleListRows {
public:
    // One row of the list: the rule's texts, its icon and whether the user has it selected. The
    // image starts at -1, so a row the editor appends shows whether the editor gave it an icon.
    struct Row {
        SweepRule rule;
        int image = -1;
        bool selected = false;
    };
    // Open to the tests, which compare it, copy it before an opening and change it between
    // openings without going through the interface the editor uses.
    std::vector<Row> rows;

    // Puts a row in place as if it had been there before the editor opened. Rows are unselected
    // unless the test says so, and edit mode needs a selected one.
    void Add(const SweepRule& rule, int image = 7, bool selected = false) { rows.push_back({rule, image, selected}); }
    // The new row is the last one and its index is given back: with one row present, the second is
    // added and 1 returned. It comes unselected, so a test that edits it afterwards has to select
    // it first. Adding may move the rows in memory, so no reference to a row should be held across
    // this call.
    int AppendRow() override
    {
        rows.push_back({});
        return static_cast<int>(rows.size()) - 1;
    }
    // The first selected row in list order, or -1 when none is. ItemListRuleRows is expected to
    // choose the same way, as onTheRealRuleList shows.
    int SelectedRow() const override
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].selected)
                return static_cast<int>(i);
        }
        return -1;
    }
    // An index of -1 turns into the largest size_t here, and at() throws for it instead of
    // touching memory outside the list. The three methods below check their index in the same way.
    SweepRule Rule(int row) const override { return rows.at(static_cast<std::size_t>(row)).rule; }
    void SetRule(int row, const SweepRule& rule) override { rows.at(static_cast<std::size_t>(row)).rule = rule; }
    int ImageIndex(int row) const override { return rows.at(static_cast<std::size_t>(row)).image; }
    void SetImageIndex(int row, int image) override { rows.at(static_cast<std::size_t>(row)).image = image; }
};

using testsupport::Part;
using testsupport::Text;

using testsupport::WhenModalOpens;

// One opening of the editor, as the main window makes it: `act` runs once the
// dialog is up and must end it through its buttons. Gives the dialog's
// result; a dialog that does not close ends the test as a failure.
int Open(dustrel::RuleListRows& list, bool addMode, std::function<void(TForm2*)> act, QWidget* pickerOwner = nullptr,
         QWidget* parent = nullptr)
{
    // The form lives only as long as this call. Whatever a test wants to compare afterwards has to
    // be copied out inside `act`; pointers to the form's controls are dead once Open returns.
    TForm2 form(list, addMode, pickerOwner, parent);
    // Has to be arranged before exec(), which does not return until the dialog is finished.
    WhenModalOpens<TForm2>([act](TForm2* shown) { act(shown); });
    // Ends an opening that hangs, so one stuck dialog does not hold up the whole run. The form is
    // the connection's context, so the handler cannot run for a form that is gone.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] {
        qWarning("the editor did not close");
        // Whatever it left open above it goes first.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            // Stops at the editor itself, which done() ends below, and at a window that refuses to
            // close, since that one would stay the active modal window and the loop would go round
            // forever.
            if (modal == &form || !modal->close())
                break;
        }
        // -1 is neither Rejected (0) nor Accepted (1), so a test that compares the result fails.
        // close() would not do here: the editor refuses it, as escapeAndCloseDoNotClose shows.
        form.done(-1);
    });
    // Half a minute, well above the ten seconds that the longest wait inside an opening may take.
    // The timer fires from the event loop that exec() runs, or from that of a picker on top of it.
    guard.start(30000);
    return form.exec();
}

// Types `name` into the picker's name box and confirms it, as a user does.
// The name box keeps the focus meanwhile: the picker lists folders from a
// thread of its own and, while the box has no focus, a listing that arrives
// late would put the selection's name in place of the typed one.
void Choose(QFileDialog* picker, const QString& name)
{
    // The object name of the name box in Qt's own file dialog; a native dialog has no such child.
    // When a check in this helper fails, it leaves only the helper, and the picker stays open
    // until the guard in Open closes it.
    auto* box = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(box);
    picker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(picker));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->setText(name);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own handling of the typed name still runs.
    static_cast<QDialog*>(picker)->accept();
}

// Has the signature Open wants for `act`, so it can be passed as it is when a test has nothing
// else to do in the editor.
void ClickOk(TForm2* form)
{
    QTest::mouseClick(Part<QPushButton>(form, "Button1"), Qt::LeftButton);
}

// The way out for tests that only look: it ends the dialog with Rejected, and the list stays as it
// was.
void ClickCancel(TForm2* form)
{
    QTest::mouseClick(Part<QPushButton>(form, "Button3"), Qt::LeftButton);
}

// What the user sees of the editor's controls.
struct Shown {
    // Texts are copies, so they outlast the form. An empty optional means the control was hidden,
    // which keeps it apart from a control that shows an empty text.
    QString location;
    QString fileSpec;
    bool subDirs = false;
    QString age;
    std::optional<QString> days; // the spin edit's text when it shows
    QString size;
    std::optional<QString> amount; // the spin edit's text when it shows
    std::optional<QString> unit;   // CBByte's item when it shows
    bool daysLabel = false;
};

// Call it while the editor is on screen. A child of a hidden window counts as not visible, so
// after the dialog has closed every optional would come back empty and daysLabel false.
Shown Read(TForm2* form)
{
    Shown s;
    s.location = Part<QLineEdit>(form, "EditLoc")->text();
    s.fileSpec = Part<QLineEdit>(form, "EditFile")->text();
    s.subDirs = Part<QCheckBox>(form, "CBIncSubDir")->isChecked();
    s.age = Part<QComboBox>(form, "CBAge")->currentText();
    s.size = Part<QComboBox>(form, "CBSize")->currentText();
    auto* editAge = Part<dustrel::TSpinEdit>(form, "EditAge");
    auto* editSize = Part<dustrel::TSpinEdit>(form, "EditSize");
    auto* byte = Part<QComboBox>(form, "CBByte");
    if (editAge->isVisible())
        s.days = editAge->text();
    if (editSize->isVisible())
        s.amount = editSize->text();
    if (byte->isVisible())
        s.unit = byte->currentText();
    s.daysLabel = Part<QLabel>(form, "Label5")->isVisible();
    return s;
}

// Shorthand for a rule without an exception; Except keeps its default. Two blanks as age or size
// stand for no criterion, and one blank as the last text for subfolders not included.
SweepRule Rule(const char* location, const char* specs, const char* age, const char* size, const char* subDir)
{
    return {location, specs, age, size, subDir};
}

// The focused control, counting a spin edit's own text box as the spin edit.
QWidget* FocusedControl()
{
    // Null when no widget of the application has the focus, for instance before the window is
    // active.
    QWidget* focus = QApplication::focusWidget();
    // The text box is a direct child of its spin box, so one step up finds the control the tests
    // know by name.
    if (focus && qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
        return focus->parentWidget();
    return focus;
}

// The handler that was in place before the filter below. initTestCase fills it, at a time when
// QtTest's own handler is already installed, so warnings still reach the test log.
QtMessageHandler testHandler = nullptr;

// The offscreen platform remarks on every stay-on-top window it cannot
// raise; those remarks say nothing about the editor.
void WithoutPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Compared by its beginning only, so the rest of the remark may vary. Other messages go on to
    // the earlier handler, among them the warning Open gives when the editor did not close.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    testHandler(type, context, message);
}

} // namespace

// Most tests fill a list, open the editor through Open, act and copy what they saw inside the
// lambda, and compare after it has returned. The comparing is left until then because a failed
// QtTest check returns only from the function it stands in: inside the lambda it would leave the
// dialog up until the guard ends it.
class RuleEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole run, and before any window is shown.
    void initTestCase() { testHandler = qInstallMessageHandler(WithoutPlatformRemarks); }
    // QtTest calls this before each test and before each data row of a test, so no row finds files
    // another one left in its home.
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void windowAndParts();
    void everyTextShowsWhole();
    void addWithNothingEntered();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void editRoundTrip_data();
    void editRoundTrip();
    void prefillOfCriteria_data();
    void prefillOfCriteria();
    void subDirTextOtherThanYesOpensUnchecked_data();
    void subDirTextOtherThanYesOpensUnchecked();
    void sizeWrittenUnderAnotherLocale();
    void editKeepsTheIcon();
    void onTheRealRuleList();
    void okKeepsTheCriteriaWithTheRow();
    void visibilityRule();
    void criteriaWrittenReadBackByTheSweepReaders();
    void negativeInputBecomesZero();
    void invalidSpinTextCountsAsZero();
    void tabOrder();
    void exceptionField();
    void exceptionWrittenAsTypedAndReadBack();
    void exceptionOnTheRealRuleList();
    void escapeAndCloseDoNotClose();
    void enterPressesOk();
    void hintsOnTheStatusLineAndAsTooltips();
    void conversionErrorStopsThePrefill_data();
    void conversionErrorStopsThePrefill();
    void folderPicker();
    void filePickerSplitsTheName();
    void filePickerAtTheRoot();
    void filePickerShowsNamesWithoutADot();

private:
    // An optional, so that init can build a new one and cleanup can destroy it while the test
    // object lives on. The picker tests that need real folders take their paths from its Root().
    std::optional<testsupport::TestHome> home_;
};

// The form is shown without exec(), so the checks stand in the test itself and a failed one ends
// it at once. Add mode with an empty list gives the plain opening state.
void RuleEditorTest::windowAndParts()
{
    RuleList list;
    TForm2 form(list, true, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Dustrel"));
    QCOMPARE(form.size(), QSize(385, 179));
    // Equal limits mean the user cannot resize the dialog, which the fixed places below rely on.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    // The type has to be masked out and compared as a whole: Qt::Tool shares its bits with
    // Qt::Dialog and Qt::Popup, so a plain bit test would also pass for those.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));

    struct Place {
        const char* name;
        QRect rect;
    };
    // Left, top, width and height inside the form. The left column ends at 48 + 161 = 209, and its
    // browse buttons start at 216, seven pixels further on; the right column runs from 256 to 256
    // + 121 = 377.
    const Place places[] = {
        {"AnimatedSymbol1", {8, 16, 32, 32}}, {"EditLoc", {48, 24, 161, 21}},  {"ExplorerButton2", {216, 22, 25, 25}},
        {"CBIncSubDir", {48, 48, 161, 17}},   {"EditFile", {48, 96, 161, 21}}, {"ExplorerButton1", {216, 94, 25, 25}},
        {"CBAge", {256, 24, 121, 21}},        {"EditAge", {288, 48, 57, 22}},  {"CBSize", {256, 96, 121, 21}},
        {"EditSize", {256, 120, 57, 22}},     {"CBByte", {320, 120, 57, 21}},  {"Button1", {272, 152, 50, 20}},
        {"Button3", {328, 151, 50, 20}},
    };
    for (const Place& place : places)
        QCOMPARE(Part<QWidget>(&form, place.name)->geometry(), place.rect);
    // Only the positions are fixed here. Whether the texts have enough room depends on the font,
    // and everyTextShowsWhole measures that.
    const std::pair<const char*, QPoint> labels[] = {
        {"Label1", {48, 8}}, {"Label2", {48, 80}}, {"Label3", {256, 8}}, {"Label4", {256, 80}}, {"Label5", {352, 56}},
    };
    for (const auto& [name, at] : labels)
        QCOMPARE(Part<QLabel>(&form, name)->pos(), at);

    QCOMPARE(Text(&form, "Label1"), QStringLiteral("Location:"));
    QCOMPARE(Text(&form, "Label2"), QStringLiteral("File or File Specification:"));
    QCOMPARE(Text(&form, "Label3"), QStringLiteral("File Age:"));
    QCOMPARE(Text(&form, "Label4"), QStringLiteral("File Size:"));
    QCOMPARE(Text(&form, "Label5"), QStringLiteral("Days"));
    QCOMPARE(Part<QCheckBox>(&form, "CBIncSubDir")->text(), QStringLiteral("Include Subfolders"));
    QCOMPARE(Part<QPushButton>(&form, "Button1")->text(), QStringLiteral("&Ok"));
    QCOMPARE(Part<QPushButton>(&form, "Button3")->text(), QStringLiteral("&Cancel"));
    QVERIFY(Part<QPushButton>(&form, "Button1")->isDefault());
    QVERIFY(!Part<QPushButton>(&form, "Button3")->isDefault());

    // The order matters beyond the looks: other tests pick a comparison by keys. Home gives "Equal
    // to", two steps down from there "Greater than or equal to", End gives "None", and two steps
    // up from "None" "Less than".
    const QStringList comparisons = {
        QStringLiteral("Equal to"),
        QStringLiteral("Greater than"),
        QStringLiteral("Greater than or equal to"),
        QStringLiteral("Less than"),
        QStringLiteral("Less than or equal to"),
        QStringLiteral("None"),
    };
    for (const char* name : {"CBAge", "CBSize"}) {
        auto* combo = Part<QComboBox>(&form, name);
        QVERIFY(!combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, comparisons);
        // Six comparisons, so the drop-down has to show at least six rows to do without a scroll
        // bar.
        QVERIFY(combo->maxVisibleItems() >= 6);
    }
    auto* byte = Part<QComboBox>(&form, "CBByte");
    QVERIFY(!byte->isEditable());
    QCOMPARE(byte->count(), 2);
    QCOMPARE(byte->itemText(0), QStringLiteral("Bytes"));
    QCOMPARE(byte->itemText(1), QStringLiteral("KBytes"));

    // The browse buttons show "Browse" as a tooltip; the file spec box has a
    // status text only.
    auto* browseLocation = Part<platform::FlatButton>(&form, "ExplorerButton2");
    auto* browseFile = Part<platform::FlatButton>(&form, "ExplorerButton1");
    auto* editFile = Part<QLineEdit>(&form, "EditFile");
    // The part before the bar is the tooltip, the part after it the status line's text.
    // hintsOnTheStatusLineAndAsTooltips sees the two arrive at their places.
    QCOMPARE(platform::NearestHint(browseLocation), QStringLiteral("Browse|Browse for location"));
    QCOMPARE(platform::NearestHint(browseFile), QStringLiteral("Browse|Browse for file"));
    QCOMPARE(platform::NearestHint(editFile),
             QStringLiteral("File Spec is *.*, *.~*, *.dat, etc...|File Spec is *.*, *.~*, *.dat, etc..."));
    QVERIFY(platform::TooltipEnabled(browseLocation));
    QVERIFY(platform::TooltipEnabled(browseFile));
    QVERIFY(!platform::TooltipEnabled(editFile));
    // Without focus the browse buttons stay out of the Tab walk that tabOrder expects, and a click
    // on one leaves the focus where the user was typing.
    QCOMPARE(browseLocation->focusPolicy(), Qt::NoFocus);
    QCOMPARE(browseFile->focusPolicy(), Qt::NoFocus);
    QVERIFY(!browseLocation->icon().isNull());
    QVERIFY(!browseFile->icon().isNull());

    auto* animation = Part<platform::AnimationControl>(&form, "AnimatedSymbol1");
    QCOMPARE(animation->ResourceNumber(), 150);
    QVERIFY(animation->IsPlaying());
    // The frame moves on only while events are handled, so this waits for it; a single look could
    // still find frame 0.
    QTRY_VERIFY(animation->CurrentFrame() != 0);
}

// Measured as each control draws its text: a list's item in the closed box
// and in its drop-down, a label to the next column or the dialog's edge,
// the check box's text beside its mark, a button's caption inside its frame.
void RuleEditorTest::everyTextShowsWhole()
{
    // Add mode opens with both criteria at "None", which leaves the spin edits, CBByte and the
    // "Days" label hidden. Their sizes can be measured all the same.
    RuleList list;
    TForm2 form(list, true, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    for (const char* name : {"CBAge", "CBSize", "CBByte"}) {
        auto* box = Part<QComboBox>(&form, name);
        // CBByte is hidden while no size is chosen, and a drop-down can be measured only for a box
        // on screen.
        box->show();
        const QFontMetrics metrics(box->font());
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            // Filled in by hand, because the box's own initStyleOption is protected. The style
            // then tells how much of the box is left for text beside the arrow.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.rect = box->rect();
            option.currentText = box->itemText(i);
            // The label is drawn one pixel inside the edit field at each side.
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            QVERIFY2(metrics.horizontalAdvance(box->itemText(i)) <= field.width() - 2,
                     qPrintable(QStringLiteral("%1: \"%2\" in %3 pixels")
                                    .arg(QLatin1String(name), box->itemText(i))
                                    .arg(field.width() - 2)));
        }
        // The view gets its final size when the popup opens, so its rows are measured only after
        // it is visible.
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        // The drop-down is as wide as its widest item wants, as the view
        // measures its items itself.
        const int wanted = view->sizeHintForColumn(0);
        // Each row's rectangle is cut down to what the viewport shows, so a drop-down that is too
        // narrow gives a width below `wanted`. As `wanted` is the widest item's, the short items
        // are held to it as well.
        for (int i = 0; i < box->count(); ++i) {
            const QRect shown = view->visualRect(view->model()->index(i, 0)).intersected(view->viewport()->rect());
            QVERIFY2(shown.width() >= wanted, qPrintable(QStringLiteral("%1 drop-down: \"%2\" wants %3, has %4")
                                                             .arg(QLatin1String(name), box->itemText(i))
                                                             .arg(wanted)
                                                             .arg(shown.width())));
        }
        // All six rows without scrolling.
        QVERIFY(!view->verticalScrollBar()->isVisible());
        // Closed before the next box is opened, so that one popup does not lie over the other.
        box->hidePopup();
    }

    // The right limit for each label, in form pixels: 209 is the end of the left column's boxes
    // (48 + 161), 248 stays eight short of the right column at 256, 377 is the end of the right
    // column's boxes (256 + 121) and 385 is the dialog's edge.
    const std::pair<const char*, int> labels[] = {
        {"Label1", 209}, {"Label2", 248}, {"Label3", 377}, {"Label4", 377}, {"Label5", 385}, {"Label6", 248},
    };
    for (const auto& [name, right] : labels) {
        auto* label = Part<QLabel>(&form, name);
        // Two things can go wrong, and both are checked: the label may be narrower than its text,
        // which cuts it off, or wide enough but running past its limit into what lies beside it.
        const int needed = label->sizeHint().width();
        QVERIFY2(label->width() >= needed && label->x() + label->width() <= right,
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3 from %4, up to %5")
                                .arg(QLatin1String(name), label->text())
                                .arg(needed)
                                .arg(label->x())
                                .arg(right)));
        QVERIFY2(label->height() >= label->sizeHint().height(), name);
    }

    auto* check = Part<QCheckBox>(&form, "CBIncSubDir");
    QStyleOptionButton checkOption;
    checkOption.initFrom(check);
    checkOption.rect = check->rect();
    checkOption.text = check->text();
    // The room the style leaves for the text once the mark and the gap beside it are taken off.
    const QRect checkText = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &checkOption, check);
    QVERIFY2(check->fontMetrics().horizontalAdvance(check->text()) <= checkText.width(),
             qPrintable(QStringLiteral("check box text in %1 pixels").arg(checkText.width())));
    QVERIFY(check->fontMetrics().height() <= check->height());

    for (const char* name : {"Button1", "Button3"}) {
        auto* button = Part<QPushButton>(&form, name);
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The ampersand marks the Alt key and is not drawn: "&Ok" is measured as "Ok".
        const QString caption = QString(button->text()).remove(u'&');
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) <= contents.width()
                     && button->fontMetrics().height() <= contents.height(),
                 qPrintable(QStringLiteral("%1: \"%2\" in %3 x %4")
                                .arg(QLatin1String(name), caption)
                                .arg(contents.width())
                                .arg(contents.height())));
    }
}

// The selected row holds values unlike the expected ones, so any of them turning up in the
// controls or in the new row would show that add mode had read it.
void RuleEditorTest::addWithNothingEntered()
{
    RuleList list;
    list.Add(Rule("/srv", "*.tmp", "> 3 Days", "  ", " "), 9, true);
    Shown before;
    QString focused;
    const int result = Open(list, true, [&](TForm2* form) {
        before = Read(form);
        // Taken before the click, which would move the focus or close the form. An empty name
        // stands for no focus at all.
        focused = FocusedControl() ? FocusedControl()->objectName() : QString();
        ClickOk(form);
    });
    QCOMPARE(result, int(QDialog::Accepted));

    // Add mode ignores the selected row.
    QCOMPARE(before.location, QString());
    QCOMPARE(before.fileSpec, QString());
    QVERIFY(before.subDirs);
    QCOMPARE(before.age, QStringLiteral("None"));
    QCOMPARE(before.size, QStringLiteral("None"));
    QVERIFY(!before.days && !before.amount && !before.unit && !before.daysLabel);
    QCOMPARE(focused, QStringLiteral("Button1"));

    QCOMPARE(list.rows.size(), std::size_t(2));
    QCOMPARE(list.rows[0].rule, Rule("/srv", "*.tmp", "> 3 Days", "  ", " "));
    // What untouched controls write: the empty location becomes "/", the empty file spec stays
    // empty, the two "None" boxes give two blanks each, and the check box, set in a new rule,
    // gives "Yes".
    QCOMPARE(list.rows[1].rule, Rule("/", "", "  ", "  ", "Yes"));
    // "/" is a mount root: the drive's icon.
    QCOMPARE(list.rows[1].image, int(platform::SystemImageList::kDriveIndex));
}

// Both modes, because OK takes a different way in each: adding makes a new row, editing overwrites
// the selected one.
void RuleEditorTest::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("addMode");
    QTest::newRow("add") << true;
    QTest::newRow("edit") << false;
}

void RuleEditorTest::cancelChangesNothing()
{
    QFETCH(bool, addMode);
    RuleList list;
    list.Add(Rule("/srv/cache", "*.dat", ">=7 Days", "< 1,000 Bytes", "Yes"), 4, true);
    // A copy of the whole list. The row count would give away an added row, the rule and icon a
    // changed one.
    const auto before = list.rows;
    const int result = Open(list, addMode, [](TForm2* form) {
        // In edit mode the keys join the text already filled in, in add mode they fill an empty
        // box. Either way the controls differ from the stored rule when Cancel is pressed.
        QTest::keyClicks(Part<QLineEdit>(form, "EditLoc"), QStringLiteral("/elsewhere"));
        QTest::keyClicks(Part<QLineEdit>(form, "EditFile"), QStringLiteral("*.bak"));
        ClickCancel(form);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(list.rows.size(), before.size());
    QCOMPARE(list.rows[0].rule, before[0].rule);
    QCOMPARE(list.rows[0].image, before[0].image);
}

// Six comparisons by six numbers by two units make 72 rows, with names like "less_30_KBytes". From
// 1000 on the size text holds a separator, 1234567 needs two of them, and 2147483647 is the
// largest 32-bit int.
void RuleEditorTest::editRoundTrip_data()
{
    QTest::addColumn<int>("comp");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("kilobytes");
    const std::pair<const char*, TFileCompType> comps[] = {
        {"equal", TFileCompType::fctEqual},
        {"greater", TFileCompType::fctGreaterThan},
        {"greater_or_equal", TFileCompType::fctGreaterThanOrEqual},
        {"less", TFileCompType::fctLessThan},
        {"less_or_equal", TFileCompType::fctLessThanOrEqual},
        {"none", TFileCompType::fctNone},
    };
    for (const auto& [name, comp] : comps) {
        for (const int number : {0, 30, 1000, 2048, 1234567, 2147483647}) {
            for (const bool kilobytes : {false, true}) {
                QTest::addRow("%s_%d_%s", name, number, kilobytes ? "KBytes" : "Bytes")
                    << int(comp) << number << kilobytes;
            }
        }
    }
}

// Writes a rule with the same formatters the program has, opens it and presses OK untouched. The
// rule must come back letter for letter, so reading a text into the controls and writing it out
// again have to be exact opposites.
void RuleEditorTest::editRoundTrip()
{
    QFETCH(int, comp);
    QFETCH(int, number);
    QFETCH(bool, kilobytes);
    const auto c = static_cast<TFileCompType>(comp);
    // Even numbers include subfolders and odd ones (1234567 and 2147483647) do not, so both states
    // of the check box make the trip. The comma has to be the separator the editor writes with, or
    // sizes from 1000 up would come back different.
    const SweepRule rule{"/home/user/My Files", "*.~*", dustrel::FormatAgeText(c, number),
                         dustrel::FormatSizeText(c, number, kilobytes ? TSizeUnit::suKBytes : TSizeUnit::suBytes, ","),
                         dustrel::FormatSubDirText(number % 2 == 0)};
    RuleList list;
    list.Add(Rule("/other", "*", "  ", "  ", " "), 3);
    list.Add(rule, 5, true);
    const int result = Open(list, false, ClickOk);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(list.rows.size(), std::size_t(2));
    QCOMPARE(list.rows[1].rule, rule);
    QCOMPARE(list.rows[1].image, 5);
    // The row that was not selected stays as it was; an edit that went by position instead of
    // selection would land here.
    QCOMPARE(list.rows[0].rule, Rule("/other", "*", "  ", "  ", " "));
}

// The last columns give what the controls show. An empty text for days, amount or unit stands for
// a hidden control, which the test matches by reading an empty optional as an empty text.
void RuleEditorTest::prefillOfCriteria_data()
{
    QTest::addColumn<QString>("ageText");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("unit");
    QTest::newRow("at_least_30_days") << QStringLiteral(">=30 Days") << QStringLiteral("  ")
                                      << QStringLiteral("Greater than or equal to") << QStringLiteral("30")
                                      << QStringLiteral("None") << QString() << QString();
    QTest::newRow("equal_2048_kbytes") << QStringLiteral("  ") << QStringLiteral("= 2,048 KBytes")
                                       << QStringLiteral("None") << QString() << QStringLiteral("Equal to")
                                       << QStringLiteral("2048") << QStringLiteral("KBytes");
    QTest::newRow("both") << QStringLiteral("<=7 Days") << QStringLiteral("> 1,234,567 Bytes")
                          << QStringLiteral("Less than or equal to") << QStringLiteral("7")
                          << QStringLiteral("Greater than") << QStringLiteral("1234567") << QStringLiteral("Bytes");
    // A stored blank reads as no criterion.
    QTest::newRow("blank_texts") << QStringLiteral(" ") << QStringLiteral("") << QStringLiteral("None") << QString()
                                 << QStringLiteral("None") << QString() << QString();
}

// The amount box shows bare digits and the unit stays as stored: "= 2,048 KBytes" opens as 2048
// and KBytes, without a separator and without being turned into bytes.
void RuleEditorTest::prefillOfCriteria()
{
    QFETCH(QString, ageText);
    QFETCH(QString, sizeText);
    QFETCH(QString, age);
    QFETCH(QString, days);
    QFETCH(QString, size);
    QFETCH(QString, amount);
    QFETCH(QString, unit);
    RuleList list;
    list.Add({"/var/tmp", "*.log", ageText.toStdString(), sizeText.toStdString(), "Yes"}, 2, true);
    Shown shown;
    Open(list, false, [&](TForm2* form) {
        shown = Read(form);
        ClickCancel(form);
    });
    QCOMPARE(shown.location, QStringLiteral("/var/tmp"));
    QCOMPARE(shown.fileSpec, QStringLiteral("*.log"));
    QVERIFY(shown.subDirs);
    QCOMPARE(shown.age, age);
    QCOMPARE(shown.days.value_or(QString()), days);
    // The word "Days" comes and goes together with the number it belongs to.
    QCOMPARE(shown.daysLabel, !days.isEmpty());
    QCOMPARE(shown.size, size);
    QCOMPARE(shown.amount.value_or(QString()), amount);
    QCOMPARE(shown.unit.value_or(QString()), unit);
}

// The text has to match exactly. Another case or a trailing blank already opens the box unchecked,
// and OK would then write the rule without subfolders.
void RuleEditorTest::subDirTextOtherThanYesOpensUnchecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    QTest::newRow("Yes") << QStringLiteral("Yes") << true;
    QTest::newRow("yes") << QStringLiteral("yes") << false;
    QTest::newRow("YES") << QStringLiteral("YES") << false;
    QTest::newRow("blank") << QStringLiteral(" ") << false;
    QTest::newRow("Yes_blank") << QStringLiteral("Yes ") << false;
}

void RuleEditorTest::subDirTextOtherThanYesOpensUnchecked()
{
    QFETCH(QString, text);
    QFETCH(bool, checked);
    RuleList list;
    list.Add({"/data", "*", "  ", "  ", text.toStdString()}, 1, true);
    // Starts as the opposite of what is expected, so the comparison also fails when the lambda did
    // not run.
    bool shownChecked = !checked;
    Open(list, false, [&](TForm2* form) {
        shownChecked = Read(form).subDirs;
        ClickCancel(form);
    });
    QCOMPARE(shownChecked, checked);
}

// A rule made under fr_FR (grouped by U+202F), edited under de_DE: the size
// reads back, and OK writes it again with the user's own separator.
void RuleEditorTest::sizeWrittenUnderAnotherLocale()
{
    // The format is shared by the whole program, so it is kept here and put back after the
    // opening.
    const platform::UserFormat saved = platform::CurrentUserFormat();
    platform::SetUserFormat({".", saved.shortDateFormat});
    RuleList list;
    list.Add({"/data", "*.iso", "  ", "> 100\u202f000 Bytes", "Yes"}, 1, true);
    Shown shown;
    QMessageBox* error = nullptr;
    Open(list, false, [&](TForm2* form) {
        // Gives a message box about a text that cannot be read the time to come up. None is
        // expected, but without the wait one could be missed.
        QTest::qWait(20);
        error = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        shown = Read(form);
        // The box runs a loop inside the editor's, so it has to end before the editor can. Later
        // the pointer is only compared with null, as the box itself may be gone by then.
        if (error)
            error->accept();
        ClickOk(form);
    });
    // Put back before the first check, because a failed check leaves the test at once and would
    // hand the changed format to the tests that follow.
    platform::SetUserFormat(saved);
    QVERIFY(!error);
    QCOMPARE(shown.size, QStringLiteral("Greater than"));
    QCOMPARE(shown.amount.value_or(QString()), QStringLiteral("100000"));
    QCOMPARE(shown.unit.value_or(QString()), QStringLiteral("Bytes"));
    // The whole way of the number: "100", U+202F, "000" is read as 100000, shown without a
    // separator and written as "100.000" with the separator now in force.
    QCOMPARE(QString::fromStdString(list.rows[0].rule.SizeText), QStringLiteral("> 100.000 Bytes"));
}

// The location is changed to "/", which gives a new row the drive's icon (see
// addWithNothingEntered). An edited row is expected to keep the 43 it had.
void RuleEditorTest::editKeepsTheIcon()
{
    RuleList list;
    list.Add(Rule("/data/old", "*.tmp", "  ", "  ", "Yes"), 42);
    list.Add(Rule("/data/second", "*.bak", "  ", "  ", "Yes"), 43, true);
    list.rows[0].selected = false;
    Open(list, false, [](TForm2* form) {
        auto* location = Part<QLineEdit>(form, "EditLoc");
        location->selectAll();
        QTest::keyClicks(location, QStringLiteral("/"));
        auto* subDirs = Part<QCheckBox>(form, "CBIncSubDir");
        // Aims at the mark at the left end. A check box takes clicks on its mark and text only, so
        // the middle of a box wider than its text could miss.
        QTest::mouseClick(subDirs, Qt::LeftButton, {}, QPoint(8, subDirs->height() / 2));
        ClickOk(form);
    });
    QCOMPARE(list.rows[1].rule, Rule("/", "*.bak", "  ", "  ", " "));
    QCOMPARE(list.rows[1].image, 43);
    QCOMPARE(list.rows[0].rule, Rule("/data/old", "*.tmp", "  ", "  ", "Yes"));
}

// The same editing and adding as above, but through ItemListRuleRows on the list view the main
// window uses, where a rule is a row of six texts in the order of these columns.
void RuleEditorTest::onTheRealRuleList()
{
    platform::ItemListView view;
    view.SetColumns({{QStringLiteral("Location")},
                     {QStringLiteral("File Specs")},
                     {QStringLiteral("File Age")},
                     {QStringLiteral("File Size")},
                     {QStringLiteral("Include SubDir")},
                     {QStringLiteral("Except")}});
    auto texts = [](const char* location) {
        return QStringList{QString::fromUtf8(location), QStringLiteral("*.tmp"), QStringLiteral("> 30 Days"),
                           QStringLiteral("  "), QStringLiteral("Yes"), QString()};
    };
    view.model()->AppendRow({texts("/zeta"), 11, "/zeta"});
    // The escaped bytes are an accented letter in UTF-8. They check that a location survives the
    // way from the list through the rule's byte string into the edit box and back.
    view.model()->AppendRow({texts("/alpha/\xc3\xa9t\xc3\xa9"), 12, "/alpha/\xc3\xa9t\xc3\xa9"});
    view.model()->AppendRow({texts("/beta"), 13, "/beta"});
    // Several rows selected: the first of them in list order is edited.
    for (int row : {2, 1})
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dustrel::ItemListRuleRows rows(view);

    QString shownLocation;
    Open(rows, false, [&](TForm2* form) {
        shownLocation = Part<QLineEdit>(form, "EditLoc")->text();
        auto* spec = Part<QLineEdit>(form, "EditFile");
        spec->selectAll();
        QTest::keyClicks(spec, QStringLiteral("*.bak"));
        ClickOk(form);
    });
    QCOMPARE(shownLocation, QString::fromUtf8("/alpha/\xc3\xa9t\xc3\xa9"));
    QCOMPARE(view.model()->Row(1).texts,
             (QStringList{QString::fromUtf8("/alpha/\xc3\xa9t\xc3\xa9"), QStringLiteral("*.bak"),
                          QStringLiteral("> 30 Days"), QStringLiteral("  "), QStringLiteral("Yes"), QString()}));
    // The icon stays with the row although its texts were replaced.
    QCOMPARE(view.model()->Row(1).imageIndex, 12);
    QCOMPARE(view.model()->Row(2).texts, texts("/beta"));

    // Rows 1 and 2 are still selected. Add mode takes no notice of them and puts the new row
    // behind the three others, at index 3.
    Open(rows, true, ClickOk);
    QCOMPARE(view.model()->RowCount(), 4);
    QCOMPARE(view.model()->Row(3).texts, (QStringList{QStringLiteral("/"), QString(), QStringLiteral("  "),
                                                      QStringLiteral("  "), QStringLiteral("Yes"), QString()}));
    QCOMPARE(view.model()->Row(3).imageIndex, int(platform::SystemImageList::kDriveIndex));
}

// The rule OK makes comes with its criteria, and the list row keeps them for
// the sweep, which need not read the shown texts again.
void RuleEditorTest::okKeepsTheCriteriaWithTheRow()
{
    // This list has no "Except" column, so its rows have five texts.
    platform::ItemListView view;
    view.SetColumns({{QStringLiteral("Location")},
                     {QStringLiteral("File Specs")},
                     {QStringLiteral("File Age")},
                     {QStringLiteral("File Size")},
                     {QStringLiteral("Include SubDir")}});
    dustrel::ItemListRuleRows rows(view);
    Open(rows, true, [](TForm2* form) {
        auto* age = Part<QComboBox>(form, "CBAge");
        // Home goes to "Equal to" whatever was chosen before, so the two steps down do not depend
        // on the opening state.
        QTest::keyClick(age, Qt::Key_Home);
        QTest::keyClick(age, Qt::Key_Down);
        QTest::keyClick(age, Qt::Key_Down); // "Greater than or equal to"
        auto* days = Part<dustrel::TSpinEdit>(form, "EditAge");
        // The box opens with "0" in it. Selecting it first makes the typed digits replace that
        // instead of joining it.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("30"));
        ClickOk(form);
    });
    QCOMPARE(view.model()->RowCount(), 1);
    const SweepRule rule = rows.Rule(0);
    QCOMPARE(rule.AgeText, std::string(">=30 Days"));
    // Checked first, because the lines below reach through it.
    QVERIFY(rule.Criteria);
    // The row's data has to hold the very criteria the rule gives, and CriteriaOf has to hand the
    // same ones back instead of making new ones from the texts.
    QVERIFY(view.model()->Row(0).data == rule.Criteria);
    QVERIFY(rule.Criteria->ReadFrom(rule, platform::CurrentUserFormat().groupSeparator));
    QVERIFY(dustrel::CriteriaOf(rule, platform::CurrentUserFormat().groupSeparator) == rule.Criteria);
    QCOMPARE(int(rule.Criteria->age.Get().comp), int(TFileCompType::fctGreaterThanOrEqual));
    QCOMPARE(rule.Criteria->age.Get().days, 30);
    QVERIFY(rule.Criteria->incSubDir);
}

// The four looks are taken one after the other in a single opening, so they show the controls both
// appearing and going away again. Age and size are changed in turn to show that one leaves the
// other's controls alone.
void RuleEditorTest::visibilityRule()
{
    RuleList list;
    Shown afterLess, afterNone, sizeShown, sizeHidden;
    Open(list, true, [&](TForm2* form) {
        auto* age = Part<QComboBox>(form, "CBAge");
        auto* size = Part<QComboBox>(form, "CBSize");
        // From "None", two steps up is "Less than".
        QTest::keyClick(age, Qt::Key_Up);
        QTest::keyClick(age, Qt::Key_Up);
        afterLess = Read(form);
        // Leaves a number behind in the box before "None" hides it, for the check on the written
        // texts at the end.
        QTest::keyClicks(Part<dustrel::TSpinEdit>(form, "EditAge"), QStringLiteral("12"));
        QTest::keyClick(age, Qt::Key_End);
        afterNone = Read(form);

        QTest::keyClick(size, Qt::Key_Home);
        sizeShown = Read(form);
        QTest::keyClicks(Part<dustrel::TSpinEdit>(form, "EditSize"), QStringLiteral("99"));
        QTest::keyClick(size, Qt::Key_End);
        sizeHidden = Read(form);
        ClickOk(form);
    });
    QCOMPARE(afterLess.age, QStringLiteral("Less than"));
    // The word "hidden" makes a failure readable and cannot be mistaken for a number: it turns up
    // only when the control was not visible.
    QCOMPARE(afterLess.days.value_or(QStringLiteral("hidden")), QStringLiteral("0"));
    QVERIFY(afterLess.daysLabel);
    QVERIFY(!afterLess.amount && !afterLess.unit);
    QCOMPARE(afterNone.age, QStringLiteral("None"));
    QVERIFY(!afterNone.days && !afterNone.daysLabel);

    QCOMPARE(sizeShown.size, QStringLiteral("Equal to"));
    QCOMPARE(sizeShown.amount.value_or(QStringLiteral("hidden")), QStringLiteral("0"));
    QCOMPARE(sizeShown.unit.value_or(QStringLiteral("hidden")), QStringLiteral("Bytes"));
    QVERIFY(!sizeShown.days);
    QVERIFY(!sizeHidden.amount && !sizeHidden.unit);

    // The hidden spin edits held numbers; "None" writes no criterion all the same.
    QCOMPARE(list.rows.size(), std::size_t(1));
    QCOMPARE(list.rows[0].rule.AgeText, std::string("  "));
    QCOMPARE(list.rows[0].rule.SizeText, std::string("  "));
}

// Types a full rule in by keys and gives the written texts to the parsers, so the editor's way of
// writing and the sweep's way of reading are held to the same format.
void RuleEditorTest::criteriaWrittenReadBackByTheSweepReaders()
{
    RuleList list;
    Open(list, true, [](TForm2* form) {
        QTest::keyClicks(Part<QLineEdit>(form, "EditLoc"), QStringLiteral("/home/user/Temp files"));
        QTest::keyClicks(Part<QLineEdit>(form, "EditFile"), QStringLiteral(" *.tmp "));
        auto* age = Part<QComboBox>(form, "CBAge");
        QTest::keyClick(age, Qt::Key_Home);
        QTest::keyClick(age, Qt::Key_Down);
        QTest::keyClick(age, Qt::Key_Down); // "Greater than or equal to"
        auto* days = Part<dustrel::TSpinEdit>(form, "EditAge");
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("30"));
        auto* size = Part<QComboBox>(form, "CBSize");
        QTest::keyClick(size, Qt::Key_Up);
        QTest::keyClick(size, Qt::Key_Up); // "Less than"
        auto* amount = Part<dustrel::TSpinEdit>(form, "EditSize");
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("2048"));
        // CBByte opens on "Bytes", so one step down is "KBytes". It can be used at this point
        // because a size comparison has been chosen above.
        QTest::keyClick(Part<QComboBox>(form, "CBByte"), Qt::Key_Down); // "KBytes"
        ClickOk(form);
    });
    QCOMPARE(list.rows.size(), std::size_t(1));
    const SweepRule& rule = list.rows[0].rule;
    // The file spec is kept exactly as typed, blanks and all.
    QCOMPARE(rule, Rule("/home/user/Temp files", " *.tmp ", ">=30 Days", "< 2,048 KBytes", "Yes"));

    const dustrel::AgeCriterion age = dustrel::ParseAgeText(rule.AgeText);
    QCOMPARE(int(age.comp), int(TFileCompType::fctGreaterThanOrEqual));
    QCOMPARE(age.days, 30);
    const dustrel::SizeCriterion size = dustrel::ParseSizeText(rule.SizeText, ",");
    QCOMPARE(int(size.comp), int(TFileCompType::fctLessThan));
    QCOMPARE(size.amount, 2048);
    QCOMPARE(int(size.unit), int(TSizeUnit::suKBytes));
    // A KByte counts as 1000 bytes: 2048 x 1000 = 2048000, not the 2097152 that 1024 would give.
    QCOMPARE(dustrel::SizeInBytes(size.amount, size.unit), std::int64_t(2048000));
    QVERIFY(dustrel::ParseSubDirText(rule.SubDirText));
}

// The box corrects itself while the user types: "-" replaces the selected 5 and stays, then 7
// makes "-7", a negative number, and the text turns into "0". A step down from 0 stays at 0.
void RuleEditorTest::negativeInputBecomesZero()
{
    RuleList list;
    list.Add(Rule("/data", "*", "= 5 Days", "> 3 Bytes", "Yes"), 1, true);
    QString afterSign, afterDigit, afterDown, sizeTyped;
    Open(list, false, [&](TForm2* form) {
        auto* days = Part<dustrel::TSpinEdit>(form, "EditAge");
        days->setFocus();
        days->selectAll();
        QTest::keyClick(days, Qt::Key_Minus);
        afterSign = days->text(); // a lone sign is no number yet and stays
        QTest::keyClick(days, Qt::Key_7);
        afterDigit = days->text();
        QTest::keyClick(days, Qt::Key_Down);
        afterDown = days->text();

        auto* amount = Part<dustrel::TSpinEdit>(form, "EditSize");
        amount->setFocus();
        // Home puts the caret before the stored 3, so the sign makes a complete negative number at
        // once and is corrected at once.
        QTest::keyClick(amount, Qt::Key_Home);
        QTest::keyClick(amount, Qt::Key_Minus); // "-3"
        sizeTyped = amount->text();
        ClickOk(form);
    });
    QCOMPARE(afterSign, QStringLiteral("-"));
    QCOMPARE(afterDigit, QStringLiteral("0"));
    QCOMPARE(afterDown, QStringLiteral("0"));
    QCOMPARE(sizeTyped, QStringLiteral("0"));
    // The correction reaches the rule as well, and the comparisons chosen before stay as they
    // were.
    QCOMPARE(list.rows[0].rule.AgeText, std::string("= 0 Days"));
    QCOMPARE(list.rows[0].rule.SizeText, std::string("> 0 Bytes"));
}

// Texts that are no valid int stay in the box as typed, and are taken as zero when OK writes the
// rule. 99999999999 is such a text, being above 2147483647. Comparison and unit are kept, so "<=9
// KBytes" becomes "<=0 KBytes".
void RuleEditorTest::invalidSpinTextCountsAsZero()
{
    RuleList list;
    list.Add(Rule("/data", "*", "< 5 Days", "<=9 KBytes", "Yes"), 1, true);
    QString lone, tooLong, letters;
    Open(list, false, [&](TForm2* form) {
        auto* days = Part<dustrel::TSpinEdit>(form, "EditAge");
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("-"));
        lone = days->text();
        auto* amount = Part<dustrel::TSpinEdit>(form, "EditSize");
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("99999999999"));
        tooLong = amount->text();
        QTest::keyClicks(amount, QStringLiteral("ab"));
        letters = amount->text();
        ClickOk(form);
    });
    QCOMPARE(lone, QStringLiteral("-"));
    QCOMPARE(tooLong, QStringLiteral("99999999999"));
    QCOMPARE(letters, tooLong); // letters cannot be typed
    QCOMPARE(list.rows[0].rule.AgeText, std::string("< 0 Days"));
    QCOMPARE(list.rows[0].rule.SizeText, std::string("<=0 KBytes"));
}

void RuleEditorTest::tabOrder()
{
    RuleList list;
    // With both criteria, every control of the order shows.
    list.Add(Rule("/data", "*", "> 1 Days", "> 1 Bytes", "Yes"), 1, true);
    QStringList walked;
    Open(list, false, [&](TForm2* form) {
        // Before the window is active no control has the focus, and the first name would be read
        // from a null pointer.
        QTRY_VERIFY(QApplication::activeWindow() == form);
        walked << FocusedControl()->objectName();
        // Eleven controls take part, so the eleventh Tab comes back to the first one; the list
        // holds twelve names with "Button1" at both ends.
        for (int i = 0; i < 11; ++i) {
            // Sent to the widget that really has the focus. FocusedControl is for the name only,
            // as it may give the spin box in place of its text box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << FocusedControl()->objectName();
        }
        ClickCancel(form);
    });
    const QStringList expected = {
        QStringLiteral("Button1"),  QStringLiteral("Button3"),     QStringLiteral("EditLoc"), QStringLiteral("EditFile"),
        QStringLiteral("EditExcept"), QStringLiteral("CBIncSubDir"), QStringLiteral("CBAge"),   QStringLiteral("CBSize"),
        QStringLiteral("EditAge"),  QStringLiteral("EditSize"),    QStringLiteral("CBByte"),  QStringLiteral("Button1"),
    };
    QCOMPARE(walked, expected);
}

// The exception's box below the file spec, in the left column's style: its
// label names it for a screen reader and takes the focus to it by Alt+E.
void RuleEditorTest::exceptionField()
{
    // Placed by the same rules as the parts in windowAndParts, but checked against its neighbours
    // too, so a change to one of them that makes the two overlap shows up here.
    RuleList list;
    TForm2 form(list, true, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = Part<QLineEdit>(&form, "EditExcept");
    auto* label = Part<QLabel>(&form, "Label6");
    QCOMPARE(edit->geometry(), QRect(48, 138, 161, 21));
    QCOMPARE(label->pos(), QPoint(48, 122));
    QCOMPARE(label->text(), QStringLiteral("&Except:"));
    QCOMPARE(label->buddy(), edit);
    QCOMPARE(edit->accessibleName(), QStringLiteral("Except"));
    QVERIFY(edit->text().isEmpty());
    // Below the file spec's box, clear of the buttons and inside the dialog.
    const QRect spec = Part<QLineEdit>(&form, "EditFile")->geometry();
    // QRect's bottom is the last row inside it: the file spec box ends at 96 + 21 - 1 = 116, and
    // the label starts at 122.
    QVERIFY(label->geometry().top() > spec.bottom());
    // Allows the label's rectangle to reach two pixel rows into the box: with the box at 138, the
    // label's last row may be 139 at most.
    QVERIFY(edit->geometry().top() > label->geometry().bottom() - 2);
    QVERIFY(edit->geometry().bottom() < form.height());
    QVERIFY(edit->geometry().right() < Part<QPushButton>(&form, "Button1")->x());
    QVERIFY(label->geometry().right() < Part<QComboBox>(&form, "CBSize")->x());
    // No other control of the dialog answers to Alt+E.
    for (const QWidget* other : form.findChildren<QWidget*>()) {
        if (other == label)
            continue;
        QString text;
        if (const auto* l = qobject_cast<const QLabel*>(other))
            text = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(other))
            text = b->text();
        // Labels and buttons are the kinds looked at; anything else leaves the text empty and
        // passes. A second "&E" would make Alt+E ambiguous, and Qt would then no longer go
        // straight to the exception box.
        QVERIFY2(!text.contains(QLatin1String("&E"), Qt::CaseInsensitive), qPrintable(other->objectName()));
    }

    // A shortcut works only in the active window, so the key has to wait until this one is.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The key goes to the form, not to a control: the label's shortcut has to catch it and pass
    // the focus to its buddy.
    QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
}

// Follows one rule through four openings: added, confirmed unchanged, emptied and cancelled. Each
// starts from what the one before left in the list.
void RuleEditorTest::exceptionWrittenAsTypedAndReadBack()
{
    RuleList list;
    // Added: reached from the file spec by Tab and written as typed, blanks
    // and empty patterns kept as they are.
    Open(list, true, [](TForm2* form) {
        auto* spec = Part<QLineEdit>(form, "EditFile");
        // Tab goes on from the focused control, so the walk has to start in the file spec box.
        spec->setFocus();
        QTest::keyClicks(spec, QStringLiteral("*"));
        QTest::keyClick(spec, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Part<QLineEdit>(form, "EditExcept"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("*.keep; important*;;"));
        ClickOk(form);
    });
    QCOMPARE(list.rows.size(), std::size_t(1));
    QCOMPARE(list.rows[0].rule.FileSpecs, std::string("*"));
    QCOMPARE(list.rows[0].rule.Except, std::string("*.keep; important*;;"));

    // Edited: shown as stored, kept by an OK that changes nothing, and
    // gone when the box is emptied.
    list.rows[0].selected = true;
    QString shown;
    Open(list, false, [&](TForm2* form) {
        shown = Part<QLineEdit>(form, "EditExcept")->text();
        ClickOk(form);
    });
    QCOMPARE(shown, QStringLiteral("*.keep; important*;;"));
    QCOMPARE(list.rows[0].rule.Except, std::string("*.keep; important*;;"));
    Open(list, false, [](TForm2* form) {
        // An emptied box writes an empty text, unlike the age and size, where no criterion is
        // written as two blanks.
        Part<QLineEdit>(form, "EditExcept")->clear();
        ClickOk(form);
    });
    QCOMPARE(list.rows[0].rule.Except, std::string());
    // Cancel leaves it.
    list.rows[0].rule.Except = "x*";
    Open(list, false, [](TForm2* form) {
        Part<QLineEdit>(form, "EditExcept")->setText(QStringLiteral("changed"));
        ClickCancel(form);
    });
    QCOMPARE(list.rows[0].rule.Except, std::string("x*"));
}

// On the main window's kind of list, the exception is the row's sixth text,
// which the sweep's rules and the editor's next opening read back.
void RuleEditorTest::exceptionOnTheRealRuleList()
{
    platform::ItemListView view;
    view.SetColumns({{QStringLiteral("Location")},
                     {QStringLiteral("File Specs")},
                     {QStringLiteral("File Age")},
                     {QStringLiteral("File Size")},
                     {QStringLiteral("Include SubDir")},
                     {QStringLiteral("Except")}});
    dustrel::ItemListRuleRows rows(view);
    // The texts are set directly this time, as typing is covered above. Only their way into the
    // list matters here.
    Open(rows, true, [](TForm2* form) {
        Part<QLineEdit>(form, "EditLoc")->setText(QStringLiteral("/srv"));
        Part<QLineEdit>(form, "EditFile")->setText(QStringLiteral("*.o"));
        Part<QLineEdit>(form, "EditExcept")->setText(QStringLiteral("vendor;keep*"));
        ClickOk(form);
    });
    QCOMPARE(view.model()->RowCount(), 1);
    QCOMPARE(view.model()->Row(0).texts,
             (QStringList{QStringLiteral("/srv"), QStringLiteral("*.o"), QStringLiteral("  "), QStringLiteral("  "),
                          QStringLiteral("Yes"), QStringLiteral("vendor;keep*")}));
    // Builds the rules from the list's rows. The exception has to arrive here too, or the sweep
    // would take files the user meant to keep.
    const std::vector<SweepRule> swept = dustrel::SweepRulesOf(view);
    QCOMPARE(swept.size(), std::size_t(1));
    QCOMPARE(swept[0].Except, std::string("vendor;keep*"));
    // Edit mode works on the first selected row, so the added row is selected before the next
    // opening.
    view.selectionModel()->select(view.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString shown;
    Open(rows, false, [&](TForm2* form) {
        shown = Part<QLineEdit>(form, "EditExcept")->text();
        ClickCancel(form);
    });
    QCOMPARE(shown, QStringLiteral("vendor;keep*"));
}

void RuleEditorTest::escapeAndCloseDoNotClose()
{
    RuleList list;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    const int result = Open(list, true, [&](TForm2* form) {
        // Sent to the form and to an edit box, since a key that a box does not use goes on to the
        // dialog, whose usual answer to Escape is to close.
        QTest::keyClick(form, Qt::Key_Escape);
        QTest::keyClick(Part<QLineEdit>(form, "EditLoc"), Qt::Key_Escape);
        openAfterEscape = form->isVisible();
        form->close();
        openAfterClose = form->isVisible();
        // Cancel still ends the dialog after the refused attempts. The result then comes from this
        // click, as the two flags show the editor was still open before it.
        ClickCancel(form);
    });
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(list.rows.empty());
}

// The key is pressed in the location box, not on the button. The box passes it on, and the dialog
// presses its default button, which is "Ok".
void RuleEditorTest::enterPressesOk()
{
    RuleList list;
    const int result = Open(list, true, [](TForm2* form) {
        auto* location = Part<QLineEdit>(form, "EditLoc");
        location->setFocus();
        QTest::keyClicks(location, QStringLiteral("/srv"));
        QTest::keyClick(location, Qt::Key_Return);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(list.rows.size(), std::size_t(1));
    QCOMPARE(list.rows[0].rule, Rule("/srv", "", "  ", "  ", "Yes"));
}

void RuleEditorTest::hintsOnTheStatusLineAndAsTooltips()
{
    // Has to be in place before the first enter event, or the status texts would not reach
    // ApplicationHint.
    platform::InstallHintRouting();
    // The main window shows tooltips for its own controls; the editor does
    // not take that over.
    QWidget mainWindow;
    // The editor gets this window as its parent. If it took the setting over, the file spec box
    // would show a tooltip too, and the last of the three expected tooltips would not be empty.
    platform::SetShowHint(&mainWindow, true);
    RuleList list;
    QStringList statusTexts;
    QStringList tooltips;
    Open(
        list, true,
        [&](TForm2* form) {
            for (const char* name : {"ExplorerButton2", "ExplorerButton1", "EditFile"}) {
                QWidget* control = Part<QWidget>(form, name);
                const QPoint at = control->rect().center();
                // The pointer's arrival is made by hand, as nothing moves a pointer here. The
                // event wants the position within the control, within the window and on the
                // screen.
                QEnterEvent enter(at, control->mapTo(form, at), control->mapToGlobal(at));
                QApplication::sendEvent(control, &enter);
                statusTexts << platform::ApplicationHint::Instance().hint();
                QToolTip::hideText();
                // hideText hides with a short delay. Without the wait the tooltip of the control
                // before could still be up and be taken for this one's.
                QTRY_VERIFY(!QToolTip::isVisible());
                QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
                QApplication::sendEvent(control, &help);
                // An empty text stands for no tooltip, which is what the file spec box should
                // give.
                tooltips << (QToolTip::isVisible() ? QToolTip::text() : QString());
                QToolTip::hideText();
            }
            ClickCancel(form);
        },
        nullptr, &mainWindow);
    const QString spec = QStringLiteral("File Spec is *.*, *.~*, *.dat, etc...");
    QCOMPARE(statusTexts,
             (QStringList{QStringLiteral("Browse for location"), QStringLiteral("Browse for file"), spec}));
    QCOMPARE(tooltips, (QStringList{QStringLiteral("Browse"), QStringLiteral("Browse"), QString()}));
}

void RuleEditorTest::conversionErrorStopsThePrefill_data()
{
    // One row for each criterion that can fail. They show the order of the pre-fill: age first,
    // then size, with nothing filled in after the one that fails.
    QTest::addColumn<QString>("ageText");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("days");
    // The age fails: the size, read after it, is not filled either.
    QTest::newRow("age") << QStringLiteral("= 5 days") << QStringLiteral("> 1,000 Bytes")
                         << QStringLiteral("'5 days' is not a valid integer value") << QStringLiteral("None")
                         << QString();
    // The unit is taken off and "lots" is left, which is no number. The age was read before it, so
    // its comparison and its 7 days are already in the controls.
    QTest::newRow("size") << QStringLiteral("> 7 Days") << QStringLiteral("<=lots KBytes")
                          << QStringLiteral("'lots' is not a valid integer value") << QStringLiteral("Greater than")
                          << QStringLiteral("7");
}

// The location, the file spec and the subfolder box are expected to be filled in even when a
// criterion fails, so those come before the criteria.
void RuleEditorTest::conversionErrorStopsThePrefill()
{
    QFETCH(QString, ageText);
    QFETCH(QString, sizeText);
    QFETCH(QString, message);
    QFETCH(QString, age);
    QFETCH(QString, days);
    RuleList list;
    const SweepRule stored{"/data/cache", "*.tmp", ageText.toStdString(), sizeText.toStdString(), "Yes"};
    list.Add(stored, 6, true);
    QString shownMessage;
    Shown shown;
    // The box comes up as the editor opens, before the editor is the active
    // modal window; the editor is answered once the box is.
    WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        shownMessage = box->text();
        box->accept();
    });
    const int result = Open(list, false, [&](TForm2* form) {
        // Waits until the message box has been read and accepted; until then the pre-fill is still
        // held up in it.
        QTRY_VERIFY(!shownMessage.isEmpty());
        shown = Read(form);
        ClickCancel(form);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(shownMessage, message);
    QCOMPARE(shown.location, QStringLiteral("/data/cache"));
    QCOMPARE(shown.fileSpec, QStringLiteral("*.tmp"));
    QVERIFY(shown.subDirs);
    QCOMPARE(shown.age, age);
    QCOMPARE(shown.days.value_or(QString()), days);
    // The size stays at its opening state in both rows: in one it is not reached, in the other it
    // is what fails.
    QCOMPARE(shown.size, QStringLiteral("None"));
    QVERIFY(!shown.amount && !shown.unit);
    // The faulty text stays in the list as it was stored, as Cancel writes nothing.
    QCOMPARE(list.rows[0].rule, stored);
}

// Opens the picker three times within one opening of the editor: cancelled, answered, and
// cancelled again to see what it starts from.
void RuleEditorTest::folderPicker()
{
    const fs::path root = home_->Root() / "tree";
    const fs::path first = root / "first folder";
    const fs::path second = root / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    const QString firstPath = QString::fromStdString(first.string());
    const QString typed = QString::fromStdString(second.string());

    // Owns the pickers in place of the editor. A window-modal dialog blocks its parent window and
    // that window's parents, so with this hidden form as parent the editor itself stays usable.
    TForm2 owner; // the hidden instance of start-up
    RuleList list;
    struct Seen {
        QString title;
        bool foldersOnly = false;
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        // Starts as true, and seen.parent as null, so a picker that was not looked at fails the
        // checks below.
        bool editorBlocked = true;
        QString directory;
        QStringList selected;
    };
    Seen firstOpen, secondOpen;
    QString afterCancel, afterChoice;
    Open(
        list, true,
        [&](TForm2* form) {
            auto* location = Part<QLineEdit>(form, "EditLoc");
            // Typed to show that the folder picker does not start from the text of the box. The
            // folder exists, so a picker that did use it would have been able to go there.
            QTest::keyClicks(location, typed);
            auto look = [form](QFileDialog* picker, Seen& seen) {
                seen.title = picker->windowTitle();
                seen.foldersOnly =
                    picker->fileMode() == QFileDialog::Directory && picker->testOption(QFileDialog::ShowDirsOnly);
                seen.parent = picker->parentWidget();
                seen.modality = picker->windowModality();
                // A click on the editor still reaches it while the picker is open.
                auto* subDirs = Part<QCheckBox>(form, "CBIncSubDir");
                // Compared before and after, not with a fixed state, because each look leaves the
                // box toggled for the next one.
                const bool before = subDirs->isChecked();
                // Through the window system, where modality holds input back.
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                                  subDirs->mapTo(form, QPoint(8, subDirs->height() / 2)));
                seen.editorBlocked = subDirs->isChecked() == before;
                seen.directory = picker->directory().absolutePath();
                seen.selected = picker->selectedFiles();
            };
            // Cancelled: nothing changes.
            WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
                look(picker, firstOpen);
                picker->reject();
            });
            QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton2"), Qt::LeftButton);
            afterCancel = location->text();

            // The full path is typed, so the choice does not depend on the folder the picker
            // happened to open in.
            WhenModalOpens<QFileDialog>([&](QFileDialog* picker) { Choose(picker, firstPath); });
            QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton2"), Qt::LeftButton);
            afterChoice = location->text();

            // Typed over, then browsed again: the folder chosen before is
            // preselected, not the text of the box.
            location->selectAll();
            QTest::keyClicks(location, typed);
            WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
                look(picker, secondOpen);
                picker->reject();
            });
            QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton2"), Qt::LeftButton);
            ClickCancel(form);
        },
        &owner);

    QCOMPARE(firstOpen.title, QStringLiteral("Dustrel Folder Location"));
    QVERIFY(firstOpen.foldersOnly);
    QCOMPARE(firstOpen.parent, &owner);
    QCOMPARE(firstOpen.modality, Qt::WindowModal);
    QVERIFY(!firstOpen.editorBlocked);
    QVERIFY(firstOpen.directory != typed);
    QVERIFY(!firstOpen.selected.contains(typed));
    QCOMPARE(afterCancel, typed);
    QCOMPARE(afterChoice, firstPath);
    // The picker opens in the parent folder with the chosen folder selected in it: "tree" is the
    // directory and "first folder" the selection.
    QCOMPARE(secondOpen.selected.value(0), firstPath);
    QCOMPARE(secondOpen.directory, QString::fromStdString(root.string()));
}

// The chosen file's path is split over two boxes: the folder goes to the location and the bare
// name to the file spec.
void RuleEditorTest::filePickerSplitsTheName()
{
    const fs::path folder = home_->Root() / "WINDOWS/TEMP";
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the picker lists the folder.
    std::ofstream(folder / "setup.log") << "x";
    const QString folderPath = QString::fromStdString(folder.string());
    RuleList list;
    QString title, directory, secondSelected;
    QStringList filters;
    // Starts as a mode that is not expected, so the check cannot pass on its starting value.
    QFileDialog::FileMode mode = QFileDialog::Directory;
    QString location, spec;
    Open(list, true, [&](TForm2* form) {
        // Unlike the folder picker, the file picker is expected to open in the folder the location
        // box names.
        QTest::keyClicks(Part<QLineEdit>(form, "EditLoc"), folderPath);
        WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            title = picker->windowTitle();
            filters = picker->nameFilters();
            mode = picker->fileMode();
            directory = picker->directory().absolutePath();
            // A bare name, which the picker completes with the folder it is in; the location
            // expected below depends on it having opened in the right one.
            Choose(picker, QStringLiteral("setup.log"));
        });
        QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton1"), Qt::LeftButton);
        location = Part<QLineEdit>(form, "EditLoc")->text();
        spec = Part<QLineEdit>(form, "EditFile")->text();
        // The confirmed name is kept for the rest of this opening.
        WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            // value(0) gives an empty text when nothing is selected, so a picker that forgot the
            // name fails the comparison instead of ending the program.
            secondSelected = picker->selectedFiles().value(0);
            picker->reject();
        });
        QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton1"), Qt::LeftButton);
        ClickOk(form);
    });
    QCOMPARE(title, QStringLiteral("Dustrel Files"));
    QCOMPARE(filters, QStringList{QStringLiteral("All Files (*.*)")});
    QCOMPARE(mode, QFileDialog::AnyFile);
    QCOMPARE(directory, folderPath);
    QCOMPARE(location, folderPath);
    QCOMPARE(spec, QStringLiteral("setup.log"));
    QCOMPARE(secondSelected, folderPath + QStringLiteral("/setup.log"));
    QCOMPARE(list.rows.at(0).rule.Location, folder.string());
    QCOMPARE(list.rows.at(0).rule.FileSpecs, std::string("setup.log"));
}

// At the root the slash is both the separator and the whole folder: "/no such file.tmp" has to
// split into "/" and the name, not into an empty location and the name.
void RuleEditorTest::filePickerAtTheRoot()
{
    RuleList list;
    QString location, spec;
    Open(list, true, [&](TForm2* form) {
        WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            // The file need not exist.
            Choose(picker, QStringLiteral("/no such file.tmp"));
        });
        QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton1"), Qt::LeftButton);
        location = Part<QLineEdit>(form, "EditLoc")->text();
        spec = Part<QLineEdit>(form, "EditFile")->text();
        ClickCancel(form);
    });
    QCOMPARE(location, QStringLiteral("/"));
    QCOMPARE(spec, QStringLiteral("no such file.tmp"));
}

// The picker's filter reads "All Files (*.*)", which taken literally would hide a name without a
// dot. "Makefile" has to be listed next to "notes.txt" all the same.
void RuleEditorTest::filePickerShowsNamesWithoutADot()
{
    const fs::path folder = home_->Root() / "names";
    fs::create_directories(folder);
    std::ofstream(folder / "Makefile") << "x";
    std::ofstream(folder / "notes.txt") << "x";
    RuleList list;
    QStringList listed;
    Open(list, true, [&](TForm2* form) {
        QTest::keyClicks(Part<QLineEdit>(form, "EditLoc"), QString::fromStdString(folder.string()));
        WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            // The object name of the list in Qt's own dialog. Without it nothing is collected, and
            // the comparison at the end fails.
            auto* view = picker->findChild<QListView*>(QStringLiteral("listView"));
            if (view) {
                // The names arrive from the picker's own thread, so this waits until both are
                // there. Ten seconds stay within the guard's thirty.
                QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) >= 2, true, 10000);
                // The model is a tree of the file system, so rows are counted and read below the
                // view's root, which is the folder on show.
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            picker->reject();
        });
        QTest::mouseClick(Part<platform::FlatButton>(form, "ExplorerButton1"), Qt::LeftButton);
        ClickCancel(form);
    });
    // Sorted here, so the test does not depend on the order the picker shows its rows in.
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("Makefile"), QStringLiteral("notes.txt")}));
}

// Makes the application object and runs the private slots. The include after it brings in the
// meta-object code, which is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(RuleEditorTest)
#include "tst_RuleEditor.moc"
