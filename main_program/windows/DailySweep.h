#pragma once
// "Sweep &Every Day" of the Options menu: a timer of the user's service
// manager that runs this program's sweep into the trash once a day
// (platform/schedule/SweepTimer.h). The mark shows whether the timer's
// file is there, read when the menu is made. Where no user manager runs,
// ticking the item says so in one box and writes nothing.

#include <QtGlobal>

class QAction;
class QWidget;

namespace dustrel {

// The box's text where no user manager runs, shown in the user's language.
inline constexpr char kNoUserManagerText[] = QT_TRANSLATE_NOOP(
    "dustrel::DailySweep",
    "Sweep Every Day needs the user's service manager (systemd), and none runs in this session. Nothing was changed.");

// Sets the item's mark from the timer's file and connects its handler,
// whose boxes open over `parent`.
void AttachDailySweep(QAction& item, QWidget* parent);

// What the item does with the mark `checked` as it was before the click;
// returns the new mark. Unchecked: writes both units for the running
// program file and enables the timer, or tells that no manager runs and
// gives false. Checked: disables the timer and removes both files, and
// gives false. A failure throws platform::SweepTimerError with its reason,
// and nothing is left written.
bool ToggleDailySweep(bool checked, QWidget* parent);

} // namespace dustrel
