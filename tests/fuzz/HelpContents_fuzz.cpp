// Any bytes as a help contents file, and after a NUL byte any bytes as the
// help file: the contents parser keeps only lines it can show, and the topic
// lookup, asked for the topics the contents name, gives a piece of the help
// file that starts at a tag, or nothing.

#include "platform/help/HelpViewer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fault(const char* what, const QString& text)
{
    std::fprintf(stderr, "help contents: %s: '%s'\n", what, text.toUtf8().constData());
    std::abort();
}

bool Trimmed(const QString& text)
{
    return text == text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString contentsText = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QString helpHtml = nul < 0 ? QString() : QString::fromUtf8(bytes.mid(nul + 1));

    const platform::HelpContents contents = platform::ParseHelpContents(contentsText);
    if (!Trimmed(contents.base) || contents.base.contains(QLatin1Char('>')))
        Fault("the base keeps a window name or blanks", contents.base);
    if (!Trimmed(contents.title))
        Fault("the title keeps blanks", contents.title);

    int lookups = 0;
    for (const platform::HelpContentsEntry& entry : contents.entries) {
        if (entry.level < 1)
            Fault("an entry has a level below 1", entry.title);
        if (entry.title.isEmpty() || !Trimmed(entry.title))
            Fault("an entry has no title, or one with blanks around it", entry.title);
        if (!Trimmed(entry.topic) || entry.topic.contains(QLatin1Char('>')) || entry.topic.contains(QLatin1Char('@')))
            Fault("a topic keeps a window or file name, or blanks", entry.topic);
        if (entry.topic.isEmpty() || helpHtml.isEmpty() || ++lookups > 4)
            continue;
        const QString html = platform::HelpTopicHtml(helpHtml, entry.topic);
        if (!html.isEmpty() && (!html.startsWith(QLatin1Char('<')) || !helpHtml.contains(html)))
            Fault("the topic's HTML is not a piece of the help file starting at a tag", entry.topic);
    }
    if (!helpHtml.isEmpty()) {
        volatile qsizetype length = platform::HelpStyleSheet(helpHtml).size();
        (void)length;
    }
    return 0;
}
