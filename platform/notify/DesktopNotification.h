#pragma once
// A desktop notification through the freedesktop.org notification service
// (org.freedesktop.Notifications on the session bus), as every desktop's
// notification daemon offers it. Without a session bus, or without a
// service on it, nothing is shown and nothing fails.

#include <QString>

#include <chrono>

namespace platform {

struct DesktopNotification {
    QString appName;
    QString icon; // a theme icon name
    QString summary;
    QString body;
};

// How long a notification stays before the service takes it away.
inline constexpr std::chrono::milliseconds kNotificationShown{10000};

// Hands the notification to the service and waits at most `wait` for its
// answer, so that a program about to end still gets it out. True when the
// service took it.
bool ShowDesktopNotification(const DesktopNotification& notification,
                             std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

} // namespace platform
