#pragma once
// Qt keeps state of its own between runs (the file dialog's history, its
// view and sidebar) in $XDG_CONFIG_HOME/QtProject.conf. Our programs keep
// their configuration only in the registry, and a dialog the user cancelled
// must leave nothing behind, so that file is never read or written.

namespace platform {

// Points the toolkit's per-user settings at a place where no file can ever
// be made. Call once, before the first dialog.
void KeepToolkitSettingsOffDisk();

} // namespace platform
