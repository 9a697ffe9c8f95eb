#pragma once
// A line of help in the empty area of the result list while the rule list
// has no rules: how to add the first one, and where the help tells more.
// It lies over the list's viewports and lets every click through.

#include <QObject>
#include <QString>

class QLabel;

namespace platform {
class ItemListView;
}

namespace dustrel {

QString EmptyListHintText();

class EmptyListHint : public QObject {
    Q_OBJECT
public:
    EmptyListHint(platform::ItemListView& results, platform::ItemListView& rules);

    bool Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void Place(QLabel* label);
    static void MakeReadable(QLabel* label);

    platform::ItemListView& results_;
    platform::ItemListView& rules_;
    QLabel* labels_[2];
    bool shown_ = false;
};

} // namespace dustrel
