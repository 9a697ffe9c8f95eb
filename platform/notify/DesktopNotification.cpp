/*
 * Shows notifications through the desktop's notification service on the session bus, either
 * without waiting or until the user's response is known. The waiting path subscribes to the
 * service's signals, sends Notify and gathers what arrives in a NotificationSignals object.
 * OutcomeFor searches that list for the id from the reply, once before a local event loop starts
 * and again after it ends, so early and late answers are found the same way. The loop also ends at
 * a deadline or when the service leaves the bus.
 */
#include "platform/notify/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <optional>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage NotifyCall(const DesktopNotification& notification, bool withActions)
{
    // Qt derives the D-Bus signature from the C++ types streamed in below, so the 0u must stay
    // unsigned and the timeout a signed int. An id of 0 asks for a new notification instead of
    // replacing one.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // A flat list in which each key is followed by its label, so two actions give four strings.
    QStringList actions;
    if (withActions)
        for (const NotificationAction& action : notification.actions)
            actions << action.key << action.label;
    QVariantMap hints;
    if (!notification.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    call << notification.appName << 0u << notification.icon << notification.summary << notification.body << actions
         << hints << static_cast<int>(notification.shown.count());
    return call;
}

// The service's signals, kept until the notification's id is known: a
// service may send them before its reply to Notify arrives.
class NotificationSignals : public QObject {
    Q_OBJECT
public:
    // An empty `reason` is what marks an ActionInvoked; `action` then holds the key of the chosen
    // button.
    struct Signal {
        uint id;
        std::optional<uint> reason; // NotificationClosed
        QString action;             // ActionInvoked
    };
    QList<Signal> received;

Q_SIGNALS:
    // Carries no data: the listener looks through `received` itself, so each slot must append
    // before it emits.
    void Arrived();

public Q_SLOTS:
    void ActionInvoked(uint id, const QString& action)
    {
        received.append({id, std::nullopt, action});
        Q_EMIT Arrived();
    }
    void NotificationClosed(uint id, uint reason)
    {
        received.append({id, reason, {}});
        Q_EMIT Arrived();
    }
};

// The first signal with this id decides. A service may send NotificationClosed after
// ActionInvoked: for id 7, the list (5 closed), (7 "open"), (7 closed, reason 2) gives Answered
// with "open", not Dismissed. Gives nothing while no signal for the id has arrived.
std::optional<NotificationOutcome> OutcomeFor(const NotificationSignals& heard, uint id)
{
    for (const NotificationSignals::Signal& signal : heard.received) {
        if (signal.id != id)
            continue;
        NotificationOutcome outcome;
        if (!signal.reason) {
            outcome.end = NotificationOutcome::End::Answered;
            outcome.action = signal.action;
        } else if (*signal.reason == 1) {
            outcome.end = NotificationOutcome::End::Expired;
        } else if (*signal.reason == 2) {
            outcome.end = NotificationOutcome::End::Dismissed;
        } else {
            // Reason 3, a CloseNotification call, ends here, as does any number other than 1 and
            // 2.
            outcome.end = NotificationOutcome::End::Closed;
        }
        return outcome;
    }
    return std::nullopt;
}

} // namespace

// True means that the service accepted the call, not that anyone saw the notification. `wait`
// limits the call alone; a missing service or a late reply gives false.
bool ShowDesktopNotification(const DesktopNotification& notification, std::chrono::milliseconds wait)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Nobody waits for an answer here: buttons would do nothing.
    // Blocking without an event loop: nothing else of the program runs meanwhile.
    const QDBusMessage reply = bus.call(NotifyCall(notification, false), QDBus::Block, static_cast<int>(wait.count()));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// False also when the bus or the service gives no usable answer, so a caller cannot tell that from
// a service without buttons.
bool NotificationServiceOffersActions(std::chrono::milliseconds wait)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")),
                 QDBus::Block, static_cast<int>(wait.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().toStringList().contains(QStringLiteral("actions"));
}

// `limit` starts to run only once Notify has been answered. That call, and the one that closes the
// notification at the end, can each block for up to 2 seconds more.
NotificationOutcome WaitForDesktopNotification(const DesktopNotification& notification, std::chrono::milliseconds limit)
{
    // Returned unchanged when the bus is not connected or Notify fails.
    NotificationOutcome outcome;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return outcome;
    NotificationSignals heard;
    // Listened to before the call, so that no answer can pass unheard.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &heard,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &heard,
                SLOT(NotificationClosed(uint, uint)));
    // Ends both subscriptions on every way out. Declared after `bus` and `heard`, it is destroyed
    // before them, so its references still hold.
    struct Disconnect {
        QDBusConnection& bus;
        NotificationSignals& heard;
        ~Disconnect()
        {
            bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &heard,
                           SLOT(ActionInvoked(uint, QString)));
            bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), &heard,
                           SLOT(NotificationClosed(uint, uint)));
        }
    } disconnect{bus, heard};

    const QDBusMessage reply = bus.call(NotifyCall(notification, true), QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return outcome;
    const uint id = reply.arguments().constFirst().toUInt();

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Signals about other notifications can arrive here too, so the loop ends only once there is
    // an outcome for this id.
    QObject::connect(&heard, &NotificationSignals::Arrived, &loop, [&] {
        if (OutcomeFor(heard, id))
            loop.quit();
    });
    // A service that goes away takes its notification with it.
    QDBusServiceWatcher gone(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    bool serviceGone = false;
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        serviceGone = true;
        loop.quit();
    });
    deadline.start(static_cast<int>(limit.count()));
    // Calling quit on a loop that is not yet running has no effect, so an answer already in the
    // list must be looked for first, or it would wait out the whole limit. Clicks and keys for the
    // program's own windows are held back while the loop runs.
    if (!OutcomeFor(heard, id) && !serviceGone)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Looked at before the other two endings, so an answer counts even when the service vanished
    // or the deadline passed right after it.
    if (const std::optional<NotificationOutcome> ended = OutcomeFor(heard, id))
        return *ended;
    if (serviceGone) {
        outcome.end = NotificationOutcome::End::Closed;
        return outcome;
    }
    // Its button would answer nobody once this process has ended.
    QDBusMessage close =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    close << id;
    // The reply is not looked at: the outcome is TimedOut whether or not the service could close
    // it.
    bus.call(close, QDBus::Block, 2000);
    outcome.end = NotificationOutcome::End::TimedOut;
    return outcome;
}

} // namespace platform

#include "DesktopNotification.moc"
