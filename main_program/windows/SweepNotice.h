#pragma once
// What a sweep nobody watches tells the desktop when it is done: the
// deletion's summary as a notification. Where the deletion can be undone
// and the notification service shows buttons, the notification offers
// "Undo", and the process stays, without a window, until the notification
// is closed, answered or has been up for kUndoOffered; "Undo" puts back
// what the record of the last deletion lists, as File > Undo Delete does,
// and says what it restored. Without a bus or a service nothing is shown
// and nothing waits.

#include <QString>

#include <chrono>

namespace dustrel {

struct DeletionSummary;

inline constexpr std::chrono::milliseconds kUndoOffered = std::chrono::minutes(10);
inline constexpr char kUndoActionKey[] = "undo";
inline constexpr char kUndoActionLabel[] = "Undo";

// The menu entry that starts this copy, without ".desktop": setup's
// applications/Dustrel/Dustrel.desktop ("Dustrel-Dustrel"), or the
// package's own.
QString ProgramEntryName();

// Tells the desktop what the sweep's deletion did, when it did anything,
// and offers to undo it (see above). Makes the application object for its
// wait when there is none yet.
void TellDesktopAfterSweep(const DeletionSummary& summary);

} // namespace dustrel
