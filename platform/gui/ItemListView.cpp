#include "platform/gui/ItemListView.h"

#include "platform/gui/Hints.h"
#include "platform/gui/SystemImageList.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

void SetUpView(QAbstractItemView* view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMinimumSize(0, 0);
}

// Every item of an icon or list view has one size, the view's cell: so
// the view lays out a large list by arithmetic instead of measuring each
// item, and a name longer than its cell is cut with an ellipsis instead of
// running into its neighbour.
class CellSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetCellSize(QSize size) { cell_ = size; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return cell_.isValid() ? cell_ : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    QSize cell_;
};

} // namespace

ItemListView::ItemListView(QWidget* parent) : ItemListView(new ListModel, parent)
{
}

ItemListView::ItemListView(ListModel* model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      selection_(new QItemSelectionModel(model_, this)),
      idleSelection_(new QItemSelectionModel(model_, this)),
      details_(new QTreeView(this)),
      icons_(new QListView(this)),
      stack_(new QStackedLayout(this))
{
    model_->setParent(this);
    details_->setObjectName(QStringLiteral("details"));
    icons_->setObjectName(QStringLiteral("icons"));
    details_->setModel(model_);
    icons_->setModel(model_);
    // One selection for both views; the views' own models are dropped.
    QItemSelectionModel* ownDetails = details_->selectionModel();
    QItemSelectionModel* ownIcons = icons_->selectionModel();
    details_->setSelectionModel(selection_);
    icons_->setSelectionModel(selection_);
    delete ownDetails;
    delete ownIcons;

    SetUpView(details_);
    SetUpView(icons_);
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setSortingEnabled(false);
    QHeaderView* header = details_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (sortOnClick_)
            model_->ColumnClicked(section);
    });
    // The arrow shows the order in force, also one the model keeps by
    // itself (the caption's, for a list kept sorted by it).
    connect(model_, &ListModel::sortChanged, this, &ItemListView::ShowSortIndicator);

    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setWrapping(true);
    icons_->setUniformItemSizes(true);
    icons_->setTextElideMode(Qt::ElideRight);
    icons_->setItemDelegate(new CellSizeDelegate(icons_));

    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(details_);
    stack_->addWidget(icons_);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        view->viewport()->installEventFilter(this);
        // A row with a hint of its own shows it as a control shows its
        // hint; elsewhere in the list, the list's (or its owner's) hint.
        view->setMouseTracking(true);
        connect(view, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
            const QString hint = model_->RowHint(index.row());
            ApplicationHint::Instance().setHint(hint.isEmpty() ? StatusHint(NearestHint(this)) : StatusHint(hint));
        });
        connect(view, &QAbstractItemView::viewportEntered, this,
                [this] { ApplicationHint::Instance().setHint(StatusHint(NearestHint(this))); });
    }
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &ItemListView::selectionChanged);
    connect(selection_, &QItemSelectionModel::currentChanged, this, &ItemListView::selectionChanged);

    SetViewStyle(ViewStyle::Details);
}

QAbstractItemView* ItemListView::currentView() const
{
    return style_ == ViewStyle::Details ? static_cast<QAbstractItemView*>(details_) : icons_;
}

void ItemListView::SetColumns(std::vector<ListColumn> columns)
{
    const std::vector<ListColumn> copy = columns;
    model_->SetColumns(std::move(columns));
    for (std::size_t i = 0; i < copy.size(); ++i)
        details_->header()->resizeSection(static_cast<int>(i), copy[i].width);
}

int ItemListView::ColumnWidth(int column) const
{
    return details_->header()->sectionSize(column);
}

void ItemListView::SetColumnWidth(int column, int width)
{
    details_->header()->resizeSection(column, std::max(0, width));
}

void ItemListView::SetViewStyle(ViewStyle style)
{
    style_ = style;
    const int small = SystemImageList::kSmallSize;
    const int large = SystemImageList::kLargeSize;
    auto* delegate = static_cast<CellSizeDelegate*>(icons_->itemDelegate());
    // Columns of one width, as the small-icon and list views line their
    // rows up.
    const QSize smallCell(small + 18 * fontMetrics().averageCharWidth() + 12,
                          std::max(small, fontMetrics().height()) + 4);
    switch (style) {
    case ViewStyle::LargeIcons:
        icons_->setViewMode(QListView::IconMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setIconSize(QSize(large, large));
        icons_->setGridSize(QSize(large * 2 + 12, large + 2 * fontMetrics().height() + 8));
        icons_->setWordWrap(true);
        break;
    case ViewStyle::SmallIcons:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setIconSize(QSize(small, small));
        icons_->setGridSize(smallCell);
        icons_->setWordWrap(false);
        break;
    case ViewStyle::List:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setIconSize(QSize(small, small));
        icons_->setGridSize(smallCell);
        icons_->setWordWrap(false);
        break;
    case ViewStyle::Details: details_->setIconSize(QSize(small, small)); break;
    }
    delegate->SetCellSize(style == ViewStyle::Details ? QSize() : icons_->gridSize() - QSize(4, 4));
    // setViewMode resets these.
    icons_->setMovement(QListView::Static);
    icons_->setWrapping(true);
    icons_->setResizeMode(QListView::Adjust);
    stack_->setCurrentWidget(currentView());
    ShowOnlyTheCurrentView();
}

void ItemListView::ShowOnlyTheCurrentView()
{
    // A screen reader takes an item for showing when it lies inside its
    // view's rectangle, hidden or not: the view not shown is made empty, so
    // that its items are off the screen to a reader too. The current one
    // gets the list's room at once, not only at the next layout.
    // The view not shown also follows a selection of its own, which never
    // changes: it tells a reader of no focus and no selection change, and
    // none of its items is the focused one.
    QAbstractItemView* current = currentView();
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        QItemSelectionModel* wanted = view == current ? selection_ : idleSelection_;
        if (view->selectionModel() != wanted) {
            if (wanted == idleSelection_)
                idleSelection_->clear();
            view->setSelectionModel(wanted);
        }
        if (view != current || !isVisible())
            view->setGeometry(0, 0, 0, 0);
        else
            view->setGeometry(contentsRect());
    }
}

void ItemListView::showEvent(QShowEvent* event)
{
    ShowOnlyTheCurrentView();
    QWidget::showEvent(event);
}

void ItemListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ShowOnlyTheCurrentView();
}

void ItemListView::SetSortOnHeaderClick(bool sort)
{
    sortOnClick_ = sort;
    details_->header()->setSortIndicatorShown(sort);
    ShowSortIndicator();
}

void ItemListView::ShowSortIndicator()
{
    if (sortOnClick_)
        details_->header()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
}

QList<int> ItemListView::SelectedRows() const
{
    // selectedRows() asks every range about every row it holds: with
    // thousands of ranges that is millions of questions. The views select
    // whole rows, so a range that spans every column gives its rows as
    // they are; only a part-row range needs the question.
    QList<int> rows;
    const int lastColumn = model_->columnCount() - 1;
    const QItemSelection ranges = selection_->selection();
    for (const QItemSelectionRange& range : ranges) {
        const bool wholeRows = range.left() <= 0 && range.right() >= lastColumn;
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (wholeRows || selection_->isRowSelected(row, {}))
                rows << row;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ItemListView::SelectedCount() const
{
    // Ranges of one selection may overlap (a row picked twice with Ctrl);
    // their rows are counted once.
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection_->selection())
        if (range.isValid())
            spans.emplace_back(range.top(), range.bottom());
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int coveredTo = -1;
    for (const auto& [top, bottom] : spans) {
        if (bottom <= coveredTo)
            continue;
        count += bottom - std::max(top, coveredTo + 1) + 1;
        coveredTo = bottom;
    }
    return count;
}

void ItemListView::SelectAll()
{
    if (model_->RowCount() == 0)
        return;
    const QItemSelection all(model_->index(0, 0), model_->index(model_->RowCount() - 1, model_->columnCount() - 1));
    selection_->select(all, QItemSelectionModel::Select);
}

QSize ItemListView::minimumSizeHint() const
{
    return {0, 0};
}

bool ItemListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && (watched == details_->viewport() || watched == icons_->viewport())) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = currentView()->indexAt(help->pos());
        const QString hint = index.isValid() ? model_->RowHint(index.row()) : QString();
        if (!hint.isEmpty()) {
            if (TooltipEnabled(this))
                QToolTip::showText(help->globalPos(), ShortHint(hint), static_cast<QWidget*>(watched));
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == details_->viewport() || watched == icons_->viewport()))
        emit doubleClicked();
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
