#pragma once
// The font of the dialogs of both programs: MS Sans Serif at 8 points, or the nearest to it
// that is installed. The dialogs' places are measured for that font, whose
// lines are 13 pixels high at 96 dots per inch and in which "Physical Memory
// Available to Windows:" takes 187 pixels; the usual sans serif of this
// system at 8 points is far wider, so a substitute is taken at the largest
// size, 8 points at most, that keeps within both measures.

#include <QFont>

#include <functional>

class QWidget;

namespace platform {

QFont DialogFont();

// For a form whose controls are too small for its texts at the dialog
// font's size: sets on `form` the dialog font at the largest size, down
// from DialogFont()'s in half points, at which `fits` (measuring the form
// as it now is) holds, or the smallest size tried when none does.
void FitDialogFont(QWidget& form, const std::function<bool()>& fits);

} // namespace platform
