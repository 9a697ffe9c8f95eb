#include "platform/gui/Artwork.h"

#include "platform/gui/ThemeIconFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>

#include <QHash>
#include <QSet>

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>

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

// NamesOf indexes this table by the value of Glyph, so the rows must keep the order of that
// enumeration.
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

constexpr std::array<int, 4> kProgramIconSizes{16, 32, 48, 256};

const GlyphNames& NamesOf(Glyph glyph)
{
    return kGlyphs.at(static_cast<std::size_t>(glyph));
}

// The artwork is PNG throughout. Read as that, the image reader asks no
// plugin whether it reads the format too: that question loads every image
// format plugin installed, with the libraries they link, which the start
// has no use for and which holds up the other threads' loading and mapping.
QImage ReadPicture(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

void InitArtwork()
{
    // call_once lets several threads ask at the same time; the later ones wait until registration
    // is finished.
    static std::once_flag once;
    std::call_once(once, RegisterArtworkResources);
}

QString ProgramIconFile(int index, int size)
{
    InitArtwork();
    // Other indexes, like a size without a file, give an empty name, which ReadProgramIconPictures
    // skips.
    if (index != 0 && index != 1)
        return {};
    const QString path = QStringLiteral(":/dustrel/icons/%1-%2.png")
                             .arg(index == 0 ? QStringLiteral("dustrel") : QStringLiteral("dustrel-uninstall"))
                             .arg(size);
    return QFile::exists(path) ? path : QString();
}

std::vector<QImage> ReadProgramIconPictures(int index)
{
    std::vector<QImage> pictures;
    for (int size : kProgramIconSizes) {
        const QString file = ProgramIconFile(index, size);
        if (file.isEmpty())
            continue;
        QImage picture = ReadPicture(file);
        if (!picture.isNull())
            pictures.push_back(std::move(picture));
    }
    return pictures;
}

namespace {

QIcon IconOf(const std::vector<QImage>& pictures)
{
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

// An icon whose pictures another thread is still reading: made when it is
// first drawn or measured, which is when a window is created for it. Whether
// it is null is told from its files alone: a window asks that as soon as it
// is given the icon, long before it shows it.
class PicturesAsideEngine : public QIconEngine {
public:
    PicturesAsideEngine(std::shared_future<std::vector<QImage>> pictures, bool hasFiles)
        : pictures_(std::move(pictures)), hasFiles_(hasFiles)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon_ ? icon_->isNull() : !hasFiles_; }
    QString key() const override { return QStringLiteral("PicturesAside"); }
    QIconEngine* clone() const override { return new PicturesAsideEngine(*this); }

private:
    // Blocks until the reading thread has delivered, and throws what that thread threw, if
    // anything. The optional marks the icon as made even when it has no pictures, so it is not
    // built again at each call.
    QIcon& Icon()
    {
        if (!icon_)
            icon_ = IconOf(pictures_.get());
        return *icon_;
    }

    std::shared_future<std::vector<QImage>> pictures_;
    bool hasFiles_;
    std::optional<QIcon> icon_;
};

// known is kept apart from made because an icon without pictures is null too, and would otherwise
// be read again each time.
struct ProgramIcons {
    std::array<QIcon, 2> made;
    std::array<bool, 2> known{};
};

// One icon a program, shared by every window that shows it, so its pictures
// are read once. Kept to the process's end on purpose: an icon must not
// outlive the application in a static's destructor.
ProgramIcons& Made()
{
    static auto* const icons = new ProgramIcons;
    return *icons;
}

} // namespace

QIcon ProgramIcon(int index)
{
    const bool cached = index == 0 || index == 1;
    // Any other index must not reach the arrays of two; it yields an icon without pictures.
    if (!cached)
        return IconOf(ReadProgramIconPictures(index));
    const auto at = static_cast<std::size_t>(index);
    if (!Made().known[at]) {
        Made().made[at] = IconOf(ReadProgramIconPictures(index));
        Made().known[at] = true;
    }
    return Made().made[at];
}

void UseProgramIconPictures(int index, std::shared_future<std::vector<QImage>> pictures)
{
    if (index != 0 && index != 1)
        return;
    const auto at = static_cast<std::size_t>(index);
    if (Made().known[at])
        return;
    bool hasFiles = false;
    for (int size : kProgramIconSizes)
        hasFiles = hasFiles || !ProgramIconFile(index, size).isEmpty();
    Made().made[at] = QIcon(new PicturesAsideEngine(std::move(pictures), hasFiles));
    Made().known[at] = true;
}

namespace {

QString GlyphFile(const char* name, int size)
{
    return QStringLiteral(":/dustrel/glyphs/%1-%2.png").arg(QLatin1String(name)).arg(size);
}

struct PicturesAside {
    std::mutex mutex;
    std::condition_variable read;
    bool expected = false;
    // The reader has said which files it reads.
    bool listed = false;
    bool done = false;
    QSet<QString> files;
    QHash<QString, QImage> pictures;
};

// Kept to the process's end, as the icons are.
PicturesAside& Aside()
{
    static auto* const aside = new PicturesAside;
    return *aside;
}

} // namespace

// Builds the names with GlyphFile, as OwnGlyph does, so pictures read from this list are found
// under the same keys.
QStringList GlyphFiles()
{
    InitArtwork();
    QStringList files;
    for (const GlyphNames& names : kGlyphs)
        for (int size : {16, 32})
            files << GlyphFile(names.file, size);
    return files;
}

// After this call ArtworkPicture blocks until ReadArtworkAside finishes, so the reading must be
// sure to run, and not on a thread that is itself waiting for a picture.
void ExpectArtworkAside()
{
    const std::lock_guard lock(Aside().mutex);
    Aside().expected = true;
}

// Each picture is handed over as soon as it is read: the GUI thread waits
// for the one it asks for, not for them all.
void ReadArtworkAside(const QStringList& files)
{
    const auto finish = [] {
        {
            const std::lock_guard lock(Aside().mutex);
            Aside().done = true;
        }
        Aside().read.notify_all();
    };
    try {
        {
            const std::lock_guard lock(Aside().mutex);
            Aside().files = QSet<QString>(files.begin(), files.end());
            Aside().listed = true;
        }
        Aside().read.notify_all();
        for (const QString& file : files) {
            QImage picture = ReadPicture(file);
            {
                const std::lock_guard lock(Aside().mutex);
                Aside().pictures.insert(file, std::move(picture));
            }
            Aside().read.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

QImage ArtworkPicture(const QString& file)
{
    {
        std::unique_lock lock(Aside().mutex);
        Aside().read.wait(lock, [&file] {
            const PicturesAside& aside = Aside();
            return !aside.expected || aside.done
                   || (aside.listed && (!aside.files.contains(file) || aside.pictures.contains(file)));
        });
        const auto found = Aside().pictures.constFind(file);
        if (found != Aside().pictures.cend())
            return *found;
    }
    return ReadPicture(file);
}

namespace {

QIcon IconOfPictures(const QStringList& files)
{
    InitArtwork();
    QIcon icon;
    for (const QString& file : files)
        icon.addPixmap(QPixmap::fromImage(ArtworkPicture(file)));
    return icon;
}

QStringList FileIconFilesOf(const char* name)
{
    QStringList files;
    for (int size : {16, 32})
        files << QStringLiteral(":/dustrel/files/%1-%2.png").arg(QLatin1String(name)).arg(size);
    return files;
}

constexpr std::array<const char*, 4> kFileIcons{"unknown", "folder", "drive", "shortcut"};

} // namespace

QIcon OwnGlyph(Glyph glyph)
{
    const char* name = NamesOf(glyph).file;
    return IconOfPictures({GlyphFile(name, 16), GlyphFile(name, 32)});
}

QStringList FileIconFiles()
{
    InitArtwork();
    QStringList files;
    for (const char* name : kFileIcons)
        files << FileIconFilesOf(name);
    return files;
}

QIcon OwnFileIcon(const char* name)
{
    return IconOfPictures(FileIconFilesOf(name));
}

QStringList GlyphThemeNames()
{
    QStringList names;
    for (const GlyphNames& glyph : kGlyphs)
        if (glyph.theme)
            names << QLatin1String(glyph.theme);
    return names;
}

bool ThemeMayHaveGlyphs()
{
    return ThemeMayHaveIcon(GlyphThemeNames());
}

QIcon ToolbarGlyph(Glyph glyph)
{
    // The loader's first question reads every theme's index; where the
    // themes' files tell that it would find none of the glyphs, it is not
    // asked. Told again only when the application chooses other themes.
    static QStringList askedFor;
    static bool themeMayHave = true;
    QStringList themes = QIcon::themeSearchPaths() + QIcon::fallbackSearchPaths();
    themes << QIcon::themeName() << QIcon::fallbackThemeName();
    if (askedFor.isEmpty() || themes != askedFor) {
        themeMayHave = ThemeMayHaveGlyphs();
        askedFor = std::move(themes);
    }
    const char* theme = NamesOf(glyph).theme;
    if (themeMayHave && theme && QIcon::hasThemeIcon(QLatin1String(theme)))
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
    return QCoreApplication::translate("platform::Artwork", "A computer with diskettes and compact discs");
}

QStringList AnimationFrames(int number)
{
    InitArtwork();
    const QDir dir(QStringLiteral(":/dustrel/anim/%1").arg(number));
    QStringList frames;
    // Sorted as text, so the frame numbers need the same width: "frame-10" would come before
    // "frame-2". A number without a folder gives an empty list, on which AnimationControl::Open
    // throws.
    for (const QString& name : dir.entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name))
        frames << dir.filePath(name);
    return frames;
}

QString AnimationDescription(int number)
{
    switch (number) {
    case 150: return QCoreApplication::translate("platform::Artwork", "A broom sweeping");
    case 151: return QCoreApplication::translate("platform::Artwork", "A broom sweeping into a dustpan");
    default: return {};
    }
}

} // namespace platform
