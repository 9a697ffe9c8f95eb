#include "main_program/windows/EmptyListHint.h"

#include "platform/gui/Contrast.h"
#include "platform/gui/ItemListView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QTreeView>

namespace dustrel {

namespace {

constexpr int kMargin = 12;

} // namespace

QString EmptyListHintText()
{
    return QCoreApplication::translate("dustrel::EmptyListHint",
                                       "There are no rules yet. Switch to setup mode with the first toolbar button "
                                       "(or Options > Setup) and press Add to make your first rule. "
                                       "Options > Add Ready-Made Rules... offers rules for the places where Linux "
                                       "leaves files nobody needs. "
                                       "Help > Contents, \"A first sweep, step by step\", shows the way.");
}

EmptyListHint::EmptyListHint(platform::ItemListView& results, platform::ItemListView& rules)
    : QObject(&results),
      results_(results),
      rules_(rules)
{
    QAbstractItemView* views[2] = {results.detailsView(), results.iconView()};
    for (int i = 0; i < 2; ++i) {
        QWidget* viewport = views[i]->viewport();
        auto* label = new QLabel(EmptyListHintText(), viewport);
        label->setObjectName(QStringLiteral("EmptyListHint"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setForegroundRole(QPalette::PlaceholderText);
        MakeReadable(label);
        // A size of its own until Place gives the real one: a label shown
        // without one first works out the size its text would like.
        label->resize(0, 0);
        label->hide();
        viewport->installEventFilter(this);
        labels_[i] = label;
    }
    for (platform::ListModel* model : {results.model(), rules.model()}) {
        connect(model, &platform::ListModel::rowsInserted, this, &EmptyListHint::Update);
        connect(model, &platform::ListModel::rowsRemoved, this, &EmptyListHint::Update);
        connect(model, &platform::ListModel::modelReset, this, &EmptyListHint::Update);
    }
    Update();
}

void EmptyListHint::Update()
{
    shown_ = rules_.model()->RowCount() == 0 && results_.model()->RowCount() == 0;
    for (QLabel* label : labels_) {
        // Laying out the text is not cheap: a hidden hint needs no place,
        // and a viewport that has not had its size yet (the window not
        // shown) gets a resize event before it is first shown.
        if (shown_ && !label->parentWidget()->testAttribute(Qt::WA_PendingResizeEvent))
            Place(label);
        label->setVisible(shown_);
    }
    // A screen reader does not go into a list's viewport: it hears the hint
    // as the list's description while the hint shows.
    for (QWidget* view : {static_cast<QWidget*>(results_.detailsView()), static_cast<QWidget*>(results_.iconView())})
        view->setAccessibleDescription(shown_ ? EmptyListHintText() : QString());
}

void EmptyListHint::Place(QLabel* label)
{
    const QRect area = label->parentWidget()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    label->setGeometry(area.left(), area.top(), std::max(0, area.width()),
                       std::max(0, std::min(area.height(), label->heightForWidth(area.width()))));
}

void EmptyListHint::MakeReadable(QLabel* label)
{
    // The palette's placeholder grey is lighter than small text may be: it
    // is moved towards the text colour until it reads on the list.
    const QPalette list = label->parentWidget()->palette();
    QPalette own = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::PlaceholderText,
                     platform::ReadableOn(list.color(group, QPalette::PlaceholderText),
                                          list.color(group, QPalette::Base), list.color(group, QPalette::Text)));
    label->setPalette(own);
}

bool EmptyListHint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        for (QLabel* label : labels_)
            if (label->parentWidget() == watched)
                MakeReadable(label);
    }
    if (event->type() == QEvent::Resize && shown_) {
        for (QLabel* label : labels_)
            if (label->parentWidget() == watched)
                Place(label);
    }
    return false;
}

} // namespace dustrel
