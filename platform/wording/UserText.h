#pragma once
// The texts a person reads that the parts without Qt make (the engine's
// messages, the registry's and the desktop entries' errors), in the user's
// language. Each text is marked with QT_TRANSLATE_NOOP, where lupdate finds
// it, and said through UserText; platform::InstallTranslations() sets the
// translation for all of them. Until it does, and under an English
// desktop, every text is the English one as written.

#include <string>
#include <vector>

// Qt's own definition, for sources that include no Qt header.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace platform {

// Gives the translation of `text` in `context` as UTF-8 (the text itself
// where there is none). Called from any thread.
using TextTranslation = std::string (*)(const char* context, const char* text);
void SetTextTranslation(TextTranslation translation);

// `text` of `context` in the user's language, as UTF-8; %1 to %9 take
// `values` in one pass, byte for byte: a name is bytes and may hold a '%'
// of its own, or bytes that are no UTF-8.
std::string UserText(const char* context, const char* text, const std::vector<std::string>& values = {});

// `shown` with its %1 to %9 taken by `values` as UserText takes them, for
// the parts that translate through Qt themselves.
std::string WithValues(const std::string& shown, const std::vector<std::string>& values);

} // namespace platform
