#pragma once
// Answers a modal dialog from a timer: the test starts what opens the dialog
// and blocks in its event loop, while the timer waits for the dialog of the
// wanted class to become the active modal widget and then runs `answer`.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

template <class Dialog>
void WhenModalOpens(std::function<void(Dialog*)> answer)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

} // namespace testsupport
