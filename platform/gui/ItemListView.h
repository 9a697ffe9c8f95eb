#pragma once
// A report list: one ListModel shown by a details view (a QTreeView with a
// header) and by an icon/list view (a QListView), one of them visible at a
// time, with one selection for both. Four view styles: large icons, small
// icons, list and details (the only one that shows the columns).
//
// The header never stretches its last column and the list imposes no
// minimum size, so stored column widths and window bounds come back exactly.
// The lists are read-only and allow selecting several rows.
//
// The inner views are named "details" and "icons" (findChild).

#include "platform/gui/ListModel.h"

#include <QList>
#include <QWidget>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;

namespace platform {

enum class ViewStyle {
    LargeIcons,
    SmallIcons,
    List,
    Details,
};

class ItemListView : public QWidget {
    Q_OBJECT
public:
    explicit ItemListView(QWidget* parent = nullptr);
    // Shows `model` (a subclass that stores its rows itself); the view owns it.
    explicit ItemListView(ListModel* model, QWidget* parent = nullptr);

    ListModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const { return selection_; }
    QTreeView* detailsView() const { return details_; }
    QListView* iconView() const { return icons_; }
    QAbstractItemView* currentView() const;

    // Columns with their captions, widths and alignments.
    void SetColumns(std::vector<ListColumn> columns);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    void SetViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }

    // Whether a click on a column header sorts by that column (ListModel::ColumnClicked).
    void SetSortOnHeaderClick(bool sort);

    // The selected rows, in ascending order.
    QList<int> SelectedRows() const;
    // How many rows are selected, from the selection's ranges: no row of a
    // large selection is visited.
    int SelectedCount() const;
    void SelectAll();

    QSize minimumSizeHint() const override;

signals:
    // A double click on a row or on an empty part of the list.
    void doubleClicked();
    // The selection or the current row changed.
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowSortIndicator();
    void ShowOnlyTheCurrentView();

    ListModel* model_;
    QItemSelectionModel* selection_;
    // What the view not shown follows instead of the list's selection.
    QItemSelectionModel* idleSelection_;
    QTreeView* details_;
    QListView* icons_;
    QStackedLayout* stack_;
    ViewStyle style_ = ViewStyle::Details;
    bool sortOnClick_ = false;
};

} // namespace platform
