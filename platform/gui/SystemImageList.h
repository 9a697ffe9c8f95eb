#pragma once
// The system image lists: one process-wide list of icons, each at 16 pixels
// (the small list) and 32 pixels (the large list), indexed alike, and the
// shell's icon query ShellIconIndex that answers with an index into it.
//
// An index stands for one distinct icon: the icon theme's icon for a MIME
// type, the folder, the drive (a mount root), the shortcut (.lnk) or the
// fallback. A file's icon is found by its name alone: the MIME type that its
// extension names, never the file's content. Lookups are cached by
// extension, so the cost of a repeated one is a hash lookup of the lower-cased
// extension. Paths with no extension, and those that end with the separator,
// are looked at on the file system (a stat, no read): a folder, a mount root,
// a file without extension, or nothing (the fallback index).
//
// Only the GUI thread uses the list. Where the icon theme has no icon (as the
// offscreen platform often has none), our own artwork serves.

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SystemImageList : public QObject {
    Q_OBJECT
public:
    // Fixed indexes, the same in every run.
    static constexpr int kFallbackIndex = 0;
    static constexpr int kFolderIndex = 1;
    static constexpr int kDriveIndex = 2;
    static constexpr int kShortcutIndex = 3;

    static constexpr int kSmallSize = 16;
    static constexpr int kLargeSize = 32;

    static SystemImageList& Instance();
    // The theme icon names the list's fixed icons are looked for by.
    static QStringList ThemeIconNames();
    ~SystemImageList() override;

    // The index of the icon for `path` (raw bytes, as the file system gave
    // them).
    int IndexOf(std::string_view path);

    // The index of a warning sign, for an entry that stands for something
    // that is not there (a rule's location that is no folder); added to the
    // list on first use.
    int WarningIndex();

    int Count() const;
    // Both sizes; the fallback's icon for an index out of range.
    QIcon Icon(int index) const;
    QPixmap Small(int index) const;
    QPixmap Large(int index) const;

    // Forgets the cached lookups and the icons found in the theme, so a
    // changed icon theme (or mount table) is seen; the fixed indexes stay.
    void Reset();

    struct State;

signals:
    // A new icon was added at `index`.
    void iconAdded(int index);

private:
    SystemImageList();
    std::unique_ptr<State> state_;
};

// The shell's icon query of the design: the index of the icon for the file or
// folder `path` in the system image lists.
int ShellIconIndex(const std::string& path);

// The same query as a callback, for the engine, which has no Qt.
std::function<int(const std::string&)> ShellIconLookup();

} // namespace platform
