#pragma once
// The program's questions: a box titled "Confirm" with a question icon and
// the buttons "&Yes" and "&No".

#include <QString>

class QWidget;

namespace dustrel {

inline constexpr char kConfirmBoxName[] = "Confirm";

// Asks `question` modally over `parent` (or the active window); true only
// for Yes. Closing the box any other way counts as No. A `detail` goes on a
// second line below the question.
bool AskConfirmation(const QString& question, QWidget* parent = nullptr, const QString& detail = {});

} // namespace dustrel
