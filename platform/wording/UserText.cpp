/*
 * Looks each text up through one process-wide translation function, then fills its numbered
 * placeholders. Until a function is set, the text passes through as written.
 */
#include "platform/wording/UserText.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<TextTranslation> g_translation{nullptr};

} // namespace

void SetTextTranslation(TextTranslation translation)
{
    g_translation.store(translation);
}

std::string UserText(const char* context, const char* text, const std::vector<std::string>& values)
{
    // Loaded once, so the check and the call use the same pointer even if another thread sets a
    // new one between them.
    const TextTranslation translation = g_translation.load();
    return WithValues(translation ? translation(context, text) : std::string(text), values);
}

std::string WithValues(const std::string& shown, const std::vector<std::string>& values)
{
    std::string result;
    result.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
        // A digit without a value stays as written: with two values, "%3" comes out as "%3".
        if (shown[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size()) {
            result += values[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            result += shown[i];
        }
    }
    return result;
}

} // namespace platform
