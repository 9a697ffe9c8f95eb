#pragma once
// The main window TForm1: the toolbar, the menus, the two report lists that
// share one place (the result list ListView in view mode, the rule list
// LVSetup in setup mode), the status bar and the gradient caption strip.
//
// The window is thin: its handlers keep their design names and call into
// the units beside it (the toolbar, the menus, the settings applied and
// collected, the first-show steps, the sweep run and the deletion pass).
// Every handler bound to a control, a menu item or a key runs through the
// error display.

#include "main_program/windows/MainMenus.h"
#include "main_program/windows/MainToolbar.h"
#include "main_program/windows/SettingsStore.h"
#include "platform/integrity/ProgramIntegrity.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QKeyEvent;
class QFileSystemWatcher;
class QTimer;

namespace platform {
class FlatButton;
class FlatButtonGroup;
class GradientCaption;
class ItemListView;
} // namespace platform

namespace dustrel {

class SweepSession;
class ResultListStore;
class EmptyListHint;
class ResultTotals;
struct DeletionSummary;
struct SweepRule;
class StartupShortcut;
class StatusPanels;
class TForm2;
class TForm3;

inline constexpr char kApplicationTitle[] = "Dustrel";
inline constexpr char kHelpFile[] = "Dustrel.hlp";
// The window's own caption, which the title bar shows after "Dustrel -", in
// the user's language.
inline constexpr char kWindowCaption[] = QT_TRANSLATE_NOOP("dustrel::TForm1", "Disk Sweeper");

// The main window's own font, which its menus and caption strip show.
QFont MainWindowFont();

// What start-up hands the main window.
struct StartUpOptions {
    // The command line without the program name; only the first counts.
    QStringList arguments;
    // The uninstall command for "-u"; RunUninstallCommand when empty.
    std::function<void()> uninstall;
    // The self-integrity check; VerifyRunningProgramFile when empty.
    std::function<platform::ProgramFileState()> verifyProgramFile;
    // The show command the desktop entry passed (DUSTREL_SHOWCMD); 7 starts
    // the window minimized without taking the focus.
    int showCommand = 0;
};

// How the program goes on after the main window's first show.
enum class StartOutcome {
    RunMessageLoop, // a window of the program is open
    EndProgram,     // nothing is open: end without the message loop
};

// The toolbar buttons and the menu items are members by their design names,
// made by the toolbar and menu units.
class TForm1 : public QMainWindow, public ToolbarButtons, public MenuItems {
    Q_OBJECT
public:
    explicit TForm1(StartUpOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up creates the progress dialog after this window and hands it
    // over here, with the way to the rule editor's hidden instance; the
    // sweep run is made with the dialog.
    void AttachForms(std::function<TForm2*()> form2, TForm3* form3);

    // Makes the window visible: the first-show steps run first, once, and
    // may end the program or leave the window hidden.
    StartOutcome ShowMainWindow();

    bool SetupMode() const;
    bool ConfirmDelete() const { return confirmDelete_; }
    bool UseRecycleBin() const { return useRecycleBin_; }
    // Sets the option with the buttons and the check mark that show it.
    void SetConfirmDelete(bool on);
    void SetUseRecycleBin(bool on);
    // The session the window drives: its sweep, its found rows (the result
    // list's), their deletion and the undo.
    SweepSession* Run() const { return session_.get(); }
    // The rules of the rule list, in list order.
    std::vector<SweepRule> SweepRules() const;
    // The result list's totals in status panel 2.
    ResultTotals& Totals() const { return *totals_; }
    // The session's deletion of the selected results. The window shows it
    // as one change of the result list's items (the selection status worked
    // out once, at the end), a long pass's "Deleting n of m..." in panel 1
    // and what it did in panel 2, also for a pass it did not start.
    DeletionSummary DeleteSelectedFiles();
    TForm2* Form2() const { return form2_ ? form2_() : nullptr; }
    TForm3* Form3() const { return form3_; }
    // Whether a close of the window went through (the settings were saved,
    // or could never be).
    bool Closed() const { return closed_; }

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Setup2Click();
    void EBSetupClick();
    void ConfirmDelete1Click();
    void EBConfirmClick();
    void UseRecycleBin1Click();
    void EBRecycleClick();
    void EBLargeIconsClick();
    void EBSmallIconsClick();
    void EBListClick();
    void EBDetailsClick();
    void SaveSettingsatExit1Click();
    void RunduringWin95Boot1Click();
    void EBAddClick();
    void LVSetupDblClick();
    void ListViewChanging();
    void ListViewChange();
    void FormKeyPress(QChar key);
    // True when the key was one of the window's own.
    bool FormKeyDown(const QKeyEvent& key);
    void Exit1Click();
    void Contents1Click();
    void About1Click();
    void SpeedButton3Click();
    void EBAbortClick();
    void EBDeleteClick();
    // File > Undo Delete (Ctrl+Z): the files of the last deletion into the
    // trash go back where they were.
    void UndoDelete1Click();
    // Options > Add Ready-Made Rules...: the ticked ones go at the end of
    // the rule list, which is then shown.
    void AddReadyMadeRules1Click();
    void ApplicationHint(const QString& hint);

    // Controls, by their design names.
    platform::GradientCaption* Caption = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Panel1 = nullptr;
    platform::ItemListView* ListView = nullptr;
    platform::ItemListView* LVSetup = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    // The shortcut writer of the startup-folder entry.
    std::unique_ptr<StartupShortcut> ShellLink;

protected:
    // The close handler FormClose: stops a run first, quits the help viewer,
    // saves the settings; a failed save keeps the window open, and when the
    // same save fails again the user may close without it.
    void closeEvent(QCloseEvent* event) override;
    // Key preview: the window sees every key before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Coming back to the window looks for a record written meanwhile.
    void changeEvent(QEvent* event) override;

private:
    void BuildWindow();
    void Connect();
    void SwitchMode();
    void ShowSelectionStatus(int selected, int rows);
    void ResultRowsChanged();
    // Asks the session whether Undo Delete is possible by the stored
    // record; a damaged record is set aside and, with reportDamage, shown
    // once.
    void UpdateUndoDelete(bool reportDamage);
    // Follows the record's folder, so that a record another run of ours
    // writes while the window is open enables Undo Delete.
    void WatchLastDeletion();
    void WatchRecordFolder();
    void OpenRuleEditor(bool addMode);
    bool FormClose();

    StartUpOptions options_;
    bool confirmDelete_ = true;
    bool useRecycleBin_ = true;
    bool firstShowDone_ = false;
    bool endProgram_ = false;
    bool windowStaysHidden_ = false;
    bool restoreWindow_ = false;
    bool closePending_ = false;
    bool closed_ = false;
    // What the last close tried to save and could not (with the layout or
    // without): a retry of the same save that fails too offers to close
    // without saving rather than keep the user in a window that cannot go.
    std::optional<std::pair<StoredSettings, bool>> failedSave_;
    int selectedBefore_ = 0;
    // A deletion pass is under way: its row removals are one change.
    bool deleting_ = false;
    std::function<TForm2*()> form2_;
    TForm3* form3_ = nullptr;
    class Report;
    std::unique_ptr<Report> report_;
    std::unique_ptr<ResultListStore> resultStore_;
    std::unique_ptr<SweepSession> session_;
    std::unique_ptr<ResultTotals> totals_;
    std::unique_ptr<EmptyListHint> emptyListHint_;
    QFileSystemWatcher* recordWatcher_ = nullptr;
    QTimer* recordCheck_ = nullptr;
};

} // namespace dustrel
