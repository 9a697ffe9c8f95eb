#pragma once
// The main window's menu bar: File, Options and Help with their items, their
// status hints and their initial states. The captions carry the Alt
// accelerators; of the items only our own "&Undo Delete" has a shortcut key
// (Ctrl+Z).

class QAction;
class QMenu;
class QMenuBar;

namespace dustrel {

struct MenuItems {
    QMenu* File1 = nullptr;
    QAction* StartDustrel1 = nullptr;
    // Ours beside the menu's own items: puts the last deletion into the trash back.
    QAction* UndoDelete1 = nullptr;
    // Ours: the selected result rows' files, or their folders, go onto the
    // kept places (KeptFiles.h); in the result list's context menu too.
    QAction* NeverSweepThis1 = nullptr;
    QAction* NeverSweepThisFolder1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Add1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Setup1 = nullptr;
    QAction* Setup2 = nullptr;
    QAction* ConfirmDelete1 = nullptr;
    QAction* UseRecycleBin1 = nullptr;
    QAction* RunduringWin95Boot1 = nullptr;
    // Ours: a daily sweep into the trash by the user's service manager.
    QAction* SweepEveryDay1 = nullptr;
    QAction* SaveSettingsatExit1 = nullptr;
    // Ours: the dialog of ready-made rules, after a separator of its own.
    QAction* N3 = nullptr;
    QAction* AddReadyMadeRules1 = nullptr;
    // Ours: the dialog of the kept places.
    QAction* KeptFiles1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;
};

// Fills `bar`; the items start in the view-mode state with both options on.
MenuItems BuildMenus(QMenuBar* bar);

} // namespace dustrel
