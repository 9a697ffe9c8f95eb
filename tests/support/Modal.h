#pragma once
// Answers a modal dialog from a timer: the test starts what opens the dialog
// and blocks in its event loop, while the timer waits for the dialog of the
// wanted class to become the active modal widget and then runs `answer`.
//
// A dialog that never comes must not hang the test until the test runner's
// timeout: after `timeoutMs` the wait gives up, rejects whatever modal
// widget is up (so the blocked call returns) and says so in the record. The
// record also lists every modal widget seen while waiting, so a test that
// met the wrong box can print what it met.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

struct ModalRecord {
    bool answered = false;
    bool timedOut = false;
    // How many dialogs were answered; more than one only while
    // keepAnswering is set.
    int count = 0;
    // Answer every matching dialog that comes, not only the first.
    bool keepAnswering = false;
    // "ClassName: window title" of each modal widget met while waiting, in
    // order, each once.
    QStringList seen;
    // The text of the message box that was answered last, if it was one.
    QString text;

    // Stops waiting, for a test that leaves the scope in which the dialog
    // was to come: a later test's dialog is never answered by this wait.
    void Stop()
    {
        if (poll) {
            poll->stop();
            poll->deleteLater();
        }
        poll.clear();
    }
    QPointer<QTimer> poll;
};

inline QString DescribeModal(const QWidget* modal)
{
    return QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(": ") + modal->windowTitle();
}

// The one wait: polls the active modal widget and runs `answer` on the first
// that `matches` (on each, while the record's keepAnswering is set). With a
// timeoutMs of 0 it waits until stopped.
inline std::shared_ptr<ModalRecord> WhenModal(std::function<bool(QWidget*)> matches,
                                              std::function<void(QWidget*)> answer, int timeoutMs = 20000)
{
    auto record = std::make_shared<ModalRecord>();
    auto* poll = new QTimer(qApp);
    record->poll = poll;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [matches, answer, record, clock, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            const QString seen = DescribeModal(modal);
            if (!record->seen.contains(seen))
                record->seen.append(seen);
        }
        if (modal && matches(modal)) {
            if (!record->keepAnswering)
                record->Stop();
            record->answered = true;
            ++record->count;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                record->text = box->text();
            answer(modal);
        } else if (timeoutMs > 0 && !record->answered && clock->elapsed() > timeoutMs) {
            record->Stop();
            record->timedOut = true;
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            else if (modal)
                modal->close();
        }
    });
    poll->start();
    return record;
}

// The first modal dialog of the class Dialog.
template <class Dialog>
std::shared_ptr<ModalRecord> WhenModalOpens(std::function<void(Dialog*)> answer, int timeoutMs = 20000)
{
    return WhenModal([](QWidget* modal) { return qobject_cast<Dialog*>(modal) != nullptr; },
                     [answer](QWidget* modal) { answer(qobject_cast<Dialog*>(modal)); }, timeoutMs);
}

// A wait that ends with the test's scope: for a dialog that may never come,
// so that nothing is left to answer a later test's dialog.
class ScopedModalWait {
public:
    explicit ScopedModalWait(std::shared_ptr<ModalRecord> record) : record_(std::move(record)) {}
    ScopedModalWait(const ScopedModalWait&) = delete;
    ScopedModalWait& operator=(const ScopedModalWait&) = delete;
    ~ScopedModalWait() { record_->Stop(); }

    const ModalRecord& Record() const { return *record_; }
    ModalRecord& Record() { return *record_; }

private:
    std::shared_ptr<ModalRecord> record_;
};

} // namespace testsupport
