#include "platform/gui/ThemeIconFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include <cstring>
#include <exception>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Each name and its shorter forms, as file-name beginnings ("edit-delete.").
QList<QByteArray> LoaderNames(const QStringList& names)
{
    QList<QByteArray> tried;
    for (const QString& full : names) {
        QByteArray name = full.toUtf8();
        for (;;) {
            if (!name.isEmpty() && !tried.contains(name))
                tried << name;
            const qsizetype dash = name.lastIndexOf('-');
            if (dash <= 0)
                break;
            name.truncate(dash);
        }
    }
    return tried;
}

bool NamesAFile(const char* fileName, const QList<QByteArray>& names)
{
    const std::size_t length = std::strlen(fileName);
    for (const QByteArray& name : names) {
        const auto size = static_cast<std::size_t>(name.size());
        if (length > size && fileName[size] == '.' && std::memcmp(fileName, name.constData(), size) == 0)
            return true;
    }
    return false;
}

std::optional<timespec> ModifiedAt(const QByteArray& path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    return status.st_mtim;
}

bool Older(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

QByteArray ReadFile(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder's icon cache, where the loader would believe it: the format's
// major version 1, no newer than neither the folder nor any folder it
// names (compared to the nanosecond, which is stricter than the loader).
std::optional<QByteArray> BelievedCache(const QByteArray& folder)
{
    const QByteArray path = folder + "/icon-theme.cache";
    const std::optional<timespec> cacheTime = ModifiedAt(path);
    const std::optional<timespec> folderTime = ModifiedAt(folder);
    if (!cacheTime || !folderTime || Older(*cacheTime, *folderTime))
        return std::nullopt;
    const QByteArray bytes = ReadFile(path);
    const auto size = static_cast<quint64>(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto read16 = [&](quint64 at) -> std::optional<quint32> {
        if (size < 2 || at > size - 2 || (at & 1))
            return std::nullopt;
        return quint32(data[at]) << 8 | data[at + 1];
    };
    const auto read32 = [&](quint64 at) -> std::optional<quint32> {
        if (size < 4 || at > size - 4 || (at & 3))
            return std::nullopt;
        return quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8 | data[at + 3];
    };
    if (read16(0) != 1u)
        return std::nullopt;
    const std::optional<quint32> listAt = read32(8);
    const std::optional<quint32> count = listAt ? read32(*listAt) : std::nullopt;
    if (!count)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> nameAt = read32(*listAt + 4 + 4 * quint64(i));
        if (!nameAt || *nameAt >= size)
            return std::nullopt;
        const void* end = std::memchr(data + *nameAt, 0, size - *nameAt);
        if (!end)
            return std::nullopt;
        const std::optional<timespec> listed =
            ModifiedAt(folder + '/' + QByteArray(reinterpret_cast<const char*>(data + *nameAt)));
        if (!listed || Older(*cacheTime, *listed))
            return std::nullopt;
    }
    return bytes;
}

// A file of one of the names anywhere below the folder (links followed, a
// few levels deep, which is as deep as any theme's folders go and more).
bool FileBelow(const QByteArray& folder, const QList<QByteArray>& names, int depth)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (NamesAFile(name, names)) {
            found = true;
            break;
        }
        if (depth <= 0 || (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN))
            continue;
        const QByteArray below = folder + '/' + name;
        struct stat status {};
        if (::stat(below.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            found = FileBelow(below, names, depth - 1);
    }
    ::closedir(dir);
    return found;
}

bool FolderMayHave(const QByteArray& folder, const QList<QByteArray>& names)
{
    if (const std::optional<QByteArray> cache = BelievedCache(folder)) {
        // The names are stored ending in NUL; a longer name that ends in
        // one of them counts too, which only errs towards asking.
        for (const QByteArray& name : names)
            if (cache->contains(QByteArray(name).append('\0')))
                return true;
        return false;
    }
    return FileBelow(folder, names, 6);
}

// What an index.theme inherits: every Inherits line's names, wherever it
// stands, so none is missed.
void AddInherited(const QByteArray& index, QStringList& themes)
{
    const QByteArray bytes = ReadFile(index);
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(at, end - at).trimmed();
        at = end + 1;
        if (!line.startsWith("Inherits"))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        for (const QByteArray& parent : line.mid(equals + 1).split(',')) {
            const QString name = QString::fromUtf8(parent.trimmed());
            if (!name.isEmpty() && !themes.contains(name))
                themes << name;
        }
    }
}

// A platform theme of a desktop's own may hand out icons through a loader
// of its own, which no file listing foretells. Qt picks its theme by the
// desktop's name; these are the desktops it serves with its own loader.
bool QtsOwnLoader()
{
    const QByteArray platformTheme = qgetenv("QT_QPA_PLATFORMTHEME");
    if (!platformTheme.isEmpty() && platformTheme != "gtk3" && platformTheme != "gnome" && platformTheme != "generic")
        return false;
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (desktops.isEmpty())
        return true;
    for (const QByteArray& desktop : desktops.split(':'))
        if (desktop != "GNOME" && desktop != "X-CINNAMON" && desktop != "UNITY" && desktop != "MATE"
            && desktop != "XFCE" && desktop != "LXDE")
            return false;
    return true;
}

struct AnswersAside {
    std::mutex mutex;
    bool done = false;
    IconThemeSettings settings;
    QList<QStringList> nameSets;
    QList<bool> answers;
};

// Kept to the process's end: the thread that answers may outlive a static.
AnswersAside& Aside()
{
    static auto* const aside = new AnswersAside;
    return *aside;
}

} // namespace

IconThemeSettings CurrentIconThemeSettings()
{
    return {QIcon::themeSearchPaths(), QIcon::fallbackSearchPaths(), QIcon::themeName(), QIcon::fallbackThemeName()};
}

void ExpectThemeAnswersAside(const QList<QStringList>& nameSets)
{
    const std::lock_guard lock(Aside().mutex);
    Aside().settings = CurrentIconThemeSettings();
    Aside().nameSets = nameSets;
}

void AnswerThemeAside()
{
    IconThemeSettings settings;
    QList<QStringList> nameSets;
    {
        const std::lock_guard lock(Aside().mutex);
        settings = Aside().settings;
        nameSets = Aside().nameSets;
    }
    QList<bool> answers;
    std::exception_ptr failed;
    try {
        for (const QStringList& names : nameSets)
            answers << ThemeMayHaveIcon(settings, names);
    } catch (...) {
        // Then the loader is asked, as when it cannot be told.
        failed = std::current_exception();
        answers = QList<bool>(nameSets.size(), true);
    }
    {
        const std::lock_guard lock(Aside().mutex);
        Aside().answers = std::move(answers);
        Aside().done = true;
    }
    if (failed)
        std::rethrow_exception(failed);
}

bool ThemeMayHaveIcon(const QStringList& names)
{
    const IconThemeSettings settings = CurrentIconThemeSettings();
    {
        // Not waited for: a thread the machine keeps waiting would hold up
        // the window, and the answer is quickly had here too.
        const std::lock_guard lock(Aside().mutex);
        const qsizetype set = Aside().done ? Aside().nameSets.indexOf(names) : -1;
        if (set >= 0 && Aside().settings == settings)
            return Aside().answers.at(set);
    }
    return ThemeMayHaveIcon(settings, names);
}

bool ThemeMayHaveIcon(const IconThemeSettings& settings, const QStringList& names)
{
    if (!QtsOwnLoader())
        return true;
    const QList<QByteArray> tried = LoaderNames(names);
    const QStringList& roots = settings.searchPaths;
    QStringList themes;
    for (const QString& theme : {settings.theme, settings.fallbackTheme, QStringLiteral("hicolor")})
        if (!theme.isEmpty() && !themes.contains(theme))
            themes << theme;
    for (qsizetype i = 0; i < themes.size(); ++i) {
        if (themes.size() > 64)
            return true;
        for (const QString& root : roots) {
            const QString folder = root + u'/' + themes[i];
            // The resource system is no file system: whatever is there
            // may hold an icon.
            if (root.startsWith(u':')) {
                if (QFileInfo::exists(folder))
                    return true;
                continue;
            }
            const QByteArray path = QFile::encodeName(folder);
            struct stat status {};
            if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                continue;
            AddInherited(path + "/index.theme", themes);
            if (FolderMayHave(path, tried))
                return true;
        }
    }
    for (const QString& folder : settings.fallbackPaths) {
        if (folder.startsWith(u':')) {
            if (QFileInfo::exists(folder))
                return true;
            continue;
        }
        if (FileBelow(QFile::encodeName(folder), tried, 0))
            return true;
    }
    return false;
}

} // namespace platform
