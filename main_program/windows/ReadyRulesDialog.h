#pragma once
// The dialog of Options > "Add Ready-Made Rules...": a check list of the
// ready-made rules whose folder exists, each with its line of why it is
// safe and what it would find now. The counts are made on a thread of the
// dialog's own, one rule after the other, and reach the list through queued
// signals, so the dialog stays live; closing it stops the count and waits
// for the thread. OK appends the ticked rules at the end of the rule list
// as ordinary rules; Cancel changes nothing.
//
//   ItemListRuleRows rows(*LVSetup);
//   ReadyRulesDialog dialog(rows, ReadyRuleFolders::OfUser(), this);
//   dialog.exec();

#include "main_program/engine/ReadyRules.h"

#include <QDialog>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace dustrel {

class RuleListRows;

class ReadyRulesDialog : public QDialog {
    Q_OBJECT
public:
    // The columns of LVReadyRules.
    enum Column { RuleColumn, LocationColumn, FindsColumn };

    ReadyRulesDialog(RuleListRows& rows, ReadyRuleFolders folders, QWidget* parent = nullptr);
    ~ReadyRulesDialog() override;

    // Stops the count and waits for its thread before the dialog closes.
    void done(int result) override;

    // The rules the list offers, one a row, in its order.
    const std::vector<OfferedRule>& Offered() const { return offered_; }
    // Whether the count is still going on.
    bool Counting() const { return counting_; }

    // The text of the count column: "Waiting", "Counting: 12 files, 740 kB",
    // "12 files, 740 kB" or "Nothing now".
    static QString FindsText(const RuleFinds& finds, bool done);

    QLabel* Label1 = nullptr;
    QTreeWidget* LVReadyRules = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    // From the counting thread: a running count of a row, or its last.
    void counted(int row, qint64 files, qint64 bytes, bool done);
    // Every row has its final count.
    void countsDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartCount();
    void StopCount();
    void ShowCount(int row, qint64 files, qint64 bytes, bool done);
    void OKButtonClick();

    RuleListRows& rows_;
    std::vector<OfferedRule> offered_;
    std::atomic<bool> stop_{false};
    std::thread counter_;
    bool counting_ = false;
};

} // namespace dustrel
