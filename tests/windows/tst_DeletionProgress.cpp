// "Deleting n of m..." in status panel 1 during a long deletion pass: the
// panel paints it at once, without handing any event to the message loop,
// and the result list's store takes the deleted rows out in one go.

#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/StatusPanels.h"

#include "platform/files/UserFormat.h"
#include "platform/gui/ItemListView.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class DeletionProgressTest : public QObject {
    Q_OBJECT

private slots:
    void progressIsPaintedAtOnceAndNothingElseRuns()
    {
        platform::SetUserFormat({",", "M/d/yy"});
        QWidget window;
        platform::ItemListView list(&window);
        dustrel::StatusPanels panels({100, 200, 100}, &window);
        panels.move(0, 200);
        panels.resize(400, dustrel::StatusPanels::kHeight);
        window.resize(400, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        PaintCounter counter;
        panels.installEventFilter(&counter);
        bool timerRan = false;
        QTimer::singleShot(0, [&] { timerRan = true; });
        dustrel::DeletionProgressPanel rows(&panels);
        rows.ShowDeletionProgress(1234, 50000);
        QCOMPARE(panels.PanelText(1), QStringLiteral("Deleting 1,234 of 50,000..."));
        QVERIFY(counter.paints >= 1);
        QVERIFY(rows.ProgressShown());
        // No event went to the message loop meanwhile.
        QVERIFY(!timerRan);
        QCoreApplication::processEvents();
        QVERIFY(timerRan);
    }

    void withoutAStatusBarNothingIsShown()
    {
        dustrel::DeletionProgressPanel rows;
        rows.ShowDeletionProgress(1, 2);
        QVERIFY(!rows.ProgressShown());
    }

    void deletedRowsLeaveInOneGo()
    {
        platform::ItemListView list(new dustrel::ResultListModel);
        std::vector<dustrel::FoundFileRow> made;
        for (int i = 0; i < 5; ++i)
            made.push_back(dustrel::MakeFoundFileRow("/r/" + std::to_string(i), 1, 0, -1));
        dustrel::ResultsOf(list).AppendResults(std::move(made));
        dustrel::ResultListStore rows(list);
        QSignalSpy removed(list.model(), &QAbstractItemModel::rowsRemoved);
        rows.RemoveRows({0, 1, 3});
        QCOMPARE(removed.count(), 2); // two runs of neighbours
        QCOMPARE(list.model()->RowCount(), 2);
        QCOMPARE(rows.RowAt(0).Path, std::string("/r/2"));
        QCOMPARE(rows.RowAt(1).Path, std::string("/r/4"));
    }
};

QTEST_MAIN(DeletionProgressTest)
#include "tst_DeletionProgress.moc"
