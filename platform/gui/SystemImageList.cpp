/*
 * Maps paths to indexes into one growing table of icons, whose first four entries are fixed. A
 * path with an extension is answered from a cache or through the MIME database, and one without is
 * first examined on the file system. Either way a MIME type leads to a theme icon, which is
 * appended to the table once per icon name and announced by iconAdded. Entries are not removed one
 * by one, so an index holds until Reset rebuilds the table.
 */
#include "platform/gui/SystemImageList.h"

#include "platform/files/MountTable.h"
#include "platform/gui/Artwork.h"
#include "platform/gui/ThemeIconFiles.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStyle>

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

namespace platform {

namespace {

// Together with std::equal_to<> this lets the maps be searched by a string_view without building a
// std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using IndexMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

// Every mount point, virtual file systems' too: each shows the drive icon.
std::unordered_set<std::string> ReadMountPoints()
{
    // The root counts as a mount point even if the mount table gives no entries.
    std::unordered_set<std::string> points{"/"};
    for (MountEntry& mount : ReadMountInfo())
        points.insert(std::move(mount.mountPoint));
    return points;
}

// The extension of the name at the end of `path`: the text after its last
// ".", where that is not the name's first character (".profile" is a hidden
// name, not an extension). Empty when there is none.
std::string_view ExtensionOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

// Extensions up to this many bytes are lower-cased in a stack buffer; longer ones need a string.
constexpr std::size_t kShortExtension = 24;

} // namespace

// The values in the three maps are indexes into entries, so the maps and the vector must be
// cleared together.
struct SystemImageList::State {
    struct Entry {
        QString name;
        QIcon icon;
        QPixmap small;
        QPixmap large;
    };
    std::vector<Entry> entries;
    IndexMap byExtension;
    IndexMap byBareName;
    std::unordered_map<QString, int> byIconName;
    std::unordered_set<std::string> mountPoints;
    bool mountsRead = false;
    QMimeDatabase mimes;
};

// The first call builds the list and its pixmaps, so the QApplication must exist by then.
SystemImageList& SystemImageList::Instance()
{
    static SystemImageList list;
    return list;
}

SystemImageList::SystemImageList() : state_(std::make_unique<State>())
{
    Reset();
}

// Defined here, where State is complete, as the unique_ptr needs to delete it.
SystemImageList::~SystemImageList() = default;

namespace {

// `asked` false: the themes are known to have no such icon, and the loader,
// whose first question reads every theme's index, is not asked.
QIcon ThemeOr(const char* themeName, const char* ownName, bool asked)
{
    const QString theme = QLatin1String(themeName);
    return asked && QIcon::hasThemeIcon(theme) ? QIcon::fromTheme(theme) : OwnFileIcon(ownName);
}

} // namespace

// These must stay the same names that Reset passes to ThemeOr, since one answer about the whole
// list decides whether the theme is asked for any of them.
QStringList SystemImageList::ThemeIconNames()
{
    return {QStringLiteral("folder"), QStringLiteral("drive-harddisk"), QStringLiteral("application-x-ms-shortcut")};
}

// Indexes above kShortcutIndex given out earlier are void after this, as later lookups fill those
// places again in their own order.
void SystemImageList::Reset()
{
    State& s = *state_;
    s.entries.clear();
    s.byExtension.clear();
    s.byBareName.clear();
    s.byIconName.clear();
    // The old set of mount points may stay, because the next folder lookup replaces it whole.
    s.mountsRead = false;
    const auto add = [&s](const char* name, QIcon icon) {
        s.entries.push_back({QLatin1String(name), icon, icon.pixmap(kSmallSize), icon.pixmap(kLargeSize)});
    };
    const bool asked = ThemeMayHaveIcon(ThemeIconNames());
    // In the order of the fixed indexes.
    add("fallback", OwnFileIcon("unknown"));
    add("folder", ThemeOr("folder", "folder", asked));
    add("drive", ThemeOr("drive-harddisk", "drive", asked));
    add("shortcut", ThemeOr("application-x-ms-shortcut", "shortcut", asked));
    // Entered beforehand, so shortcuts never reach the MIME database.
    s.byExtension.emplace("lnk", kShortcutIndex);
}

int SystemImageList::Count() const
{
    return static_cast<int>(state_->entries.size());
}

// Entry 0 exists from the constructor on, so an index such as -1 still finds an icon.
QIcon SystemImageList::Icon(int index) const
{
    const auto& entries = state_->entries;
    return entries.at(index >= 0 && index < Count() ? index : kFallbackIndex).icon;
}

QPixmap SystemImageList::Small(int index) const
{
    const auto& entries = state_->entries;
    return entries.at(index >= 0 && index < Count() ? index : kFallbackIndex).small;
}

QPixmap SystemImageList::Large(int index) const
{
    const auto& entries = state_->entries;
    return entries.at(index >= 0 && index < Count() ? index : kFallbackIndex).large;
}

namespace {

// Tries the type's own icon name, then its generic one, and takes the first that is already listed
// or that the theme has. When neither is found, the caller caches the fallback index under its own
// key, so the theme is not asked again for that key until Reset.
int IndexForMime(SystemImageList::State& s, SystemImageList& list, const QMimeType& mime)
{
    for (const QString& name : {mime.iconName(), mime.genericIconName()}) {
        if (name.isEmpty())
            continue;
        if (auto found = s.byIconName.find(name); found != s.byIconName.end())
            return found->second;
        if (!QIcon::hasThemeIcon(name))
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        const int index = static_cast<int>(s.entries.size());
        s.entries.push_back(
            {name, icon, icon.pixmap(SystemImageList::kSmallSize), icon.pixmap(SystemImageList::kLargeSize)});
        s.byIconName.emplace(name, index);
        // Emitted after the entry and its name are stored, so a slot can already fetch the icon by
        // this index.
        emit list.iconAdded(index);
        return index;
    }
    return SystemImageList::kFallbackIndex;
}

} // namespace

int SystemImageList::WarningIndex()
{
    State& s = *state_;
    const QString name = QStringLiteral("dialog-warning");
    if (auto found = s.byIconName.find(name); found != s.byIconName.end())
        return found->second;
    // Unlike a MIME icon, a sign the theme lacks comes from the widget style and still gets an
    // entry of its own.
    const QIcon icon = QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name)
                                                 : QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int index = static_cast<int>(s.entries.size());
    s.entries.push_back({name, icon, icon.pixmap(kSmallSize), icon.pixmap(kLargeSize)});
    s.byIconName.emplace(name, index);
    emit iconAdded(index);
    return index;
}

// A folder with a dot in its name, such as "photos.old", must be passed with a trailing "/", or it
// is taken for a file with the extension "old".
int SystemImageList::IndexOf(std::string_view path)
{
    State& s = *state_;
    const std::string_view extension = ExtensionOf(path);
    if (!extension.empty() && path.back() != '/') {
        // The sweep's path: one lookup of the lower-cased extension.
        std::array<char, kShortExtension> buffer;
        std::string longKey;
        std::string_view key;
        if (extension.size() <= buffer.size()) {
            for (std::size_t i = 0; i < extension.size(); ++i) {
                const char c = extension[i];
                // Only ASCII letters are folded, so the bytes of UTF-8 characters stay intact and
                // the locale has no influence.
                buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            }
            key = std::string_view(buffer.data(), extension.size());
        } else {
            longKey.assign(extension);
            for (char& c : longKey)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            key = longKey;
        }
        if (auto found = s.byExtension.find(key); found != s.byExtension.end())
            return found->second;
        // The name is replaced by "x", so the result depends on the extension alone and can be
        // cached under it: "Notes.TXT" and "a.txt" both ask for "x.txt".
        const QString probe = QStringLiteral("x.") + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
        const int index = IndexForMime(s, *this, s.mimes.mimeTypeForFile(probe, QMimeDatabase::MatchExtension));
        s.byExtension.emplace(std::string(key), index);
        return index;
    }

    // No extension: what the file system says the path is.
    std::string native(path);
    // "/mnt/usb/" becomes "/mnt/usb" to match the mount table's spelling, while "/" itself is
    // kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    struct stat info;
    // stat follows symbolic links, so a link to a folder shows as a folder and a dangling one gets
    // the fallback. A failure is not cached, and the path is looked at again next time.
    if (native.empty() || ::stat(native.c_str(), &info) != 0)
        return kFallbackIndex;
    if (S_ISDIR(info.st_mode)) {
        if (!s.mountsRead) {
            s.mountPoints = ReadMountPoints();
            s.mountsRead = true;
        }
        return s.mountPoints.count(native) ? kDriveIndex : kFolderIndex;
    }
    const std::size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    // The whole name is the key here, with its case kept, since the MIME database knows some files
    // by full name, such as "Makefile".
    if (auto found = s.byBareName.find(name); found != s.byBareName.end())
        return found->second;
    const int index =
        IndexForMime(s, *this,
                     s.mimes.mimeTypeForFile(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                             QMimeDatabase::MatchExtension));
    s.byBareName.emplace(name, index);
    return index;
}

int ShellIconIndex(const std::string& path)
{
    return SystemImageList::Instance().IndexOf(path);
}

// The callback captures nothing and finds the list at each call, so it can be made before the list
// exists.
std::function<int(const std::string&)> ShellIconLookup()
{
    return [](const std::string& path) { return SystemImageList::Instance().IndexOf(path); };
}

} // namespace platform
