#pragma once
// The settings record and the main window: applied when the window is
// first shown, collected when it closes.

#include "main_program/windows/SettingsStore.h"

#include <QString>

namespace dustrel {

class TForm1;

// Applies the record in this order: the options, the start-up check mark,
// Width, Top, Left and Height, the view style, the rule rows, the column
// widths and the save check mark. A style other than "Report", "List",
// "Small" and "Large" changes nothing.
void ApplySettings(TForm1& form, const StoredSettings& settings);

// The record of the window as it is now: the options, both check marks, the
// rule rows in list order, the bounds, the view style and the column widths.
StoredSettings CollectSettings(const TForm1& form);

// The text of a failed save: the store's message, and on a second line what
// the registry said, when it said anything.
QString SettingsErrorText(const SettingsWriteError& error);

} // namespace dustrel
