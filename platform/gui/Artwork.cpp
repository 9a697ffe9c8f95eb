#include "platform/gui/Artwork.h"

#include "platform/gui/ThemeIconFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>

#include <QHash>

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

std::vector<QImage> ReadProgramIconPictures(int index)
{
    std::vector<QImage> pictures;
    for (int size : {16, 32, 48, 256}) {
        const QString file = ProgramIconFile(index, size);
        if (file.isEmpty())
            continue;
        QImage picture(file);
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
// first drawn or measured, which is when a window is created for it.
class PicturesAsideEngine : public QIconEngine {
public:
    explicit PicturesAsideEngine(std::shared_future<std::vector<QImage>> pictures) : pictures_(std::move(pictures)) {}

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
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("PicturesAside"); }
    QIconEngine* clone() const override { return new PicturesAsideEngine(*this); }

private:
    QIcon& Icon()
    {
        if (!icon_)
            icon_ = IconOf(pictures_.get());
        return *icon_;
    }

    std::shared_future<std::vector<QImage>> pictures_;
    std::optional<QIcon> icon_;
};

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
    Made().made[at] = QIcon(new PicturesAsideEngine(std::move(pictures)));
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
    bool done = false;
    QHash<QString, QImage> pictures;
};

// Kept to the process's end, as the icons are.
PicturesAside& Aside()
{
    static auto* const aside = new PicturesAside;
    return *aside;
}

} // namespace

QStringList GlyphFiles()
{
    InitArtwork();
    QStringList files;
    for (const GlyphNames& names : kGlyphs)
        for (int size : {16, 32})
            files << GlyphFile(names.file, size);
    return files;
}

void ExpectArtworkAside()
{
    const std::lock_guard lock(Aside().mutex);
    Aside().expected = true;
}

void ReadArtworkAside(const QStringList& files)
{
    const auto finish = [](QHash<QString, QImage> pictures) {
        {
            const std::lock_guard lock(Aside().mutex);
            Aside().pictures.insert(pictures);
            Aside().done = true;
        }
        Aside().read.notify_all();
    };
    QHash<QString, QImage> pictures;
    try {
        for (const QString& file : files)
            pictures.insert(file, QImage(file));
    } catch (...) {
        finish({});
        throw;
    }
    finish(std::move(pictures));
}

QImage ArtworkPicture(const QString& file)
{
    {
        std::unique_lock lock(Aside().mutex);
        Aside().read.wait(lock, [] { return !Aside().expected || Aside().done; });
        const auto found = Aside().pictures.constFind(file);
        if (found != Aside().pictures.cend())
            return *found;
    }
    return QImage(file);
}

QIcon OwnGlyph(Glyph glyph)
{
    InitArtwork();
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(ArtworkPicture(GlyphFile(NamesOf(glyph).file, size))));
    return icon;
}

bool ThemeMayHaveGlyphs()
{
    QStringList names;
    for (const GlyphNames& glyph : kGlyphs)
        if (glyph.theme)
            names << QLatin1String(glyph.theme);
    return ThemeMayHaveIcon(names);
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
