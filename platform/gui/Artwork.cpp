#include "platform/gui/Artwork.h"

#include <QDir>

#include <array>
#include <mutex>

// Outside any namespace: the macro declares the library's registration
// function, which lives in the global one.
static void RegisterArtworkResources()
{
    Q_INIT_RESOURCE(artwork);
}

namespace platform {

namespace {

struct GlyphNames {
    const char* file;
    // A freedesktop icon name that means the same, or null where no theme
    // icon says it (the option pairs, the view styles of our own look).
    const char* theme;
};

constexpr std::array<GlyphNames, 15> kGlyphs{{
    {"setup", nullptr},
    {"confirm", nullptr},
    {"notconfirm", nullptr},
    {"recycle", nullptr},
    {"notrecycle", nullptr},
    {"delete", "edit-delete"},
    {"start", nullptr},
    {"add", "document-new"},
    {"largeicons", "view-list-icons"},
    {"smallicons", nullptr},
    {"list", "view-list-text"},
    {"details", "view-list-details"},
    {"exit", "application-exit"},
    {"browse-folder", "folder-open"},
    {"browse-file", "document-open"},
}};

const GlyphNames& NamesOf(Glyph glyph)
{
    return kGlyphs.at(static_cast<std::size_t>(glyph));
}

} // namespace

void InitArtwork()
{
    static std::once_flag once;
    std::call_once(once, RegisterArtworkResources);
}

QString ProgramIconFile(int index, int size)
{
    InitArtwork();
    if (index != 0 && index != 1)
        return {};
    const QString path = QStringLiteral(":/dustrel/icons/%1-%2.png")
                             .arg(index == 0 ? QStringLiteral("dustrel") : QStringLiteral("dustrel-uninstall"))
                             .arg(size);
    return QFile::exists(path) ? path : QString();
}

QIcon ProgramIcon(int index)
{
    // One icon a program, shared by every window that shows it, so its
    // pictures are read once. Kept to the process's end on purpose: an icon
    // must not outlive the application in a static's destructor.
    static auto* const made = new std::array<QIcon, 2>;
    static auto* const known = new std::array<bool, 2>{};
    const bool cached = index == 0 || index == 1;
    if (cached && (*known)[static_cast<std::size_t>(index)])
        return (*made)[static_cast<std::size_t>(index)];
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        const QString file = ProgramIconFile(index, size);
        if (!file.isEmpty())
            icon.addFile(file, QSize(size, size));
    }
    if (cached) {
        (*made)[static_cast<std::size_t>(index)] = icon;
        (*known)[static_cast<std::size_t>(index)] = true;
    }
    return icon;
}

QIcon OwnGlyph(Glyph glyph)
{
    InitArtwork();
    QIcon icon;
    const QString name = QLatin1String(NamesOf(glyph).file);
    for (int size : {16, 32})
        icon.addFile(QStringLiteral(":/dustrel/glyphs/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

QIcon ToolbarGlyph(Glyph glyph)
{
    const char* theme = NamesOf(glyph).theme;
    if (theme && QIcon::hasThemeIcon(QLatin1String(theme)))
        return QIcon::fromTheme(QLatin1String(theme));
    return OwnGlyph(glyph);
}

QPixmap SetupPicture()
{
    InitArtwork();
    return QPixmap(QStringLiteral(":/dustrel/pictures/ImageSetup.png"));
}

QString SetupPictureDescription()
{
    return QStringLiteral("A computer with diskettes and compact discs");
}

QStringList AnimationFrames(int number)
{
    InitArtwork();
    const QDir dir(QStringLiteral(":/dustrel/anim/%1").arg(number));
    QStringList frames;
    for (const QString& name : dir.entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name))
        frames << dir.filePath(name);
    return frames;
}

QString AnimationDescription(int number)
{
    switch (number) {
    case 150: return QStringLiteral("A broom sweeping");
    case 151: return QStringLiteral("A broom sweeping into a dustpan");
    default: return {};
    }
}

} // namespace platform
