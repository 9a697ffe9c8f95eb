/*
 * Lets the user enter or edit one sweep rule in a dialog and writes the result straight into the
 * rule list. The constructor builds the controls; the first show resets them and, when editing,
 * fills them from the selected row. OK builds a rule from the controls and hands it to
 * RuleListRows, which appends a row or rewrites the selected one. Comparisons travel as list
 * positions, so the order of kComparisons ties the drop-downs to the rule's criteria. Locations
 * cross between bytes and text, and the loaded bytes are kept so that an unedited location returns
 * unchanged.
 */
#include "main_program/windows/Wizard.h"

#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/RuleLocation.h"

#include "platform/gui/AnimationControl.h"
#include "platform/gui/Artwork.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/FormControls.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ItemListView.h"
#include "platform/gui/ListModel.h"
#include "platform/gui/SystemImageList.h"
#include "platform/xdg/XdgPaths.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <utility>

namespace dustrel {

namespace {

using platform::MakeControl;

constexpr int kAnimation = 150;

struct ComparisonEntry {
    const char* item;
    TFileCompType comp;
};

// Alphabetical in English, which is also the order the editor numbers them
// in; a comparison is picked by its position, never by the text shown.
constexpr std::array<ComparisonEntry, 6> kComparisons = {{
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "Equal to"), TFileCompType::fctEqual},
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "Greater than"), TFileCompType::fctGreaterThan},
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "Greater than or equal to"), TFileCompType::fctGreaterThanOrEqual},
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "Less than"), TFileCompType::fctLessThan},
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "Less than or equal to"), TFileCompType::fctLessThanOrEqual},
    {QT_TRANSLATE_NOOP("dustrel::TForm2", "None"), TFileCompType::fctNone},
}};

// These are positions in kComparisons and in the items of CBByte. Reordering or adding entries
// there means changing them here as well: "None" is the sixth comparison, hence 5.
constexpr int kNonePosition = 5;
constexpr int kBytesPosition = 0;
constexpr int kKBytesPosition = 1;

// A label sized to its text, as an auto-sized label is.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(left, top);
    return label;
}

QComboBox* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* list = MakeControl<QComboBox>(parent, name, left, top, width, height);
    list->setEditable(false);
    list->setMaxVisibleItems(8);
    return list;
}

platform::FlatButton* MakeBrowseButton(QWidget* parent, const char* name, int left, int top, platform::Glyph glyph,
                                       const QString& hint)
{
    auto* button = new platform::FlatButton(platform::OwnGlyph(glyph), platform::GlyphShading::Middle, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, 25, 25);
    platform::SetHint(button, hint);
    platform::SetShowHint(button, true);
    return button;
}

// Decodes with the file system's encoding. Bytes that are not valid in it may not come back the
// same from PathBytes, which is why the editor keeps loadedLocation_.
QString PathText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The last file-system folder of a confirmed picker, or nothing.
QString ConfirmedLocalPath(const QFileDialog& dialog)
{
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

} // namespace

// --- ItemListRuleRows -------------------------------------------------------

int ItemListRuleRows::AppendRow()
{
    // A default rule supplies the texts, so the new row already has its caption and columns before
    // SetRule puts the real rule in.
    platform::ListRow row;
    row.texts = RuleRowTexts(SweepRule{});
    list_.model()->AppendRow(std::move(row));
    return list_.model()->RowCount() - 1;
}

int ItemListRuleRows::SelectedRow() const
{
    const QList<int> selected = list_.SelectedRows();
    return selected.isEmpty() ? -1 : selected.first();
}

SweepRule ItemListRuleRows::Rule(int row) const
{
    return RuleOfRow(list_.model()->Row(row));
}

// The row is copied, changed and written back, so what is not named here, such as the image index,
// survives. The key holds the location's own bytes beside the displayed texts, and the data holds
// the criteria that belong to them; all three have to change together.
void ItemListRuleRows::SetRule(int row, const SweepRule& rule)
{
    platform::ListRow shown = list_.model()->Row(row);
    shown.texts = RuleRowTexts(rule);
    shown.key = rule.Location;
    shown.data = rule.Criteria;
    list_.model()->SetRow(row, std::move(shown));
}

int ItemListRuleRows::ImageIndex(int row) const
{
    return list_.model()->Row(row).imageIndex;
}

// The counterpart of SetRule: it replaces the image and leaves texts, key and data alone, so the
// two can be called in either order.
void ItemListRuleRows::SetImageIndex(int row, int imageIndex)
{
    platform::ListRow shown = list_.model()->Row(row);
    shown.imageIndex = imageIndex;
    list_.model()->SetRow(row, std::move(shown));
}

// --- TSpinEdit -------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // Set before the signal is connected, so the starting 0 is not reported as a change.
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::textChanged);
}

// Reads the text anew at each call; no number is stored beside it. " 12 " gives 12 and "+5" gives
// 5, while an empty box, "-", "1 2" or 99999999999 gives 0. A caller cannot tell such a text from
// a real 0.
int TSpinEdit::value() const
{
    bool ok = false;
    const int number = text().trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

void TSpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

void TSpinEdit::stepBy(int steps)
{
    // The sum is formed in 64 bits and then clamped, because stepping up from 2147483647 would
    // overflow an int; here it stays at 2147483647. A text that is no number counts as 0, so one
    // step up from an empty box shows 1.
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(
        std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    selectAll();
}

// Checks the characters and not the number. Half-typed input such as "-" has to be acceptable, or
// the user could not go on typing; value() reads it as 0 until it becomes a number.
QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (!c.isDigit() && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

// Both arrows stay enabled because the control has no range. In the editor, the lower limit of 0
// comes from EditAgeChange and EditSizeChange.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// --- TForm2 ----------------------------------------------------------------

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dustrel"));
    // The labels' black is the palette's text colour, so they read on a dark
    // desktop too.
    setFont(platform::DialogFont());
    setFixedSize(385, 179);
    // Tooltips stay off here, whatever the owner window shows: only the two
    // browse buttons show theirs.
    platform::SetShowHint(this, false);

    AnimatedSymbol1 = MakeControl<platform::AnimationControl>(this, "AnimatedSymbol1", 8, 16, 32, 32);
    AnimatedSymbol1->setAttribute(Qt::WA_TranslucentBackground);

    // The three Make steps come first, since the later steps use the controls they create. FitFont
    // also needs the translated texts and list items in place, because it measures them.
    MakeLocationControls();
    MakeCriterionControls();
    MakeButtons();
    NameForReader();
    FitFont();
    SetTabOrder();
    ConnectHandlers();
    CentreOn(parent);
}

void TForm2::MakeLocationControls()
{
    Label1 = MakeLabel(this, "Label1", 48, 8, QCoreApplication::translate("dustrel::TForm2", "Location:"));
    EditLoc = MakeControl<QLineEdit>(this, "EditLoc", 48, 24, 161, 21);
    ExplorerButton2 = MakeBrowseButton(this, "ExplorerButton2", 216, 22, platform::Glyph::BrowseFolder,
                                       QCoreApplication::translate("dustrel::TForm2", "Browse|Browse for location"));
    CBIncSubDir = MakeControl<QCheckBox>(this, "CBIncSubDir", 48, 48, 161, 17);
    CBIncSubDir->setText(QCoreApplication::translate("dustrel::TForm2", "Include Subfolders"));
    CBIncSubDir->setChecked(true);

    Label2 = MakeLabel(this, "Label2", 48, 80,
                       QCoreApplication::translate("dustrel::TForm2", "File or File Specification:"));
    EditFile = MakeControl<QLineEdit>(this, "EditFile", 48, 96, 161, 21);
    platform::SetHint(EditFile,
                      QCoreApplication::translate("dustrel::TForm2", "File Spec is *.*, *.~*, *.dat, etc...|"
                                                                     "File Spec is *.*, *.~*, *.dat, etc..."));
    ExplorerButton1 = MakeBrowseButton(this, "ExplorerButton1", 216, 94, platform::Glyph::BrowseFile,
                                       QCoreApplication::translate("dustrel::TForm2", "Browse|Browse for file"));

    // Below the file spec, as the file spec stands below the location; the
    // buttons keep the right-hand corner.
    Label6 = MakeLabel(this, "Label6", 48, 122, QCoreApplication::translate("dustrel::TForm2", "&Except:"));
    EditExcept = MakeControl<QLineEdit>(this, "EditExcept", 48, 138, 161, 21);
    platform::SetHint(EditExcept, QCoreApplication::translate("dustrel::TForm2",
                                                              "Names to leave alone, such as *.keep;important*|"
                                                              "Names to leave alone, such as *.keep;important*"));
}

void TForm2::MakeCriterionControls()
{
    Label3 = MakeLabel(this, "Label3", 256, 8, QCoreApplication::translate("dustrel::TForm2", "File Age:"));
    CBAge = MakeList(this, "CBAge", 256, 24, 121, 21);
    EditAge = MakeControl<TSpinEdit>(this, "EditAge", 288, 48, 57, 22);
    Label5 = MakeLabel(this, "Label5", 352, 56, QCoreApplication::translate("dustrel::TForm2", "Days"));

    Label4 = MakeLabel(this, "Label4", 256, 80, QCoreApplication::translate("dustrel::TForm2", "File Size:"));
    CBSize = MakeList(this, "CBSize", 256, 96, 121, 21);
    EditSize = MakeControl<TSpinEdit>(this, "EditSize", 256, 120, 57, 22);
    CBByte = MakeList(this, "CBByte", 320, 120, 57, 21);
    CBByte->addItems({QCoreApplication::translate("dustrel::TForm2", "Bytes"),
                      QCoreApplication::translate("dustrel::TForm2", "KBytes")});

    // Items are added in table order to both lists, so an item's index is its index in
    // kComparisons. ComparisonAt and PositionOf depend on this.
    for (const ComparisonEntry& entry : kComparisons) {
        CBAge->addItem(QCoreApplication::translate("dustrel::TForm2", entry.item));
        CBSize->addItem(QCoreApplication::translate("dustrel::TForm2", entry.item));
    }
    CBAge->setCurrentIndex(kNonePosition);
    CBSize->setCurrentIndex(kNonePosition);
    CBByte->setCurrentIndex(kBytesPosition);
    // Matches the "None" just selected. Selecting it from code does not run CBAgeChange or
    // CBSizeChange, so the amounts are hidden by hand.
    EditAge->hide();
    Label5->hide();
    EditSize->hide();
    CBByte->hide();
}

void TForm2::MakeButtons()
{
    Button1 = MakeControl<QPushButton>(this, "Button1", 272, 152, 50, 20);
    Button1->setText(QCoreApplication::translate("dustrel::TForm2", "&Ok"));
    Button1->setDefault(true);
    Button3 = MakeControl<QPushButton>(this, "Button3", 328, 151, 50, 20);
    Button3->setText(QCoreApplication::translate("dustrel::TForm2", "&Cancel"));
}

void TForm2::NameForReader()
{
    // Each label names its control for a screen reader; what has no label
    // of its own is named after the label it stands by.
    Label1->setBuddy(EditLoc);
    Label2->setBuddy(EditFile);
    Label3->setBuddy(CBAge);
    Label4->setBuddy(CBSize);
    Label5->setBuddy(EditAge);
    Label6->setBuddy(EditExcept);
    // QT_TRANSLATE_NOOP marks the names for the translation files and leaves them in English; the
    // loop below does the translating.
    const std::pair<QWidget*, const char*> readerNames[] = {
        {EditLoc, QT_TRANSLATE_NOOP("dustrel::TForm2", "Location")},
        {EditFile, QT_TRANSLATE_NOOP("dustrel::TForm2", "File or File Specification")},
        {CBAge, QT_TRANSLATE_NOOP("dustrel::TForm2", "File Age")},
        {EditAge, QT_TRANSLATE_NOOP("dustrel::TForm2", "File Age in Days")},
        {CBSize, QT_TRANSLATE_NOOP("dustrel::TForm2", "File Size")},
        {EditSize, QT_TRANSLATE_NOOP("dustrel::TForm2", "File Size Amount")},
        {CBByte, QT_TRANSLATE_NOOP("dustrel::TForm2", "File Size Unit")},
        {ExplorerButton2, QT_TRANSLATE_NOOP("dustrel::TForm2", "Browse for location")},
        {ExplorerButton1, QT_TRANSLATE_NOOP("dustrel::TForm2", "Browse for file")},
    };
    for (const auto& [control, name] : readerNames)
        control->setAccessibleName(QCoreApplication::translate("dustrel::TForm2", name));
    EditExcept->setAccessibleName(QCoreApplication::translate("dustrel::TForm2", "Except"));
}

void TForm2::FitFont()
{
    // The controls keep their places and sizes; the font is made to fit
    // them. A drop-down may be wider than its box, and is as wide as its
    // items.
    platform::FitDialogFont(*this, [this] { return TextsFit(); });
    // Has to follow the fitting, since the width the items need depends on the font that was
    // chosen.
    for (QComboBox* list : {CBAge, CBSize, CBByte})
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0));
}

// Each call puts its second control right after its first, so the calls form one chain and must
// run in this order. A control inserted into the chain needs two links: from the one before it and
// to the one after it.
void TForm2::SetTabOrder()
{
    QWidget::setTabOrder(Button1, Button3);
    QWidget::setTabOrder(Button3, EditLoc);
    QWidget::setTabOrder(EditLoc, EditFile);
    QWidget::setTabOrder(EditFile, EditExcept);
    QWidget::setTabOrder(EditExcept, CBIncSubDir);
    QWidget::setTabOrder(CBIncSubDir, CBAge);
    QWidget::setTabOrder(CBAge, CBSize);
    QWidget::setTabOrder(CBSize, EditAge);
    QWidget::setTabOrder(EditAge, EditSize);
    QWidget::setTabOrder(EditSize, CBByte);
    Button1->setFocus();
}

void TForm2::ConnectHandlers()
{
    // activated, not currentIndexChanged: setting an item from the program's
    // own code runs no change handler.
    connect(CBAge, &QComboBox::activated, this, platform::Guarded(this, &TForm2::CBAgeChange));
    connect(CBSize, &QComboBox::activated, this, platform::Guarded(this, &TForm2::CBSizeChange));
    // Unlike activated, textChanged also fires when code sets the text, so the handlers below run
    // during Prefill and after their own corrections too.
    connect(EditAge, &TSpinEdit::textChanged, this, platform::Guarded(this, &TForm2::EditAgeChange));
    connect(EditSize, &TSpinEdit::textChanged, this, platform::Guarded(this, &TForm2::EditSizeChange));
    connect(ExplorerButton2, &QToolButton::clicked, this, platform::Guarded(this, &TForm2::ExplorerButton2Click));
    connect(ExplorerButton1, &QToolButton::clicked, this, platform::Guarded(this, &TForm2::ExplorerButton1Click));
    connect(Button1, &QPushButton::clicked, this, platform::Guarded(this, &TForm2::Button1Click));
    // Calls done() directly because reject() is overridden to do nothing.
    connect(Button3, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Centres on the available area of the parent's screen, not on the parent itself; without a parent
// the primary screen is used. For an area of 1920 by 1040 at the origin the centre is (959, 519),
// and taking off half of 385 by 179 puts the corner at (767, 430). With no screen the dialog stays
// where it is.
void TForm2::CentreOn(const QWidget* parent)
{
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// The delegated constructor has built the whole dialog before these fields are set. That is early
// enough, because they are first read when the dialog is shown. The rows are held by address and
// must outlive the dialog.
TForm2::TForm2(RuleListRows& rows, bool addMode, QWidget* pickerOwner, QWidget* parent) : TForm2(parent)
{
    rows_ = &rows;
    addMode_ = addMode;
    pickerOwner_ = pickerOwner;
}

// QDialog routes Escape and close requests here, and the empty body keeps the dialog open. Code
// that wants to close it has to call done(), as both buttons do.
void TForm2::reject()
{
}

// The test FitFont passes to FitDialogFont. It measures with the fonts the controls have at the
// moment of the call and stops at the first text that does not fit. The style is asked for each
// control's inner area, so arrows, frames and the check box's indicator are not counted as room
// for text.
bool TForm2::TextsFit()
{
    // A list's item is drawn one pixel inside the edit field, and its ink
    // may reach past its advance.
    for (QComboBox* list : {CBAge, CBSize, CBByte}) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.rect = QRect(QPoint(), list->size());
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            const QString item = list->itemText(i);
            // Takes the larger of advance and ink, plus the one-pixel inset, and leaves one pixel
            // free at the right. An item with an advance of 70 whose ink ends at pixel 71 needs 1
            // + 72 = 73, so the field must be at least 74 wide.
            if (1 + std::max(metrics.horizontalAdvance(item), metrics.tightBoundingRect(item).right() + 1)
                > field.width() - 1)
                return false;
        }
    }
    // A label reaches no further than its column: the first ends before
    // the second begins, the second at the dialog's edge.
    constexpr int kColumnGap = 8;
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6}) {
        label->adjustSize();
        // With CBAge at 256 the first column's edge is 248. A label at 48 may be 200 wide, as its
        // last pixel is then 247; at 201 it fails. Labels of the second column are measured
        // against the dialog's width of 385.
        const int edge = label->x() < CBAge->x() ? CBAge->x() - kColumnGap : width();
        if (label->geometry().right() >= edge)
            return false;
    }
    QStyleOptionButton check;
    check.initFrom(CBIncSubDir);
    check.rect = QRect(QPoint(), CBIncSubDir->size());
    check.text = CBIncSubDir->text();
    const QRect checkText = CBIncSubDir->style()->subElementRect(QStyle::SE_CheckBoxContents, &check, CBIncSubDir);
    if (CBIncSubDir->fontMetrics().horizontalAdvance(CBIncSubDir->text()) > checkText.width()
        || CBIncSubDir->fontMetrics().height() > CBIncSubDir->height())
        return false;
    for (QPushButton* button : {Button1, Button3}) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(QPoint(), button->size());
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The ampersand marks the shortcut key and takes no room on the button, so "&Cancel" is
        // measured as "Cancel".
        const QString caption = QString(button->text()).remove(u'&');
        if (button->fontMetrics().horizontalAdvance(caption) > contents.width()
            || button->fontMetrics().height() > contents.height())
            return false;
    }
    return true;
}

// Any position outside the table gives fctNone, including the -1 a combo box reports when nothing
// is selected.
TFileCompType TForm2::ComparisonAt(int position)
{
    if (position < 0 || position >= static_cast<int>(kComparisons.size()))
        return TFileCompType::fctNone;
    return kComparisons[static_cast<std::size_t>(position)].comp;
}

// The inverse of ComparisonAt: fctLessThan gives 3. A value missing from the table is shown as
// "None".
int TForm2::PositionOf(TFileCompType comp)
{
    for (std::size_t i = 0; i < kComparisons.size(); ++i) {
        if (kComparisons[i].comp == comp)
            return static_cast<int>(i);
    }
    return kNonePosition;
}

std::pair<QString, QString> TForm2::SplitFileName(const QString& fullName)
{
    // Without a slash the folder is empty and the whole text is the name. "/data/" gives the
    // folder "/data" and an empty name.
    const qsizetype slash = fullName.lastIndexOf(u'/');
    if (slash < 0)
        return {QString(), fullName};
    // The slash is kept at first so that the root can be recognised. "/docs/a.txt" gives "/docs/",
    // cut to "/docs"; "/a.txt" gives "/", which is one character long and stays; "/docs//a.txt"
    // keeps "/docs//".
    QString folder = fullName.left(slash + 1);
    // The closing separator goes unless it is the root's (or follows
    // another one).
    if (folder.size() > 1 && folder.at(folder.size() - 2) != u'/')
        folder.chop(1);
    return {folder, fullName.mid(slash + 1)};
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fill runs at the first show made by the program. Shows that come from the window system,
    // such as restoring a minimised window, and later ones are passed over, or they would replace
    // what the user has entered.
    if (event->spontaneous() || shown_)
        return;
    // Set before the fill, so a fill that fails is not tried again at the next show.
    shown_ = true;
    std::exception_ptr error;
    // Nothing may be thrown out of an event handler into Qt's event loop, so the error is held
    // here and reported from a timer.
    try {
        FormShow();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Shown once the dialog is on the screen, over it; the dialog opens
        // with what was filled before the error.
        QTimer::singleShot(0, this, [error] { platform::ShowErrorMessage(platform::ExceptionText(error)); });
    }
}

// Resets the lists, starts the animation and, when editing, fills in the selected rule. An
// animation error is held back until the fill is done and then thrown on to showEvent, which
// displays it. If Prefill throws as well, its error is the one that gets out.
void TForm2::FormShow()
{
    CBAge->setCurrentIndex(kNonePosition);
    CBSize->setCurrentIndex(kNonePosition);
    CBByte->setCurrentIndex(kBytesPosition);
    Button1->setFocus();
    std::exception_ptr animationError;
    try {
        AnimatedSymbol1->Open(kAnimation);
        AnimatedSymbol1->Play();
    } catch (...) {
        // The animation's failure is shown but stops no pre-fill.
        animationError = std::current_exception();
    }
    if (!addMode_ && rows_)
        Prefill();
    if (animationError)
        std::rethrow_exception(animationError);
}

void TForm2::Prefill()
{
    // With no row selected the controls keep their starting state, and OK will then close the
    // dialog without writing anything.
    const int row = rows_->SelectedRow();
    if (row < 0)
        return;
    const SweepRule rule = rows_->Rule(row);
    // Kept as bytes beside the decoded text, so RuleFromControls can hand them back if the box is
    // not edited.
    loadedLocation_ = rule.Location;
    EditLoc->setText(PathText(rule.Location));
    EditFile->setText(PathText(rule.FileSpecs));
    EditExcept->setText(PathText(rule.Except));
    const std::shared_ptr<const RuleCriteria> criteria = CriteriaOf(rule, platform::CurrentUserFormat().groupSeparator);
    CBIncSubDir->setChecked(criteria->incSubDir);

    const AgeCriterion age = criteria->age.Get();
    // Selecting an item from code does not run CBAgeChange, so the amount and its label are shown
    // here. A rule of less than 30 days selects position 3 and shows 30. With fctNone they remain
    // hidden, as the constructor left them.
    if (age.comp != TFileCompType::fctNone) {
        CBAge->setCurrentIndex(PositionOf(age.comp));
        EditAge->show();
        Label5->show();
        EditAge->setValue(age.days);
    }

    const SizeCriterion size = criteria->size.Get();
    if (size.comp != TFileCompType::fctNone) {
        CBSize->setCurrentIndex(PositionOf(size.comp));
        EditSize->show();
        CBByte->show();
        // Any unit other than suKBytes is shown as bytes.
        CBByte->setCurrentIndex(size.unit == TSizeUnit::suKBytes ? kKBytesPosition : kBytesPosition);
        EditSize->setValue(size.amount);
    }
}

// Changes visibility and nothing else. The number stays in the hidden box, so going to "None" and
// back brings it up again.
void TForm2::CBAgeChange()
{
    const bool shown = CBAge->currentIndex() != kNonePosition;
    EditAge->setVisible(shown);
    Label5->setVisible(shown);
}

void TForm2::CBSizeChange()
{
    const bool shown = CBSize->currentIndex() != kNonePosition;
    EditSize->setVisible(shown);
    CBByte->setVisible(shown);
}

// Typing "-5" puts the box back to 0. Setting the text runs this handler once more, but the value
// is then 0 and it ends there. A lone "-" also reads as 0 and is left for the user to finish.
void TForm2::EditAgeChange()
{
    if (EditAge->value() < 0)
        EditAge->setValue(0);
}

void TForm2::EditSizeChange()
{
    if (EditSize->value() < 0)
        EditSize->setValue(0);
}

void TForm2::ExplorerButton2Click()
{
    // Owned by the hidden instance, so this dialog stays enabled while the
    // picker is open.
    QWidget* owner = pickerOwner_ ? pickerOwner_ : this;
    QFileDialog picker(owner, QCoreApplication::translate("dustrel::TForm2", "Dustrel Folder Location"));
    picker.setObjectName(QStringLiteral("FolderBrowse"));
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setSupportedSchemes({QStringLiteral("file")});
    picker.setWindowModality(Qt::WindowModal);
    // Its owner is hidden; without this it could open beneath the editor,
    // which stays on top.
    picker.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The location box is not looked at: only a folder chosen earlier in
    // this opening is preselected.
    if (chosenFolder_.isEmpty()) {
        picker.setDirectory(PathText(platform::HomeFolder()));
    } else {
        // Opens the parent folder and selects the chosen one in it: for "/data/old" the picker
        // shows "/data" with "old" selected.
        picker.setDirectory(QFileInfo(chosenFolder_).path());
        picker.selectFile(chosenFolder_);
    }
    // Cancelling leaves both the location box and the remembered folder as they were.
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString folder = ConfirmedLocalPath(picker);
    if (folder.isEmpty())
        return;
    // Cleaning removes a closing slash. The next opening needs that, because the path() of
    // "/data/old/" would be the folder itself and not its parent.
    chosenFolder_ = QDir::cleanPath(folder);
    EditLoc->setText(chosenFolder_);
}

void TForm2::ExplorerButton1Click()
{
    QFileDialog picker(this, QCoreApplication::translate("dustrel::TForm2", "Dustrel Files"));
    picker.setObjectName(QStringLiteral("OpenDialog"));
    // The model looked up below belongs to Qt's own dialog, so the native one is turned off first.
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setAcceptMode(QFileDialog::AcceptOpen);
    // The file need not exist: a name typed into the name box is taken.
    picker.setFileMode(QFileDialog::AnyFile);
    picker.setSupportedSchemes({QStringLiteral("file")});
    // Set before the model is changed below, since the dialog passes the patterns of its name
    // filter on to the model.
    picker.setNameFilter(QCoreApplication::translate("dustrel::TForm2", "All Files (*.*)"));
    // Shown as "All Files (*.*)", but matching every name: on this system
    // many files have no dot in their names.
    if (auto* model = picker.findChild<QFileSystemModel*>())
        model->setNameFilters({QStringLiteral("*")});
    // A file picked earlier in this opening comes first, then the typed location, then the home
    // folder. selectFile with a full path also moves the picker to that file's folder.
    if (!chosenFile_.isEmpty())
        picker.selectFile(chosenFile_);
    else if (!EditLoc->text().isEmpty())
        picker.setDirectory(EditLoc->text());
    else
        picker.setDirectory(PathText(platform::HomeFolder()));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QStringList files = picker.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    chosenFile_ = files.first();
    // Both boxes are replaced, so a location typed before gives way to the folder of the picked
    // file.
    const auto [folder, name] = SplitFileName(chosenFile_);
    EditLoc->setText(folder);
    EditFile->setText(name);
}

SweepRule TForm2::RuleFromControls()
{
    // The box itself is rewritten, so the comparison below sees the final text. When adding,
    // loadedLocation_ is empty, and the text can no longer be empty and match it by accident.
    if (EditLoc->text().isEmpty())
        EditLoc->setText(QStringLiteral("/"));
    SweepRule rule;
    // A location left as it was shown keeps its bytes, which need not be
    // UTF-8 and may not survive the text.
    rule.Location = EditLoc->text() == PathText(loadedLocation_) ? loadedLocation_ : PathBytes(EditLoc->text());
    rule.FileSpecs = PathBytes(EditFile->text());
    // As typed, like the file spec: nothing trimmed.
    rule.Except = PathBytes(EditExcept->text());
    // The criteria are written as texts, the form in which the rule list shows them. The amount is
    // passed even while its box is hidden, next to a comparison of fctNone.
    rule.AgeText = FormatAgeText(ComparisonAt(CBAge->currentIndex()), EditAge->value());
    rule.SizeText =
        FormatSizeText(ComparisonAt(CBSize->currentIndex()), EditSize->value(),
                       CBByte->currentIndex() == kKBytesPosition ? TSizeUnit::suKBytes : TSizeUnit::suBytes);
    rule.SubDirText = FormatSubDirText(CBIncSubDir->isChecked());
    // Comes last, because the texts the criteria belong to must be complete. SetRule later stores
    // the rule's Criteria as the row's data.
    return WithCriteria(std::move(rule));
}

// Writes the rule and closes. When editing, the selected row is asked for again and not remembered
// from Prefill. Without a list or a selected row nothing is written, yet the dialog still closes
// as accepted, so that result alone does not prove a change.
void TForm2::Button1Click()
{
    if (rows_) {
        if (addMode_) {
            const int row = rows_->AppendRow();
            const SweepRule rule = RuleFromControls();
            // SetRule keeps the row's image, so the icon set here is still there after the texts
            // are written.
            rows_->SetImageIndex(row, RuleIconIndex(rule));
            rows_->SetRule(row, rule);
        } else if (const int row = rows_->SelectedRow(); row >= 0) {
            // The row keeps its icon: it is looked up anew when the rules
            // are next loaded.
            rows_->SetRule(row, RuleFromControls());
        }
    }
    done(QDialog::Accepted);
}

} // namespace dustrel
