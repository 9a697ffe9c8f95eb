/*
 * Builds the menu bar in one pass and returns pointers to its menus, items and separators, so that
 * other code can connect and switch them. The helpers give each object its name, caption and hint,
 * and BuildMenus calls them in the order in which the entries appear on screen. QT_TRANSLATE_NOOP
 * only marks a literal; the lookup happens while the menus are built, so a translator has to be
 * installed before that. No handler is connected here.
 */
#include "main_program/windows/MainMenus.h"

#include "platform/gui/Hints.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace dustrel {

namespace {

// The captions and hints below are marked for this context and shown in the
// user's language.
constexpr char kContext[] = "dustrel::MainMenus";

// An empty text gives an empty string without a lookup. The pointer must not be null, since its
// first character is read.
QString Shown(const char* text)
{
    return *text ? QCoreApplication::translate(kContext, text) : QString();
}

// The name goes to the menu and to its action in the bar, so a search by object name finds either
// one. The bar owns the menu.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(Shown(caption));
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    // Tear-off handles and tooltips of menu items are none of this window's.
    menu->setToolTipsVisible(false);
    return menu;
}

// The menu owns the action it creates. An item that is to show a check mark must pass checkable as
// true; the default makes a plain command.
QAction* AddItem(QMenu* menu, const char* name, const char* caption, const char* hint, bool checkable = false)
{
    QAction* action = menu->addAction(Shown(caption));
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    // The status hint, and an explicit empty one for an item without, so the
    // application's hint empties while that item is highlighted.
    platform::SetHint(action, Shown(hint));
    return action;
}

// Returned and named like an item because a separator may have to be hidden together with its
// neighbours, as N1 is below.
QAction* AddSeparator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

// An item of our own, whose texts are translated.
QAction* AddOwnItem(QMenu* menu, const char* name, const char* caption, const char* hint)
{
    // Created with empty texts, which Shown passes through without a lookup; the two calls below
    // then set the real caption and hint.
    QAction* action = AddItem(menu, name, "", "");
    action->setText(QCoreApplication::translate("dustrel::MainMenus", caption));
    platform::SetHint(action, QCoreApplication::translate("dustrel::MainMenus", hint));
    return action;
}

} // namespace

// The initial states are set before the caller has any pointer to connect to, so these changes
// reach no handler of the caller's.
MenuItems BuildMenus(QMenuBar* bar)
{
    MenuItems items;
    items.File1 = AddMenu(bar, "File1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&File"));
    items.StartDustrel1 =
        AddItem(items.File1, "StartDustrel1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Start Dustrel"), "");
    items.UndoDelete1 =
        AddItem(items.File1, "UndoDelete1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Undo Delete"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Put the files of the last deletion back from the trash"));
    items.UndoDelete1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // A disabled action ignores its shortcut as well, so Ctrl+Z does nothing until this item is
    // enabled.
    items.UndoDelete1->setEnabled(false);
    items.NeverSweepThis1 =
        AddOwnItem(items.File1, "NeverSweepThis1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Never Sweep This"),
                   QT_TRANSLATE_NOOP("dustrel::MainMenus", "Never sweep the selected files"));
    items.NeverSweepThisFolder1 =
        AddOwnItem(items.File1, "NeverSweepThisFolder1",
                   QT_TRANSLATE_NOOP("dustrel::MainMenus", "Never Sweep This &Folder"),
                   QT_TRANSLATE_NOOP("dustrel::MainMenus", "Never sweep the folders of the selected files"));
    // Until result rows are selected.
    items.NeverSweepThis1->setEnabled(false);
    items.NeverSweepThisFolder1->setEnabled(false);
    items.N2 = AddSeparator(items.File1, "N2");
    // Add1, Delete1 and the separator N1 after them form one group that is hidden at the end of
    // this function.
    items.Add1 = AddItem(items.File1, "Add1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Add"),
                         QT_TRANSLATE_NOOP("dustrel::MainMenus", "Add file for Dustrel"));
    items.Delete1 = AddItem(items.File1, "Delete1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Delete"),
                            QT_TRANSLATE_NOOP("dustrel::MainMenus", "Delete selected files"));
    items.N1 = AddSeparator(items.File1, "N1");
    items.Exit1 = AddItem(items.File1, "Exit1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Exit"),
                          QT_TRANSLATE_NOOP("dustrel::MainMenus", "Exit Dustrel"));

    items.Setup1 = AddMenu(bar, "Setup1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Options"));
    // Starts unchecked, which matches the hidden group in the File menu.
    items.Setup2 = AddItem(items.Setup1, "Setup2", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Setup"),
                           QT_TRANSLATE_NOOP("dustrel::MainMenus", "Toggle between Setup & View Mode"), true);
    items.ConfirmDelete1 =
        AddItem(items.Setup1, "ConfirmDelete1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Confirm Delete"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Toggle delete confirmation"), true);
    items.UseRecycleBin1 =
        AddItem(items.Setup1, "UseRecycleBin1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Use Recycle Bin"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Toggle use of Recycle Bin for deleted files"), true);
    // This item and the daily sweep below stay unchecked here; whoever knows their real state has
    // to set it.
    items.RunduringWin95Boot1 =
        AddItem(items.Setup1, "RunduringWin95Boot1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Run At Win95 Boot"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Toggle to run Dustrel during Windows95 startup"), true);
    items.SweepEveryDay1 =
        AddItem(items.Setup1, "SweepEveryDay1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "Sweep Every &Day"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Toggle a daily sweep into the trash"), true);
    items.SaveSettingsatExit1 =
        AddItem(items.Setup1, "SaveSettingsatExit1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "Save Settings On &Exit"),
                QT_TRANSLATE_NOOP("dustrel::MainMenus", "Save settings on Dustrel exit"), true);
    items.N3 = AddSeparator(items.Setup1, "N3");
    items.AddReadyMadeRules1 =
        AddItem(items.Setup1, "AddReadyMadeRules1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Add Ready-Made Rules..."),
                QT_TRANSLATE_NOOP("dustrel::MainMenus",
                                  "Add rules for the places where Linux leaves files nobody needs"));
    items.KeptFiles1 =
        AddOwnItem(items.Setup1, "KeptFiles1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Kept Files..."),
                   QT_TRANSLATE_NOOP("dustrel::MainMenus", "Show the files and folders that no sweep touches"));

    items.Help1 = AddMenu(bar, "Help1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Help"));
    items.Contents1 = AddItem(items.Help1, "Contents1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&Contents"),
                              QT_TRANSLATE_NOOP("dustrel::MainMenus", "Open help file"));
    items.About1 = AddItem(items.Help1, "About1", QT_TRANSLATE_NOOP("dustrel::MainMenus", "&About"),
                           QT_TRANSLATE_NOOP("dustrel::MainMenus", "View about box"));

    // These three start checked, so code that applies other settings has to clear them explicitly.
    items.ConfirmDelete1->setChecked(true);
    items.UseRecycleBin1->setChecked(true);
    items.SaveSettingsatExit1->setChecked(true);
    // N1 is hidden along with the two items, since N2 already separates Exit from what stands
    // above it.
    for (QAction* setupOnly : {items.Add1, items.Delete1, items.N1})
        setupOnly->setVisible(false);
    // The struct holds plain pointers and owns nothing; they stay valid only as long as the bar
    // and its menus do.
    return items;
}

} // namespace dustrel
