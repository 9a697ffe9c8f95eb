// A notification service of the test's own: it takes the name
// org.freedesktop.Notifications on the session bus it runs on (a private
// one, from dbus-run-session), runs the program given on its command line,
// and when that has ended prints each notification it received, one line
// of tab-separated fields (app name, icon, summary, body, expire timeout,
// the actions' keys and labels joined by ',', the desktop-entry hint), and
// ends with the program's exit code.
//
// Options before the program: --actions offers buttons (the capability
// "actions"); --answer=KEY presses the button KEY of a notification that
// has it; --dismiss closes such a notification as a user would.
//
//   dbus-run-session -- notification_probe bin/Dustrel -a
//   dbus-run-session -- notification_probe --actions --answer=undo bin/Dustrel -a

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

namespace {

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;
    bool offersActions = false;
    QString answer;
    bool dismiss = false;

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                             const QString& body, const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout)
    {
        Q_UNUSED(replacesId);
        received << QStringList{appName,
                                icon,
                                summary,
                                body,
                                QString::number(expireTimeout),
                                actions.join(u','),
                                hints.value(QStringLiteral("desktop-entry")).toString()}
                        .join(u'\t');
        const uint id = static_cast<uint>(received.size());
        // After the reply has gone out, as a user's click comes.
        if (!answer.isEmpty() && actions.contains(answer))
            QTimer::singleShot(100, this, [this, id] {
                Emit(QStringLiteral("ActionInvoked"), {id, answer});
                Emit(QStringLiteral("NotificationClosed"), {id, 2u});
            });
        else if (dismiss && !actions.isEmpty())
            QTimer::singleShot(100, this, [this, id] { Emit(QStringLiteral("NotificationClosed"), {id, 2u}); });
        return id;
    }
    Q_SCRIPTABLE void CloseNotification(uint id) { Emit(QStringLiteral("NotificationClosed"), {id, 3u}); }
    Q_SCRIPTABLE QStringList GetCapabilities()
    {
        return offersActions ? QStringList{QStringLiteral("body"), QStringLiteral("actions")}
                             : QStringList{QStringLiteral("body")};
    }

private:
    void Emit(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        QDBusConnection::sessionBus().send(signal);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList command = app.arguments().mid(1);
    NotificationService service;
    while (!command.isEmpty() && command.first().startsWith(u"--")) {
        const QString option = command.takeFirst();
        if (option == u"--actions")
            service.offersActions = true;
        else if (option.startsWith(u"--answer="))
            service.answer = option.mid(9);
        else if (option == u"--dismiss")
            service.dismiss = true;
    }
    if (command.isEmpty()) {
        std::fprintf(stderr,
                     "usage: notification_probe [--actions] [--answer=KEY | --dismiss] PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_probe: no session bus to serve on\n");
        return 125;
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(&program, &QProcess::finished, &app, [&](int code, QProcess::ExitStatus status) {
        for (const QString& line : service.received)
            std::printf("%s\n", line.toUtf8().constData());
        app.exit(status == QProcess::NormalExit ? code : 126);
    });
    QObject::connect(&program, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            app.exit(127);
    });
    const QString name = command.takeFirst();
    program.start(name, command);
    return app.exec();
}

#include "NotificationProbe.moc"
