#include "main_program/windows/main.h"

#include "main_program/engine/LastDeletion.h"
#include "main_program/engine/RowDeletion.h"
#include "main_program/engine/SweepSession.h"
#include "main_program/removal/Uninstall.h"
#include "main_program/windows/ColumnTable.h"
#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/EmptyListHint.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/KeptFiles.h"
#include "main_program/windows/MainMenus.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/MainToolbar.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/ReadyRulesDialog.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/DailySweep.h"
#include "main_program/windows/StartupShortcut.h"
#include "main_program/windows/StatusPanels.h"
#include "main_program/windows/SweepPump.h"
#include "main_program/windows/WindowSettings.h"
#include "main_program/windows/Wizard.h"
#include "main_program/windows/about95.h"

#include "platform/files/UserFormat.h"
#include "platform/gui/Artwork.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/GradientCaption.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ItemListView.h"
#include "platform/gui/SystemImageList.h"
#include "platform/help/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

namespace dustrel {

namespace {

constexpr QChar kEscape(27);

QFont ListFont()
{
    return platform::DialogFont();
}

platform::ItemListView* MakeList(QWidget* parent, const char* name, const QString& readerName,
                                 platform::ListModel* model, std::vector<platform::ListColumn> columns)
{
    auto* list = new platform::ItemListView(model, parent);
    list->setObjectName(QLatin1String(name));
    // Whichever view shows the rows, a screen reader hears the list's name.
    for (QWidget* named : {static_cast<QWidget*>(list), static_cast<QWidget*>(list->detailsView()),
                           static_cast<QWidget*>(list->iconView())})
        named->setAccessibleName(readerName);
    // The lists' and the status bar's black is the palette's text colour:
    // black on a light desktop, light on a dark one.
    list->setFont(ListFont());
    list->SetColumns(std::move(columns));
    return list;
}

// Runs a handler through the error display.
template <class F>
void Guard(F&& handler)
{
    platform::RunGuarded(std::forward<F>(handler));
}

} // namespace

// What the session reports, shown in the window: the sweep's status texts
// and the start button, the deletion's progress, the undo's and Undo Delete.
class TForm1::Report final : public SweepReport {
public:
    explicit Report(TForm1& form) : form_(form), progress_(form.StatusBar1) {}

    std::string StatusPanelText(int panel) const override { return form_.StatusBar1->PanelText(panel).toStdString(); }
    void SetStatusPanelText(int panel, std::string_view text) override
    {
        form_.StatusBar1->SetPanelText(panel, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void SetStartEnabled(bool enabled) override
    {
        form_.EBStart->setEnabled(enabled);
        if (form_.EBStart->isVisible())
            form_.EBStart->repaint();
    }
    void SweepEnded() override
    {
        // A close asked for during the run happens once the run has returned.
        if (form_.closePending_) {
            form_.closePending_ = false;
            QTimer::singleShot(0, &form_, [window = &form_] { window->close(); });
        }
    }
    void DeletionStarting() override
    {
        form_.deleting_ = true;
        rowsBefore_ = form_.ListView->model()->RowCount();
        selectedBefore_ = static_cast<int>(form_.ListView->SelectedRows().size());
        progress_.Restart();
    }
    void DeletionEnded(const DeletionSummary* summary) override
    {
        form_.deleting_ = false;
        if (form_.ListView->model()->RowCount() != rowsBefore_ || progress_.ProgressShown()) {
            // Before and after the change, as for any change of the items.
            form_.ShowSelectionStatus(selectedBefore_, rowsBefore_);
            form_.ListViewChange();
        }
        if (summary)
            form_.totals_->ShowDeletion(*summary);
    }
    void DeletionProgress(std::size_t done, std::size_t total) override
    {
        // The panels paint only while they are shown.
        if (showWhenLong && !form_.isVisible()) {
            const bool minimized = form_.options_.showCommand == kShowMinimizedNoActivate;
            form_.setAttribute(Qt::WA_ShowWithoutActivating, minimized);
            if (minimized)
                form_.showMinimized();
            else
                form_.show();
        }
        progress_.ShowDeletionProgress(done, total);
    }
    // Painted at once: the restore hands no messages to the loop.
    void RestoreStarting(std::size_t files) override { form_.totals_->ShowText(RestoringText(files)); }
    void UndoPossibleChanged(bool possible) override { form_.UndoDelete1->setEnabled(possible); }

    // A pass the window did not start (the unattended sweep's, whose window
    // is not shown yet) shows the window once it turns out long, so the
    // progress is seen.
    bool showWhenLong = true;

private:
    TForm1& form_;
    int rowsBefore_ = 0;
    int selectedBefore_ = 0;
    DeletionProgressPanel progress_;
};

QFont MainWindowFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

TForm1::TForm1(StartUpOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options))
{
    setObjectName(QStringLiteral("Form1"));
    ShellLink = std::make_unique<StartupShortcut>();
    BuildWindow();
    Connect();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::BuildWindow()
{
    setWindowTitle(QStringLiteral("Dustrel - ") + QCoreApplication::translate("dustrel::TForm1", kWindowCaption));
    setWindowIcon(platform::ProgramIcon(0));
    setFont(MainWindowFont());
    // Tooltips are on; EBSetup opts out (MainToolbar).
    platform::SetShowHint(this, true);

    // The caption strip stands above the menu bar, where the title bar is.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TitleArea"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    Caption = new platform::GradientCaption(top);
    Caption->setObjectName(QStringLiteral("MSOfficeCaption1"));
    Caption->setMakerName(QStringLiteral("Vorlane"));
    Caption->setApplicationName(QStringLiteral("Dustrel -"));
    Caption->setCaption(QCoreApplication::translate("dustrel::TForm1", kWindowCaption));
    // Asked before the bar exists: a bar that may go native looks for a
    // global menu service on the session bus, and that connection's thread
    // holds up the end of the program.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    MainMenu1 = new QMenuBar(top);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    topLayout->addWidget(Caption);
    topLayout->addWidget(MainMenu1);
    setMenuWidget(top);

    static_cast<MenuItems&>(*this) = BuildMenus(MainMenu1);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    static_cast<ToolbarButtons&>(*this) = BuildToolbar(Panel1);

    ListView = MakeList(client, "ListView", QCoreApplication::translate("dustrel::TForm1", "Found files"),
                        new ResultListModel, ResultListColumns());
    ListView->model()->SetKeepSortedByCaption(true);
    ListView->SetSortOnHeaderClick(true);
    LVSetup = MakeList(client, "LVSetup", QCoreApplication::translate("dustrel::TForm1", "Sweep rules"),
                       new platform::ListModel, ListColumnsOf(kRuleColumns));
    SetRuleLocationHints(*LVSetup->model());
    LVSetup->hide();

    // Panel 2, the result list's totals, is ours beside the hint and status panels.
    StatusBar1 = new StatusPanels({300, 200, 200}, client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(ListFont());

    layout->addWidget(Panel1);
    // Both lists take the same place; only the visible one is laid out.
    layout->addWidget(ListView, 1);
    layout->addWidget(LVSetup, 1);
    layout->addWidget(StatusBar1);
    setCentralWidget(client);
    totals_ = std::make_unique<ResultTotals>(*ListView, *StatusBar1, 2);
    emptyListHint_ = std::make_unique<EmptyListHint>(*ListView, *LVSetup);
    setMinimumSize(0, 0);
    resize(549, 300);
}

void TForm1::Connect()
{
    using platform::Guarded;
    connect(EBSetup, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBSetupClick));
    connect(Setup2, &QAction::triggered, this, Guarded(this, &TForm1::Setup2Click));
    connect(EBConfirm, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBConfirmClick));
    connect(EBNotConfirm, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBConfirmClick));
    connect(ConfirmDelete1, &QAction::triggered, this, Guarded(this, &TForm1::ConfirmDelete1Click));
    connect(EBRecycle, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBRecycleClick));
    connect(EBNotRecycle, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBRecycleClick));
    connect(UseRecycleBin1, &QAction::triggered, this, Guarded(this, &TForm1::UseRecycleBin1Click));
    connect(EBDelete, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBDeleteClick));
    connect(Delete1, &QAction::triggered, this, Guarded(this, &TForm1::EBDeleteClick));
    connect(EBStart, &QAbstractButton::clicked, this, Guarded(this, &TForm1::SpeedButton3Click));
    connect(StartDustrel1, &QAction::triggered, this, Guarded(this, &TForm1::SpeedButton3Click));
    connect(UndoDelete1, &QAction::triggered, this, Guarded(this, &TForm1::UndoDelete1Click));
    connect(AddReadyMadeRules1, &QAction::triggered, this, Guarded(this, &TForm1::AddReadyMadeRules1Click));
    connect(EBAdd, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBAddClick));
    connect(Add1, &QAction::triggered, this, Guarded(this, &TForm1::EBAddClick));
    connect(EBLargeIcons, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBLargeIconsClick));
    connect(EBSmallIcons, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBSmallIconsClick));
    connect(EBList, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBListClick));
    connect(EBDetails, &QAbstractButton::clicked, this, Guarded(this, &TForm1::EBDetailsClick));
    connect(EBExit, &QAbstractButton::clicked, this, Guarded(this, &TForm1::Exit1Click));
    connect(Exit1, &QAction::triggered, this, Guarded(this, &TForm1::Exit1Click));
    // A checkable item inverts its own mark before it reports the trigger;
    // for these two the mark is the state and the handler decides it.
    for (auto [item, handler] : {std::pair{SaveSettingsatExit1, &TForm1::SaveSettingsatExit1Click},
                                 std::pair{RunduringWin95Boot1, &TForm1::RunduringWin95Boot1Click}}) {
        connect(item, &QAction::triggered, this, Guarded([this, item = item, handler = handler] {
                    item->setChecked(!item->isChecked());
                    (this->*handler)();
                }));
    }
    AttachDailySweep(*SweepEveryDay1, this);
    AttachKeptFiles(*this);
    connect(Contents1, &QAction::triggered, this, Guarded(this, &TForm1::Contents1Click));
    connect(About1, &QAction::triggered, this, Guarded(this, &TForm1::About1Click));
    connect(LVSetup, &platform::ItemListView::doubleClicked, this, Guarded(this, &TForm1::LVSetupDblClick));
    connect(ListView, &platform::ItemListView::selectionChanged, this, Guarded([this] {
                ListViewChanging();
                ListViewChange();
            }));
    // A count taken before rows come or go belongs to no selection change.
    platform::ListModel* results = ListView->model();
    for (auto signal : {&platform::ListModel::rowsInserted, &platform::ListModel::rowsRemoved})
        connect(results, signal, this, [this] { ResultRowsChanged(); });
    connect(results, &platform::ListModel::modelReset, this, [this] { ResultRowsChanged(); });
    connect(results, &platform::ListModel::layoutChanged, this, [this] { ResultRowsChanged(); });
}

void TForm1::FormCreate()
{
    using platform::Guarded;
    connect(&platform::ApplicationHint::Instance(), &platform::ApplicationHint::hintChanged, this,
            Guarded(this, &TForm1::ApplicationHint));
    // The system image lists are the layer's, process-wide; both lists show
    // their indexes (small icons in the details, list and small-icon views).
    platform::SystemImageList::Instance();
    StatusBar1->SetPanelText(1, QCoreApplication::translate("dustrel::TForm1", "Ready"));
    platform::SetUserFormat(SystemUserFormat());
    qApp->installEventFilter(this);

    const auto verify = options_.verifyProgramFile ? options_.verifyProgramFile : platform::VerifyRunningProgramFile;
    if (verify() == platform::ProgramFileState::Altered)
        platform::ShowErrorMessage(
            QCoreApplication::translate("dustrel::TForm1", "The program file has been altered."));
}

void TForm1::FormDestroy()
{
    // The session refers to this window's lists; it goes before them.
    session_.reset();
    resultStore_.reset();
    report_.reset();
    totals_.reset();
    emptyListHint_.reset();
    // Qt drops these connections only once the window is no widget any
    // more; hints and selection changes of the controls going with it must
    // not reach it before.
    disconnect(&platform::ApplicationHint::Instance(), nullptr, this, nullptr);
    for (QObject* source :
         {static_cast<QObject*>(ListView), static_cast<QObject*>(ListView->model()), static_cast<QObject*>(LVSetup)})
        disconnect(source, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

void TForm1::AttachForms(std::function<TForm2*()> form2, TForm3* form3)
{
    form2_ = std::move(form2);
    form3_ = form3;
    report_ = std::make_unique<Report>(*this);
    resultStore_ = std::make_unique<ResultListStore>(*ListView, totals_.get());
    session_ = std::make_unique<SweepSession>(*report_, form3, WindowSweepServices(), resultStore_.get());
    connect(form3, &TForm3::stopCommand, this, platform::Guarded(this, &TForm1::EBAbortClick));
}

StartOutcome TForm1::ShowMainWindow()
{
    FormShow();
    if (endProgram_ || closed_)
        return StartOutcome::EndProgram;
    if (windowStaysHidden_)
        return StartOutcome::RunMessageLoop;
    if (restoreWindow_) {
        restoreWindow_ = false;
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        showNormal();
        // The user has just answered the question: the keys are for this
        // window now, not for whichever dialog had them last.
        activateWindow();
    } else if (options_.showCommand == kShowMinimizedNoActivate) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        showMinimized();
    } else {
        show();
    }
    return StartOutcome::RunMessageLoop;
}

void TForm1::FormShow()
{
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    switch (RunFirstShowSteps(*this, options_)) {
    case FirstShowResult::ShowWindow: break;
    case FirstShowResult::Restore: restoreWindow_ = true; break;
    case FirstShowResult::HelpOnly: windowStaysHidden_ = true; break;
    case FirstShowResult::EndProgram: endProgram_ = true; break;
    }
    // Once the window is up, so that a damaged record's box stands over it.
    if (!endProgram_ && !windowStaysHidden_) {
        QTimer::singleShot(0, this, platform::Guarded([this] { UpdateUndoDelete(true); }));
        WatchLastDeletion();
    }
}

bool TForm1::SetupMode() const
{
    return !LVSetup->isHidden();
}

void TForm1::SwitchMode()
{
    const bool toSetup = !SetupMode();
    LVSetup->setVisible(toSetup);
    ListView->setVisible(!toSetup);
    Setup2->setChecked(toSetup);
    EBAdd->setVisible(toSetup);
    EBStart->setVisible(!toSetup);
    for (QAction* setupOnly : {Add1, Delete1, N1})
        setupOnly->setVisible(toSetup);
}

void TForm1::Setup2Click()
{
    SwitchMode();
    EBSetup->setChecked(SetupMode());
}

// The button has changed its own state by the click, to match the new mode.
void TForm1::EBSetupClick()
{
    SwitchMode();
}

void TForm1::SetConfirmDelete(bool on)
{
    confirmDelete_ = on;
    EBConfirm->setVisible(on);
    EBNotConfirm->setVisible(!on);
    ConfirmDelete1->setChecked(on);
}

void TForm1::SetUseRecycleBin(bool on)
{
    useRecycleBin_ = on;
    EBRecycle->setVisible(on);
    EBNotRecycle->setVisible(!on);
    UseRecycleBin1->setChecked(on);
}

void TForm1::ConfirmDelete1Click()
{
    SetConfirmDelete(!confirmDelete_);
}
void TForm1::EBConfirmClick()
{
    ConfirmDelete1Click();
}
void TForm1::UseRecycleBin1Click()
{
    SetUseRecycleBin(!useRecycleBin_);
}
void TForm1::EBRecycleClick()
{
    UseRecycleBin1Click();
}

// The group has already raised the button when it was down; the style is
// set again all the same, so it stays.
void TForm1::EBLargeIconsClick()
{
    ListView->SetViewStyle(platform::ViewStyle::LargeIcons);
}
void TForm1::EBSmallIconsClick()
{
    ListView->SetViewStyle(platform::ViewStyle::SmallIcons);
}
void TForm1::EBListClick()
{
    ListView->SetViewStyle(platform::ViewStyle::List);
}
void TForm1::EBDetailsClick()
{
    ListView->SetViewStyle(platform::ViewStyle::Details);
}

void TForm1::SaveSettingsatExit1Click()
{
    SaveSettingsatExit1->setChecked(!SaveSettingsatExit1->isChecked());
}

// A failed write throws and leaves the mark as it was.
void TForm1::RunduringWin95Boot1Click()
{
    RunduringWin95Boot1->setChecked(ShellLink->Toggle(RunduringWin95Boot1->isChecked()));
}

void TForm1::OpenRuleEditor(bool addMode)
{
    ItemListRuleRows rows(*LVSetup);
    // Its result is not looked at: the editor itself writes the rule list.
    TForm2 editor(rows, addMode, Form2(), this);
    editor.exec();
}

void TForm1::AddReadyMadeRules1Click()
{
    ItemListRuleRows rows(*LVSetup);
    const int before = LVSetup->model()->RowCount();
    ReadyRulesDialog dialog(rows, ReadyRuleFolders::OfUser(), this);
    dialog.exec();
    if (LVSetup->model()->RowCount() > before && !SetupMode())
        Setup2Click();
}

void TForm1::EBAddClick()
{
    OpenRuleEditor(true);
}

void TForm1::LVSetupDblClick()
{
    if (LVSetup->SelectedRows().isEmpty())
        return;
    OpenRuleEditor(false);
}

void TForm1::ShowSelectionStatus(int selected, int rows)
{
    if (selected <= 0)
        return;
    // Grouped as the user's locale groups: "Selected: 20,000 of 20,000".
    const std::string& separator = platform::CurrentUserFormat().groupSeparator;
    StatusBar1->SetPanelText(1, QCoreApplication::translate("dustrel::TForm1", "Selected: %1 of %2")
                                    .arg(QString::fromStdString(platform::FormatGrouped(selected, separator)),
                                         QString::fromStdString(platform::FormatGrouped(rows, separator))));
}

void TForm1::ResultRowsChanged()
{
    if (deleting_)
        return;
    selectedBefore_ = ListView->SelectedCount();
}

// The selection as it stood before the change.
void TForm1::ListViewChanging()
{
    if (deleting_)
        return;
    ShowSelectionStatus(selectedBefore_, ListView->model()->RowCount());
}

void TForm1::ListViewChange()
{
    if (deleting_)
        return;
    selectedBefore_ = ListView->SelectedCount();
    ShowSelectionStatus(selectedBefore_, ListView->model()->RowCount());
}

void TForm1::FormKeyPress(QChar key)
{
    if (key == kEscape)
        EBAbortClick();
}

bool TForm1::FormKeyDown(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Delete) {
        EBDeleteClick();
        return true;
    }
    if (key.key() == Qt::Key_A && (key.modifiers() & Qt::ControlModifier)) {
        const Qt::KeyboardModifiers others = key.modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!others)
            ListView->SelectAll();
        // Ctrl with other modifiers selects nothing, in either list.
        return true;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (widget->window() != this) {
        // A hidden window never takes keys: when the toolkit still counts
        // one as active (its activation came after it hid), what is typed
        // is this window's.
        if (widget->window()->isVisible() || !isVisible() || isMinimized())
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(focusWidget() ? focusWidget() : this, &copy);
        return true;
    }
    if (!press)
        return false;
    if (key->key() == Qt::Key_Escape) {
        Guard([this] { FormKeyPress(kEscape); });
        return true;
    }
    // Return on a rule edits it, as a double-click does.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && LVSetup->isVisible()
        && LVSetup->isAncestorOf(widget)) {
        Guard([this] { LVSetupDblClick(); });
        return true;
    }
    bool handled = false;
    Guard([&] { handled = FormKeyDown(*key); });
    if (handled)
        return true;
    // A typed character has no meaning of its own here: the lists would
    // otherwise search their rows for it.
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = key->text();
    return !command && !text.isEmpty() && text.at(0).isPrint();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Contents1Click()
{
    platform::WinHelp(QLatin1String(kHelpFile), platform::HELP_FINDER);
}

void TForm1::About1Click()
{
    TfrmAbout about(this);
    about.exec();
}

std::vector<SweepRule> TForm1::SweepRules() const
{
    return SweepRulesOf(*LVSetup);
}

void TForm1::SpeedButton3Click()
{
    if (!session_)
        return;
    if (!session_->RunInProgress()) {
        // What another copy of the program kept meanwhile counts too; a
        // hive that cannot be read now leaves the list as it was.
        try {
            session_->SetKeptPlaces(ReadKeptPlaces());
        } catch (const SettingsUnreadable&) {
        }
    }
    session_->Sweep(SweepRules());
}

void TForm1::EBAbortClick()
{
    if (session_)
        session_->Stop();
}

void TForm1::EBDeleteClick()
{
    if (SetupMode()) {
        QList<int> rows = LVSetup->SelectedRows();
        LVSetup->model()->RemoveRows(std::vector<int>(rows.begin(), rows.end()));
        return;
    }
    if (confirmDelete_) {
        if (!AskConfirmation(QCoreApplication::translate("dustrel::TForm1", "Delete selected files?"), this))
            return;
        // The deletion hands no messages to the loop until it ends: what the
        // closed box uncovered is painted now, or it stays as the box left it.
        repaint();
    }
    DeleteSelectedFiles();
}

DeletionSummary TForm1::DeleteSelectedFiles()
{
    report_->showWhenLong = false;
    struct ShowAgain {
        Report& report;
        ~ShowAgain() { report.showWhenLong = true; }
    } showAgain{*report_};
    return session_->DeleteSelected(useRecycleBin_);
}

void TForm1::UpdateUndoDelete(bool reportDamage)
{
    if (!session_)
        return;
    const LastDeletion record = session_->CheckLastDeletion();
    if (record.state == LastDeletion::State::Damaged && reportDamage)
        platform::ShowErrorMessage(
            QCoreApplication::translate("dustrel::TForm1",
                                        "The record of the last deletion cannot be used (%1). It has been set aside; "
                                        "nothing in the trash was touched.")
                .arg(QFile::decodeName(QByteArray::fromStdString(record.error))));
}

void TForm1::WatchLastDeletion()
{
    if (recordWatcher_)
        return;
    // A burst of changes (a temporary file, its rename) is one look.
    recordCheck_ = new QTimer(this);
    recordCheck_->setSingleShot(true);
    recordCheck_->setInterval(200);
    connect(recordCheck_, &QTimer::timeout, this, platform::Guarded([this] {
                // Not in the middle of a sweep or a deletion: the look
                // comes after them.
                if (deleting_ || (session_ && session_->RunInProgress())) {
                    recordCheck_->start();
                    return;
                }
                WatchRecordFolder();
                UpdateUndoDelete(true);
            }));
    recordWatcher_ = new QFileSystemWatcher(this);
    connect(recordWatcher_, &QFileSystemWatcher::directoryChanged, recordCheck_, qOverload<>(&QTimer::start));
    WatchRecordFolder();
}

void TForm1::WatchRecordFolder()
{
    // The record is replaced by a rename, which its folder sees; until the
    // first record makes that folder, the nearest folder above it that
    // exists is watched instead.
    QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(LastDeletionRecordPath()))).path();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    if (recordWatcher_->directories() == QStringList{folder})
        return;
    if (!recordWatcher_->directories().isEmpty())
        recordWatcher_->removePaths(recordWatcher_->directories());
    recordWatcher_->addPath(folder);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && recordCheck_)
        recordCheck_->start();
}

void TForm1::UndoDelete1Click()
{
    const std::optional<UndoOutcome> outcome = session_ ? session_->UndoLastDeletion() : std::nullopt;
    if (!outcome) {
        UpdateUndoDelete(true);
        return;
    }
    totals_->ShowText(RestoreSummaryText(outcome->restored, outcome->failed));
}

void TForm1::ApplicationHint(const QString& hint)
{
    StatusBar1->SetPanelText(0, hint);
}

bool TForm1::FormClose()
{
    platform::WinHelp(QLatin1String(kHelpFile), platform::HELP_QUIT);
    // Saving after an uninstall would bring the settings back.
    if (UninstalledWhileRunning())
        return true;
    std::pair<StoredSettings, bool> save{CollectSettings(*this), SaveSettingsatExit1->isChecked()};
    try {
        WriteSettings(save.first, save.second);
    } catch (const SettingsHiveDamaged& error) {
        // No save could ever succeed; the hive is kept as it was.
        platform::ShowErrorMessage(SettingsErrorText(error));
        return true;
    } catch (const SettingsWriteError& error) {
        // The first failure keeps the window open so the save can be tried
        // again (the disk may have room by then); a second failure of the
        // same save lets the user go, the settings file left as it was.
        if (failedSave_ == save)
            return AskConfirmation(SettingsErrorText(error), this,
                                   QCoreApplication::translate("dustrel::TForm1",
                                                               "Close Dustrel without saving the settings?"));
        platform::ShowErrorMessage(SettingsErrorText(error));
        failedSave_ = std::move(save);
        return false;
    }
    failedSave_.reset();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (session_ && session_->RunInProgress()) {
        // The run pumps the message loop from inside itself; it is stopped
        // and the window closes once it has returned.
        session_->Stop();
        closePending_ = true;
        event->ignore();
        return;
    }
    bool close = false;
    Guard([&] { close = FormClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
}

} // namespace dustrel
