#pragma once
// The artwork compiled into each program (resources/artwork, under the
// resource prefix :/dustrel): the program's icons, the animations, the
// toolbar glyphs, the image list's own icons and the setup picture.
//
// The artwork lives in a static library, whose resources a program must
// register; every function here does that first, so InitArtwork() is needed
// only by code that opens ":/dustrel/..." paths itself.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <future>
#include <vector>

namespace platform {

// Registers the artwork resources; later calls do nothing.
void InitArtwork();

// The program's icon `index`: 0 the program, 1 the uninstall command; 16,
// 32, 48 and 256 pixels. A null icon for any other index.
QIcon ProgramIcon(int index);
// The pictures of ProgramIcon(index), as read from their files. Any thread
// may read them once the application object exists.
std::vector<QImage> ReadProgramIconPictures(int index);
// From now on ProgramIcon(index) shows `pictures`, which another thread may
// still be reading (ReadProgramIconPictures): they are waited for when the
// icon is first drawn or measured. Does nothing once ProgramIcon(index) has
// been made. GUI thread.
void UseProgramIconPictures(int index, std::shared_future<std::vector<QImage>> pictures);
// The resource path of one size of a program icon (16, 32, 48 or 256), for
// writing it out as a file; empty when there is none.
QString ProgramIconFile(int index, int size);

// The toolbar and browse-button glyphs.
enum class Glyph {
    Setup,
    Confirm,
    NotConfirm,
    Recycle,
    NotRecycle,
    Delete,
    Start,
    Add,
    LargeIcons,
    SmallIcons,
    List,
    Details,
    Exit,
    BrowseFolder,
    BrowseFile,
};

// The desktop icon theme's icon where the theme has a fitting one, else ours.
// Whether the themes may have one is told from their files, once for each
// choice of themes the application makes.
QIcon ToolbarGlyph(Glyph glyph);
// False when no theme the icon loader may ask, nor its folders outside any
// theme, holds a file by any name the loader tries for a glyph: then it
// would find none of them.
bool ThemeMayHaveGlyphs();
// The theme names of the glyphs that have one, as ThemeMayHaveGlyphs asks.
QStringList GlyphThemeNames();
// Ours alone, 16 and 32 pixels.
QIcon OwnGlyph(Glyph glyph);

// The resource paths of every glyph's pictures.
QStringList GlyphFiles();

// The system image list's own icons, 16 and 32 pixels: "unknown", "folder",
// "drive" and "shortcut"; and the resource paths of their pictures.
QIcon OwnFileIcon(const char* name);
QStringList FileIconFiles();

// The pictures a window shows first may be read on another thread while the
// GUI thread builds it: ExpectArtworkAside (GUI thread) says they are being
// read, ReadArtworkAside (on the other thread, once the application object
// exists; once only) reads them, and from ExpectArtworkAside on,
// ArtworkPicture waits for the picture it is asked for to be read (for the
// reading to end, where the reader has not yet said which files it reads)
// rather than reading a picture a second time.
void ExpectArtworkAside();
void ReadArtworkAside(const QStringList& files);
// One picture of the artwork, by its resource path: as read aside, else
// from its file.
QImage ArtworkPicture(const QString& file);

// The wizard's picture `ImageSetup`: 115 x 225 pixels of 16 colours.
QPixmap SetupPicture();
// What the setup picture shows, in words, for a screen reader.
QString SetupPictureDescription();

// The resource paths of the frames of animation `number` (150, 151), in
// playing order; empty for a number that has no animation.
QStringList AnimationFrames(int number);
// What animation `number` shows, in words; empty for a number that has none.
QString AnimationDescription(int number);

} // namespace platform
