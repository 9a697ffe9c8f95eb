// A notification service of the test's own: it takes the name
// org.freedesktop.Notifications on the session bus it runs on (a private
// one, from dbus-run-session), runs the program given on its command line,
// and when that has ended prints each notification it received, one line
// of tab-separated fields (app name, icon, summary, body, expire timeout),
// and ends with the program's exit code.
//
//   dbus-run-session -- notification_probe bin/Dustrel -a

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                             const QString& body, const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        received << QStringList{appName, icon, summary, body, QString::number(expireTimeout)}.join(u'\t');
        return static_cast<uint>(received.size());
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList command = app.arguments().mid(1);
    if (command.isEmpty()) {
        std::fprintf(stderr, "usage: notification_probe PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationService service;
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
