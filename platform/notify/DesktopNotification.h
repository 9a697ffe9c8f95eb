#pragma once
// A desktop notification through the freedesktop.org notification service
// (org.freedesktop.Notifications on the session bus), as every desktop's
// notification daemon offers it. Without a session bus, or without a
// service on it, nothing is shown and nothing fails.

#include <QList>
#include <QString>

#include <chrono>

namespace platform {

// A button of the notification: the key the service reports back, and the
// label it shows.
struct NotificationAction {
    QString key;
    QString label;
};

// How long a notification stays before the service takes it away.
inline constexpr std::chrono::milliseconds kNotificationShown{10000};

struct DesktopNotification {
    QString appName;
    QString icon; // a theme icon name
    QString summary;
    QString body;
    // The "desktop-entry" hint: the menu entry of the program (its file's
    // name without ".desktop"), by which the desktop groups and shows it.
    QString desktopEntry;
    // Offered only where the service has actions (see OffersActions).
    QList<NotificationAction> actions;
    std::chrono::milliseconds shown = kNotificationShown;
};

// Hands the notification to the service and waits at most `wait` for its
// answer, so that a program about to end still gets it out. True when the
// service took it.
bool ShowDesktopNotification(const DesktopNotification& notification,
                             std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

// Whether the service shows buttons (its capabilities hold "actions").
bool NotificationServiceOffersActions(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

// How a notification that was waited for ended.
struct NotificationOutcome {
    enum class End {
        NotShown,  // no bus, no service, or the service refused it
        Expired,   // the service took it away when its time was up
        Dismissed, // the user closed it
        Closed,    // closed by a call, or for a reason the service keeps
        Answered,  // a button was pressed: `action` is its key
        TimedOut,  // nothing came within the limit; closed by us then
    };
    End end = End::NotShown;
    QString action;
};

// Shows the notification and waits, handing messages to an event loop of
// its own, until it is closed or answered, or until `limit` has passed,
// when it closes the notification itself. Needs the application object
// (QCoreApplication or a derived one); no window is shown for it.
NotificationOutcome WaitForDesktopNotification(const DesktopNotification& notification,
                                               std::chrono::milliseconds limit);

} // namespace platform
