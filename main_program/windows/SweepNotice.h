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
#include <string>

namespace dustrel {

struct DeletionSummary;

inline constexpr std::chrono::milliseconds kUndoOffered = std::chrono::minutes(10);
inline constexpr char kUndoActionKey[] = "undo";
inline constexpr char kUndoActionLabel[] = QT_TRANSLATE_NOOP("dustrel::SweepNotice", "Undo");

// The menu entry that starts this copy, without ".desktop": setup's
// applications/Dustrel/Dustrel.desktop ("Dustrel-Dustrel"), or the
// package's own.
QString ProgramEntryName();

// What "Undo" does: puts back the files of the record whose text was
// `recorded` when the sweep ended, unless another deletion or an undo has
// changed the record meanwhile (the button undoes that sweep and nothing
// else); the text of the notification that says what it did.
QString UndoSweep(const std::string& recorded);
inline constexpr char kUndoSweepReplacedText[] =
    QT_TRANSLATE_NOOP("dustrel::SweepNotice",
                      "Nothing was put back: the files of this sweep are no longer the last deletion.");

// Tells the desktop what the sweep's deletion did, when it did anything,
// and offers to undo it (see above). Makes the application object for its
// wait when there is none yet.
void TellDesktopAfterSweep(const DeletionSummary& summary);

} // namespace dustrel
