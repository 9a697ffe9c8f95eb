/*
 * Turns selected result rows into stored kept places, and shows those places in a dialog that can
 * take them back. NeverSweepSelected gathers the places, stores them, gives the session the list
 * that the store returns and then drops the covered rows. The dialog reads the stored places for
 * itself, keeps them in the same order as its tree items and sends a removal through the store to
 * the session. Storing comes first both times, so a failed write leaves the session and the lists
 * as they were.
 */
#include "main_program/windows/KeptFiles.h"

#include "main_program/engine/SweepSession.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/main.h"

#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/ItemListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dustrel {

namespace {

// For display only: a decoded name need not turn back into the same bytes, so the KeptPlace keeps
// the path itself.
QString Shown(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void UpdateItems(TForm1& form)
{
    const bool selected = form.ListView->SelectedCount() > 0;
    form.NeverSweepThis1->setEnabled(selected);
    form.NeverSweepThisFolder1->setEnabled(selected);
}

} // namespace

// The loop fills a local vector only. Store, session and list are touched after it, so a folder
// that fails on the third row leaves nothing kept from the first two.
void NeverSweepSelected(TForm1& form, bool folders)
{
    SweepSession* const session = form.Run();
    // A rule being searched would still list what it had found.
    if (!session || session->RunInProgress())
        return;
    std::vector<KeptPlace> places;
    for (const int row : form.ListView->SelectedRows()) {
        const FoundFileRow found = session->Row(static_cast<std::size_t>(row));
        if (!folders) {
            AddKeptPlace(places, KeptFileOf(found));
            continue;
        }
        KeptPlace folder = KeptFolderOf(found);
        // An empty path is how a failed folder lookup shows here, with the cause in errno.
        if (folder.Path.empty()) {
            // Copied at once, because the translation and string calls below may change errno.
            const int error = errno;
            throw std::runtime_error(
                QCoreApplication::translate("dustrel::KeptFiles", "The folder %1 cannot be kept: %2")
                    .arg(Shown(std::string(found.Location())), QString::fromLocal8Bit(std::strerror(error)))
                    .toStdString());
        }
        AddKeptPlace(places, std::move(folder));
    }
    if (places.empty())
        return;
    // If storing throws, the session keeps its old places and no row is removed. The rows go by
    // the new places only, not by the whole stored list.
    session->SetKeptPlaces(AddKeptPlaces(places));
    session->RemoveRowsOf(places);
}

// The handlers are wrapped in Guarded because they can throw, and Qt does not support exceptions
// that leave a slot.
void AttachKeptFiles(TForm1& form)
{
    using platform::Guarded;
    QObject::connect(form.NeverSweepThis1, &QAction::triggered, &form,
                     Guarded([&form] { NeverSweepSelected(form, false); }));
    QObject::connect(form.NeverSweepThisFolder1, &QAction::triggered, &form,
                     Guarded([&form] { NeverSweepSelected(form, true); }));
    QObject::connect(form.KeptFiles1, &QAction::triggered, &form, Guarded([&form] {
                         // The session may be null here; the dialog then still edits the stored
                         // list.
                         KeptFilesDialog dialog(form.Run(), &form);
                         dialog.exec();
                     }));

    auto* popup = new QMenu(&form);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->setToolTipsVisible(false);
    // These are the same QAction objects as in the File menu, so enabling or disabling them acts
    // on both menus.
    popup->addAction(form.NeverSweepThis1);
    popup->addAction(form.NeverSweepThisFolder1);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(form.ListView->detailsView()),
                                    static_cast<QAbstractItemView*>(form.ListView->iconView())}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area the requested position is in viewport coordinates, hence the mapping
        // through the viewport and not the view.
        QObject::connect(view, &QWidget::customContextMenuRequested, popup,
                         [popup, view](const QPoint& at) { popup->popup(view->viewport()->mapToGlobal(at)); });
    }

    QObject::connect(form.ListView, &platform::ItemListView::selectionChanged, &form, [&form] { UpdateItems(form); });
    platform::ListModel* results = form.ListView->model();
    // Removed rows and a reset are watched too: a Qt selection model loses its selection on a
    // reset without emitting selectionChanged.
    QObject::connect(results, &platform::ListModel::rowsRemoved, &form, [&form] { UpdateItems(form); });
    QObject::connect(results, &platform::ListModel::modelReset, &form, [&form] { UpdateItems(form); });
}

KeptFilesDialog::KeptFilesDialog(SweepSession* session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session),
      places_(ReadKeptPlaces())
{
    setObjectName(QStringLiteral("KeptFilesDialog"));
    setWindowTitle(QCoreApplication::translate("dustrel::KeptFilesDialog", "Kept Files"));
    setFont(platform::DialogFont());

    auto* label = new QLabel(
        QCoreApplication::translate("dustrel::KeptFilesDialog",
                                    "No sweep lists these files or enters these folders. Remove a place to have it "
                                    "swept again."),
        this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);

    LVKept = new QTreeWidget(this);
    LVKept->setObjectName(QStringLiteral("LVKept"));
    LVKept->setAccessibleName(QCoreApplication::translate("dustrel::KeptFilesDialog", "Kept places"));
    LVKept->setHeaderLabels({QCoreApplication::translate("dustrel::KeptFilesDialog", "Place"),
                             QCoreApplication::translate("dustrel::KeptFilesDialog", "Kind")});
    LVKept->setRootIsDecorated(false);
    LVKept->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVKept->header()->setStretchLastSection(false);
    // The place column takes the spare width while the kind column stays at 80 pixels, which needs
    // the last section's stretch off.
    LVKept->header()->setSectionResizeMode(PlaceColumn, QHeaderView::Stretch);
    LVKept->setColumnWidth(KindColumn, 80);
    LVKept->installEventFilter(this);
    label->setBuddy(LVKept);

    RemoveButton = new QPushButton(QCoreApplication::translate("dustrel::KeptFilesDialog", "&Remove"), this);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    CloseButton = new QPushButton(QCoreApplication::translate("dustrel::KeptFilesDialog", "&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Enter pressed in the list closes the dialog and does not remove the selected places.
    CloseButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RemoveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(LVKept, 1);
    layout->addLayout(buttons);
    setTabOrder(LVKept, RemoveButton);
    setTabOrder(RemoveButton, CloseButton);
    resize(560, 320);

    connect(RemoveButton, &QPushButton::clicked, this, platform::Guarded(this, &KeptFilesDialog::RemoveButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(LVKept, &QTreeWidget::itemSelectionChanged, this,
            [this] { RemoveButton->setEnabled(!LVKept->selectedItems().isEmpty()); });
    // Needs the tree and RemoveButton to exist already, as it fills one and sets the state of the
    // other.
    ShowPlaces();
    LVKept->setFocus();
}

// Rebuilds the tree so that item n stands for places_[n]. RemoveButtonClick relies on that match,
// so the tree must not be sorted on its own.
void KeptFilesDialog::ShowPlaces()
{
    LVKept->clear();
    for (const KeptPlace& place : places_) {
        auto* item = new QTreeWidgetItem(LVKept);
        item->setText(PlaceColumn, Shown(place.Path));
        item->setToolTip(PlaceColumn, item->text(PlaceColumn));
        item->setText(KindColumn, place.Folder ? QCoreApplication::translate("dustrel::KeptFilesDialog", "Folder")
                                               : QCoreApplication::translate("dustrel::KeptFilesDialog", "File"));
    }
    if (LVKept->topLevelItemCount() > 0)
        LVKept->setCurrentItem(LVKept->topLevelItem(0));
    // Set directly because an empty list may bring no selection signal, and a new button starts
    // enabled.
    RemoveButton->setEnabled(!LVKept->selectedItems().isEmpty());
}

void KeptFilesDialog::RemoveButtonClick()
{
    std::vector<KeptPlace> removed;
    for (int row = 0; row < LVKept->topLevelItemCount(); ++row)
        if (LVKept->topLevelItem(row)->isSelected())
            removed.push_back(places_[static_cast<std::size_t>(row)]);
    // The Delete key comes here even while the button is disabled, so an empty selection has to be
    // handled.
    if (removed.empty())
        return;
    // Taken before ShowPlaces deletes the items; it is -1 when there is no current item.
    const int current = LVKept->indexOfTopLevelItem(LVKept->currentItem());
    places_ = RemoveKeptPlaces(removed);
    if (session_)
        session_->SetKeptPlaces(places_);
    ShowPlaces();
    // The place after the ones removed is the next to look at.
    if (LVKept->topLevelItemCount() > 0) {
        // With four places and the last one (row 3) removed, three remain and min(3, 2) selects
        // row 2. A current row of -1 becomes 0.
        const int next = std::min(std::max(current, 0), LVKept->topLevelItemCount() - 1);
        LVKept->setCurrentItem(LVKept->topLevelItem(next));
    }
    LVKept->setFocus();
}

// Makes the Delete key in the tree act like the Remove button. The key is consumed, and RunGuarded
// keeps an exception from passing through Qt's event dispatch.
bool KeptFilesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LVKept && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        platform::RunGuarded([this] { RemoveButtonClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dustrel
