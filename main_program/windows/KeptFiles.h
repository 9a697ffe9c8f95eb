#pragma once
// Kept places in the main window: "Never Sweep This" and "Never Sweep This
// Folder" (File menu and the result list's context menu PopupMenu1) keep
// the files, or the folders, of the selected result rows and take every row
// they cover out of the list; Options > "Kept Files..." shows the kept
// places and lets the user remove some. Each change is stored at once,
// under the settings' writing lock, and the window's session sweeps by the
// list as stored then.

#include "main_program/engine/KeptPlaces.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace dustrel {

class SweepSession;
class TForm1;

// Connects the items of the window's menus, makes the result list's
// context menu, and enables the two items only while result rows are
// selected.
void AttachKeptFiles(TForm1& form);

// Keeps the files (or folders) of the selected result rows and removes the
// rows they cover. Throws SettingsWriteError when the list cannot be
// stored, and std::runtime_error when a folder cannot be reached; either
// way nothing is kept and no row goes.
void NeverSweepSelected(TForm1& form, bool folders);

class KeptFilesDialog : public QDialog {
    Q_OBJECT
public:
    // The columns of LVKept.
    enum Column { PlaceColumn, KindColumn };

    // Shows the places stored now; a removal is stored at once and handed
    // to the session.
    explicit KeptFilesDialog(SweepSession* session, QWidget* parent = nullptr);

    const std::vector<KeptPlace>& Places() const { return places_; }

    QTreeWidget* LVKept = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPlaces();
    void RemoveButtonClick();

    SweepSession* session_;
    std::vector<KeptPlace> places_;
};

} // namespace dustrel
