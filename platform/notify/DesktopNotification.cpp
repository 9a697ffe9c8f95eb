#include "platform/notify/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace platform {

bool ShowDesktopNotification(const DesktopNotification& notification, std::chrono::milliseconds wait)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    call << notification.appName << 0u << notification.icon << notification.summary << notification.body
         << QStringList() << QVariantMap() << static_cast<int>(kNotificationShown.count());
    // Blocking without an event loop: nothing else of the program runs meanwhile.
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(wait.count()));
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace platform
