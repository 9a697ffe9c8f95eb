// Draws the artwork of both programs and saves it as PNG files under the
// folder given as the only argument (the resources/artwork folder). The
// output is committed, so a build never runs this; run it after changing a
// drawing:  cmake --build <build> --target draw_artwork && <build>/bin/draw_artwork resources/artwork
//
// Every picture is drawn in a design grid of its own (16 units for glyphs,
// 48 for the program icons) and rendered at each pixel size, so the small and
// the large versions agree.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One palette for everything.
const QColor kOutline(0x2a, 0x2e, 0x35);
// The Light and Dark partners mostly serve as the two ends of a gradient. Where a colour has no
// partner, the drawings derive rims and highlights from it with darker() and lighter(), so
// changing one value here shifts those too.
const QColor kWoodLight(0xd6, 0x98, 0x55);
const QColor kWoodDark(0x8c, 0x58, 0x2a);
const QColor kStrawLight(0xf6, 0xd7, 0x76);
const QColor kStrawDark(0xc8, 0x93, 0x2c);
const QColor kBand(0xc6, 0x3d, 0x33);
const QColor kDust(0xb9, 0xae, 0x9d);
const QColor kTealLight(0x3f, 0xb3, 0xb6);
const QColor kTealDark(0x12, 0x6b, 0x78);
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kBlueLight(0x7d, 0xb0, 0xea);
const QColor kGreen(0x34, 0x9a, 0x48);
const QColor kGreenLight(0x8c, 0xd3, 0x7a);
const QColor kRed(0xd2, 0x3b, 0x2f);
const QColor kOrange(0xf0, 0x9a, 0x22);
const QColor kYellow(0xf7, 0xd3, 0x4f);
const QColor kPaper(0xfb, 0xfb, 0xf8);
const QColor kPaperShade(0xd9, 0xdc, 0xe0);
const QColor kFolder(0xf3, 0xc5, 0x4b);
const QColor kFolderDark(0xd5, 0x9a, 0x24);
const QColor kSteel(0x9a, 0xa5, 0xb1);
const QColor kSteelDark(0x5d, 0x68, 0x75);

// Set once in main before the first drawing; Save and WriteResourceList both build their paths
// from it.
QString outDir;
// Paths relative to outDir, in the order saved. Save appends and WriteResourceList reads, so the
// list file has to be written after the last picture.
QStringList written;

void Save(const QImage& image, const QString& relative)
{
    const QString path = outDir + u'/' + relative;
    // QImage::save does not create folders. mkpath makes the whole chain and also succeeds when it
    // already exists.
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        // One failed picture ends the whole run. As the list is written last, artwork.qrc is then
        // left as it was.
        std::exit(1);
    }
    // The name is kept relative because entries in a .qrc file are resolved against the folder of
    // that file, which is outDir. Below the prefix, icons/dustrel-16.png becomes
    // :/dustrel/icons/dustrel-16.png in the program.
    written << relative;
}

// The resource list that the build compiles in, under the prefix /dustrel.
void WriteResourceList()
{
    QFile qrc(outDir + QStringLiteral("/artwork.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
        std::exit(1);
    }
    // Sorting makes the list independent of the drawing order, so moving a glyph or a call in main
    // does not change the file.
    written.sort();
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/dustrel\">\n");
    for (const QString& file : written)
        text += QStringLiteral("  <file>%1</file>\n").arg(file);
    text += QStringLiteral("</qresource>\n</RCC>\n");
    qrc.write(text.toUtf8());
}

// A transparent image of `size` pixels with a painter scaled so that the
// design grid of `units` fills it.
struct Canvas {
    // Declared before the painter on purpose of lifetime: members are destroyed in reverse order,
    // so the painter goes before the image it paints on.
    QImage image;
    QPainter p;
    // Pixels per design unit, for example 32 / 16 = 2 for a large glyph.
    double scale;
    Canvas(int width, int height, double units) : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage holds undefined pixels, so it must be cleared before anything is drawn.
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the width sets the scale, and it serves both directions. A picture that is not
        // square therefore has height / scale units from top to bottom.
        scale = width / units;
        p.scale(scale, scale);
    }
    // A pen of `units` width, never thinner than one pixel.
    QPen Pen(const QColor& color, double units = 1.0) const
    {
        // One pixel is 1 / scale units. For the 16 pixel program icon the scale is 16 / 48, so a
        // pixel is 3 units: a pen of 1.5 units is widened to 3, while one of 3.2 stays as asked.
        QPen pen(color, std::max(units, 1.0 / scale));
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        return pen;
    }
    QImage Done()
    {
        // Painting must be finished before the image is handed out, so this is the last call made
        // on a canvas.
        p.end();
        return image;
    }
};

QLinearGradient Vertical(double top, double bottom, const QColor& a, const QColor& b)
{
    // The coordinates are those of the painter, not fractions of the shape, so callers pass the
    // shape's own top and bottom. Beyond the two ends the end colours simply continue.
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The broom, standing upright in its own frame: the handle's top end at
// (0, -handle), the binding at 0, the bristles below it. `w` scales widths.
void DrawBroom(Canvas& c, double handle, double bristles, double w, double outline)
{
    // Callers move and turn the painter first, so that this frame lands where the broom belongs.
    // The parts are painted handle, bristles, binding: the binding comes last because it hides the
    // joins of the other two.
    QPainter& p = c.p;
    // Handle.
    QRectF stick(-0.9 * w, -handle, 1.8 * w, handle + 0.5);
    p.setPen(c.Pen(kOutline, outline));
    QLinearGradient wood(-0.9 * w, 0, 0.9 * w, 0);
    wood.setColorAt(0, kWoodLight);
    wood.setColorAt(1, kWoodDark);
    p.setBrush(wood);
    p.drawRoundedRect(stick, 0.9 * w, 0.9 * w);
    // Bristles: a fan widening downwards with a rounded foot.
    QPainterPath fan;
    // The fan starts at 1.6 w, while the binding covers -0.4 w to 2.0 w and is wider than the
    // fan's top, so the straight upper edge is not seen.
    const double top = 1.6 * w;
    fan.moveTo(-2.6 * w, top);
    fan.lineTo(2.6 * w, top);
    fan.cubicTo(3.6 * w, top + bristles * 0.5, 5.4 * w, top + bristles * 0.8, 5.6 * w, top + bristles);
    // The control point lies 1.6 w below the corners, and a quadratic curve reaches half of that.
    // The lowest point of the broom is thus 1.6 w + bristles + 0.8 w, or bristles + 2.4 w, below
    // the origin.
    fan.quadTo(0, top + bristles + 1.6 * w, -5.6 * w, top + bristles);
    // The left side repeats the right one mirrored and in reverse order; change both together to
    // keep the fan even.
    fan.cubicTo(-5.4 * w, top + bristles * 0.8, -3.6 * w, top + bristles * 0.5, -2.6 * w, top);
    fan.closeSubpath();
    QLinearGradient straw(0, top, 0, top + bristles);
    straw.setColorAt(0, kStrawLight);
    straw.setColorAt(1, kStrawDark);
    p.setBrush(straw);
    p.drawPath(fan);
    // Straw lines.
    p.save();
    // The lines below run w past the fan's corners and are cut off by this clip. The restore
    // afterwards matters as well: the binding is wider than the fan's top and would otherwise be
    // clipped.
    p.setClipPath(fan);
    p.setPen(c.Pen(QColor(0xa0, 0x72, 0x1c), outline * 0.6));
    // Five lines spread like the fan: the outermost goes from 2 w at its upper end to 4.4 w at its
    // lower one, the middle one straight down.
    for (int i = -2; i <= 2; ++i) {
        const double x0 = i * 1.0 * w;
        const double x1 = i * 2.2 * w;
        p.drawLine(QPointF(x0, top + bristles * 0.25), QPointF(x1, top + bristles + w));
    }
    p.restore();
    // Binding.
    p.setPen(c.Pen(kOutline, outline));
    // The factors are percentages: lighter(125) raises the brightness by a quarter, darker(120)
    // divides it by 1.2.
    p.setBrush(Vertical(-0.2 * w, 2.2 * w, kBand.lighter(125), kBand.darker(120)));
    p.drawRoundedRect(QRectF(-3.0 * w, -0.4 * w, 6.0 * w, 2.4 * w), 0.8 * w, 0.8 * w);
}

void DrawPuff(Canvas& c, QPointF at, double r, int alpha)
{
    QColor fill = kDust;
    fill.setAlpha(alpha);
    QColor edge = kDust.darker(140);
    edge.setAlpha(alpha);
    c.p.setPen(c.Pen(edge, r * 0.18));
    c.p.setBrush(fill);
    QPainterPath cloud;
    cloud.addEllipse(at + QPointF(-r * 0.7, r * 0.15), r * 0.65, r * 0.55);
    cloud.addEllipse(at + QPointF(0, -r * 0.15), r * 0.75, r * 0.7);
    cloud.addEllipse(at + QPointF(r * 0.75, r * 0.2), r * 0.6, r * 0.5);
    // simplified() merges the ellipses into one outline. Without it their inner edges would be
    // stroked, and the default odd-even fill would leave holes where two overlap.
    c.p.drawPath(cloud.simplified());
}

// --- The program's icons --------------------------------------------------

void DrawProgramIcon(Canvas& c, bool uninstall)
{
    QPainter& p = c.p;
    // A teal tile holds the broom, so the icon reads at 16 pixels too.
    QRectF tile(2, 2, 44, 44);
    QLinearGradient g(0, 2, 0, 46);
    g.setColorAt(0, kTealLight);
    g.setColorAt(1, kTealDark);
    p.setPen(c.Pen(kTealDark.darker(150), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(tile, 9, 9);
    // Floor and dust.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 45));
    // A faint white layer over the lower part of the tile; its bottom, 34 + 12 = 46, is that of
    // the tile.
    p.drawRoundedRect(QRectF(2, 34, 44, 12), 9, 9);
    DrawPuff(c, QPointF(11.5, 36), 6.0, 235);
    DrawPuff(c, QPointF(20, 39.5), 3.4, 200);
    // Needed again because DrawPuff has set a pen of its own.
    p.setPen(Qt::NoPen);
    p.setBrush(kDust.lighter(115));
    p.drawEllipse(QPointF(7, 27), 1.3, 1.3);
    p.drawEllipse(QPointF(13, 25.5), 1.0, 1.0);
    // The broom, leaning to the left, sweeping.
    p.save();
    // The binding goes to (27, 24) and the broom turns clockwise about it. The handle's end, 22
    // units up, lands at about (27 + 13.5, 24 - 17.3) = (40.5, 6.7), still on the tile, and the
    // bristles point to the lower left.
    p.translate(27, 24);
    p.rotate(38);
    DrawBroom(c, 22, 13, 1.6, 1.3);
    p.restore();
    if (uninstall) {
        // A red badge with a white cross.
        QPointF centre(35.5, 35.5);
        p.setPen(c.Pen(kRed.darker(160), 1.5));
        p.setBrush(Vertical(25, 46, kRed.lighter(120), kRed.darker(115)));
        p.drawEllipse(centre, 10, 10);
        p.setPen(c.Pen(Qt::white, 3.2));
        p.drawLine(centre + QPointF(-4.2, -4.2), centre + QPointF(4.2, 4.2));
        p.drawLine(centre + QPointF(-4.2, 4.2), centre + QPointF(4.2, -4.2));
    }
}

void ProgramIcons()
{
    // Four sizes in two variants give eight files. The shapes are drawn anew for each size instead
    // of shrinking one picture, which lets Canvas::Pen keep thin lines visible.
    for (int size : {16, 32, 48, 256}) {
        for (bool uninstall : {false, true}) {
            Canvas c(size, size, 48);
            DrawProgramIcon(c, uninstall);
            Save(c.Done(), QStringLiteral("icons/%1-%2.png")
                               .arg(uninstall ? QStringLiteral("dustrel-uninstall") : QStringLiteral("dustrel"))
                               .arg(size));
        }
    }
}

// --- The animations -------------------------------------------------------

// A broom swinging from a hand above, sweeping dust along a floor; the
// dust flies the way the broom moves.
// The swing and the broom's width are chosen so that the bristles stay inside
// the frame at both ends of the swing.
void SweepFrames(int number, int width, int height, int frames, bool dustpan, double swing, double broomWidth)
{
    // The canvas is created with width units, so its scale is 1 and the numbers here are pixels. A
    // frame 32 high has its floor at 29 and, with the pivot at 1, a length of 27.
    const double floorY = height - 3.0;
    // With a dustpan the hand moves left of the middle: in the frame 43 wide it is at 18, and the
    // pan begins at 31.
    const QPointF pivot(dustpan ? 18.0 : width * 0.5, 1.0);
    const double length = floorY - pivot.y() - 1.0;
    for (int f = 0; f < frames; ++f) {
        Canvas c(width, height, width);
        QPainter& p = c.p;
        // One full turn over the frames. With ten of them the step is 36 degrees, and an eleventh
        // would equal frame 0, so the swing repeats without a doubled picture.
        const double phase = 2 * M_PI * f / frames;
        // In degrees, as rotate() wants it; the sine and cosine calls further down need it
        // converted to radians.
        const double angle = swing * std::sin(phase);
        const double speed = std::cos(phase); // > 0: moving to the right
        // Floor.
        p.setPen(c.Pen(QColor(0x8a, 0x8f, 0x96), 1.0));
        p.drawLine(QPointF(1, floorY + 1.5), QPointF(width - 1, floorY + 1.5));
        if (dustpan) {
            // A dustpan on the right catches what flies.
            QPainterPath pan;
            // The pan is a wedge that rises from the floor to its back wall 7 pixels higher; the
            // handle is a separate slanted line above it.
            pan.moveTo(width - 12, floorY + 1);
            pan.lineTo(width - 3, floorY - 7);
            pan.lineTo(width - 1.5, floorY - 7);
            pan.lineTo(width - 1.5, floorY + 1);
            pan.closeSubpath();
            p.setPen(c.Pen(kOutline, 1.0));
            p.setBrush(Vertical(floorY - 7, floorY + 1, kBlueLight, kBlue));
            p.drawPath(pan);
            p.setPen(c.Pen(kOutline, 1.6));
            p.drawLine(QPointF(width - 2.5, floorY - 7), QPointF(width - 1.5, floorY - 13));
        }
        // Dust: puffs left behind at the tip on the last frames, fading.
        const double tipTravel = length * std::sin(qDegreesToRadians(-angle));
        for (int k = 1; k <= 3; ++k) {
            // For the first frames f - k is negative, which is harmless as the sine is periodic:
            // frame 0 looks back at -1, the same position as frame 9 of ten.
            const double past = 2 * M_PI * (f - k) / frames;
            const double pastAngle = swing * std::sin(past);
            const double x = pivot.x() + length * std::sin(qDegreesToRadians(-pastAngle));
            const double drift = (speed >= 0 ? 1 : -1) * k * (dustpan ? 3.0 : 1.6);
            // Older puffs sit higher, are larger and fade: for k = 1, 2, 3 the radius is 3.1, 3.6,
            // 4.1 and the alpha 175, 120, 65. A fifth step would give a negative alpha, so the
            // loop cannot simply be lengthened.
            DrawPuff(c, QPointF(x + drift, floorY - 1.5 - k * 1.3), 2.6 + k * 0.5, 230 - k * 55);
        }
        // Motes flying ahead of the bristles.
        p.setPen(Qt::NoPen);
        p.setBrush(kDust.darker(110));
        const double dir = speed >= 0 ? 1 : -1;
        for (int k = 0; k < 3; ++k) {
            // The share of its flight a mote has done, wrapped to stay below 1. The offset k *
            // 0.33 keeps the three about a third apart: in frame 0 they stand at 0, 0.33 and 0.66.
            const double t = std::fmod(f * 0.37 + k * 0.33, 1.0);
            // The sine makes the flight an arc: 2 pixels above the floor line's base at t = 0, and
            // 6 more at t = 0.5, or 9 with the dustpan.
            const QPointF mote(pivot.x() + tipTravel + dir * (3 + t * (dustpan ? 14 : 8)),
                               floorY - 2 - std::sin(t * M_PI) * (dustpan ? 9 : 6));
            p.drawEllipse(mote, 0.8, 0.8);
        }
        // The broom.
        p.save();
        // The order counts: first to the hand, then the turn, then down along the turned axis to
        // the binding. Moving before turning would swing the broom about the wrong point.
        p.translate(pivot);
        p.rotate(angle);
        const double bristles = length * 0.36;
        p.translate(0, length - bristles - 1.5);
        // The handle is as long as the shift above, so its end meets the pivot exactly. For a
        // length of 27 the bristles are 9.72 and the handle 15.78; with a width of 1 the foot
        // reaches 15.78 + 9.72 + 2.4 = 27.9 below the pivot, just short of the floor.
        DrawBroom(c, length - bristles - 1.5, bristles, broomWidth, 0.8);
        p.restore();
        // Two digits padded with zero, so that frame-00 to frame-09 sort by name in playing order.
        Save(c.Done(), QStringLiteral("anim/%1/frame-%2.png").arg(number).arg(f, 2, 10, QLatin1Char('0')));
    }
}

// --- Glyphs (16 units) ----------------------------------------------------

void Document(Canvas& c, QRectF r, double fold)
{
    // The outline cuts off the upper right corner; the flap is a triangle of its own painted on
    // top, with fold as the length of both its short sides.
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    c.p.setPen(c.Pen(kOutline, 1.0));
    c.p.setBrush(Vertical(r.top(), r.bottom(), kPaper, kPaperShade));
    c.p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    c.p.setBrush(kPaperShade.darker(110));
    // The path is left open: filling closes it by itself, and the slanted edge already has its
    // line from the page.
    c.p.drawPath(corner);
}

// Lines stand 2 units apart from the top of r, and each second one is 1.5 shorter. The height of r
// is not consulted, so the caller picks a count that fits. For (4.5, 5.5, 5.5, 6) and 3 lines they
// lie at 5.5, 7.5 and 9.5, and the middle one ends at 8.5 instead of 10.
void TextLines(Canvas& c, QRectF r, int lines)
{
    c.p.setPen(c.Pen(QColor(0x9a, 0xa3, 0xad), 1.0));
    for (int i = 0; i < lines; ++i) {
        const double y = r.top() + i * 2.0;
        c.p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * 1.5, y));
    }
}

// A shaded disc with white arms that reach half the radius from its centre, so the sign keeps its
// proportions at any radius.
void Plus(Canvas& c, QPointF centre, double r, const QColor& color)
{
    c.p.setPen(c.Pen(color.darker(160), 1.0));
    c.p.setBrush(Vertical(centre.y() - r, centre.y() + r, color.lighter(130), color));
    c.p.drawEllipse(centre, r, r);
    c.p.setPen(c.Pen(Qt::white, 1.6));
    c.p.drawLine(centre + QPointF(-r * 0.5, 0), centre + QPointF(r * 0.5, 0));
    c.p.drawLine(centre + QPointF(0, -r * 0.5), centre + QPointF(0, r * 0.5));
}

// Both strokes are painted dark and 1.4 wider first, then both in colour, leaving a rim of 0.7.
// Finishing one stroke before the other would draw a dark rim across the middle. The round ends
// add half the pen: with r = 5.2 and width 2.6 the mark reaches 5.2 + 2.0 = 7.2 from its centre.
void Cross(Canvas& c, QPointF centre, double r, double width, const QColor& color)
{
    c.p.setPen(c.Pen(color.darker(170), width + 1.4));
    c.p.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
    c.p.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
    c.p.setPen(c.Pen(color, width));
    c.p.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
    c.p.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
}

// The corner radius follows the width, 18 percent of it, so the small tiles of the list glyphs
// look like the large ones.
void Tile(Canvas& c, QRectF r, const QColor& color)
{
    c.p.setPen(c.Pen(color.darker(170), 1.0));
    c.p.setBrush(Vertical(r.top(), r.bottom(), color.lighter(135), color));
    c.p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
}

// The can narrows from 9 units at the rim to 7 at the foot. The lid is painted after it and covers
// the upper edge. The body spans 2.5 to 13.5 including the lid, and callers lay their mark over
// it.
void Bin(Canvas& c, const QColor& body)
{
    QPainter& p = c.p;
    QPainterPath can;
    can.moveTo(3.5, 5);
    can.lineTo(12.5, 5);
    can.lineTo(11.5, 14.5);
    can.lineTo(4.5, 14.5);
    can.closeSubpath();
    p.setPen(c.Pen(kOutline, 1.0));
    QLinearGradient g(3.5, 0, 12.5, 0);
    g.setColorAt(0, body.lighter(135));
    g.setColorAt(1, body.darker(115));
    p.setBrush(g);
    p.drawPath(can);
    p.setPen(c.Pen(body.darker(170), 0.8));
    // The ribs start at 7, clear of the lid's lower edge at 5.2.
    for (double x : {6.3, 8.0, 9.7})
        p.drawLine(QPointF(x, 7), QPointF(x, 12.8));
    p.setPen(c.Pen(kOutline, 1.0));
    p.setBrush(Vertical(2.5, 5, body.lighter(150), body));
    p.drawRoundedRect(QRectF(2.5, 3, 11, 2.2), 0.8, 0.8);
    p.drawLine(QPointF(6.5, 2.6), QPointF(9.5, 2.6));
}

// Two arrows chasing each other round a circle.
void RecycleArrows(Canvas& c, QPointF centre, double r, const QColor& color)
{
    QPainter& p = c.p;
    for (int k = 0; k < 2; ++k) {
        // Qt measures arc angles counterclockwise from three o'clock. The arcs run from 200 to 330
        // and from 380 (that is 20) to 510 degrees, which leaves two gaps of 50 degrees for the
        // heads.
        const double start = 200 + k * 180;
        QPainterPath arc;
        QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        arc.arcMoveTo(box, start);
        arc.arcTo(box, start, 130);
        p.setBrush(Qt::NoBrush);
        // The same arc is stroked twice, wide and dark, then narrow in colour, which leaves a rim
        // of (2.4 - 1.3) / 2 = 0.55 on both sides.
        p.setPen(c.Pen(color.darker(150), 2.4));
        p.drawPath(arc);
        p.setPen(c.Pen(color, 1.3));
        p.drawPath(arc);
        const double endAngle = qDegreesToRadians(start + 130);
        // The sine is subtracted because arc angles go counterclockwise while y grows downwards.
        const QPointF tip(centre.x() + r * std::cos(endAngle), centre.y() - r * std::sin(endAngle));
        // The direction in which the arc travels at its end, the derivative of the point above. At
        // 330 degrees it is (0.5, -0.87): to the right and up.
        const QPointF tangent(-std::sin(endAngle), -std::cos(endAngle));
        const QPointF normal(std::cos(endAngle), -std::sin(endAngle));
        QPolygonF head;
        // The head points 1.9 ahead along the arc and is 3.2 wide across it.
        head << tip + tangent * 1.9 << tip + normal * 1.6 << tip - normal * 1.6;
        p.setPen(c.Pen(color.darker(150), 0.6));
        p.setBrush(color);
        p.drawPolygon(head);
    }
}

void Gear(Canvas& c, QPointF centre, double outer, double inner, const QColor& color)
{
    QPainterPath gear;
    const int teeth = 8;
    QPolygonF outline;
    // Four points per tooth, two on the outer and two on the inner radius, 32 points at steps of
    // 11.25 degrees. The slanted flanks arise between the pairs.
    for (int i = 0; i < teeth * 4; ++i) {
        // Shifting by half a step centres the first tooth on the axis: its two points lie at -5.6
        // and +5.6 degrees.
        const double a = 2 * M_PI * (i - 0.5) / (teeth * 4);
        const double radius = (i % 4 < 2) ? outer : inner;
        outline << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    gear.addPolygon(outline);
    // addPolygon leaves the outline open; without closing it the edge from the last point to the
    // first would have no line.
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, inner * 0.42, inner * 0.42);
    // The hole is cut out of the shape, so the background shows through it and it gets an outline
    // of its own.
    gear = gear.subtracted(hole);
    c.p.setPen(c.Pen(kOutline, 1.0));
    c.p.setBrush(Vertical(centre.y() - outer, centre.y() + outer, color.lighter(140), color.darker(110)));
    c.p.drawPath(gear);
}

// The back with its tab is painted first and the front flap over it with the same pen. A closed
// flap stays inside r. An open one leans and reaches 1.2 past the right side, so the caller leaves
// room: a rectangle ending at 14.5 gives a flap up to 15.7.
void Folder(Canvas& c, QRectF r, bool open)
{
    QPainter& p = c.p;
    const double tab = r.width() * 0.38;
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 1.5);
    back.lineTo(r.left() + 0.8, r.top());
    back.lineTo(r.left() + tab, r.top());
    back.lineTo(r.left() + tab + 1.2, r.top() + 1.5);
    back.lineTo(r.right(), r.top() + 1.5);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setPen(c.Pen(kFolderDark.darker(160), 1.0));
    p.setBrush(Vertical(r.top(), r.bottom(), kFolderDark.lighter(110), kFolderDark));
    p.drawPath(back);
    QPainterPath front;
    if (open) {
        front.moveTo(r.left() + 2.2, r.top() + 4.5);
        front.lineTo(r.right() + 1.2, r.top() + 4.5);
        front.lineTo(r.right() - 1.0, r.bottom());
        front.lineTo(r.left(), r.bottom());
    } else {
        front.moveTo(r.left(), r.top() + 3.5);
        front.lineTo(r.right(), r.top() + 3.5);
        front.lineTo(r.right(), r.bottom());
        front.lineTo(r.left(), r.bottom());
    }
    front.closeSubpath();
    p.setBrush(Vertical(r.top() + 3, r.bottom(), kFolder.lighter(115), kFolder));
    p.drawPath(front);
}

// The handle comes first so that the glass covers its inner end. The bright centre of the gradient
// is moved up and to the left as a highlight.
void Magnifier(Canvas& c, QPointF centre, double r)
{
    c.p.setPen(c.Pen(kOutline, 2.4));
    c.p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.8, r * 1.8));
    c.p.setPen(c.Pen(kOutline, 1.0));
    QRadialGradient glass(centre - QPointF(r * 0.3, r * 0.3), r * 1.2);
    glass.setColorAt(0, QColor(0xe8, 0xf3, 0xff));
    glass.setColorAt(1, kBlueLight);
    c.p.setBrush(glass);
    c.p.drawEllipse(centre, r, r);
}

using Drawing = std::function<void(Canvas&)>;

// A named drawing. The name becomes the start of the file name, so it must be unique within its
// list; a second one would overwrite the picture and be listed twice. The drawing receives a fresh
// canvas of 16 units.
struct Glyph {
    const char* name;
    Drawing draw;
};

// The toolbar's pictures. Their order here has no effect on the output, since files are named
// after the glyph and the resource list is sorted.
std::vector<Glyph> Glyphs()
{
    return {
        {"setup", [](Canvas& c) { Gear(c, QPointF(8, 8), 7.0, 5.0, kSteel); }},
        {"confirm",
         [](Canvas& c) {
             // A question in a speech bubble.
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(1, 1.5, 14, 10.5), 3.5, 3.5);
             QPolygonF tail;
             tail << QPointF(4, 11) << QPointF(3.5, 15) << QPointF(8, 11.2);
             QPainterPath tailPath;
             tailPath.addPolygon(tail);
             // The tail begins at 11, above the bubble's lower edge at 12, so the two overlap and
             // united() gives one outline without a line between them.
             bubble = bubble.united(tailPath);
             c.p.setPen(c.Pen(kBlue.darker(150), 1.0));
             c.p.setBrush(Vertical(1, 15, kBlueLight, kBlue));
             c.p.drawPath(bubble);
             QPainterPath q;
             q.moveTo(5.9, 5.0);
             q.cubicTo(5.9, 2.9, 10.2, 2.9, 10.2, 5.0);
             q.cubicTo(10.2, 6.6, 8.0, 6.4, 8.0, 8.0);
             // The question mark is an open curve and must not be filled; only the dot below it
             // is.
             c.p.setBrush(Qt::NoBrush);
             c.p.setPen(c.Pen(Qt::white, 1.6));
             c.p.drawPath(q);
             c.p.setPen(Qt::NoPen);
             c.p.setBrush(Qt::white);
             c.p.drawEllipse(QPointF(8.0, 10.0), 0.95, 0.95);
         }},
        {"notconfirm",
         [](Canvas& c) {
             // Instant: a lightning bolt.
             QPolygonF bolt;
             bolt << QPointF(9.5, 0.8) << QPointF(3.2, 9.0) << QPointF(7.4, 9.0) << QPointF(5.8, 15.2)
                  << QPointF(12.8, 6.2) << QPointF(8.5, 6.2) << QPointF(10.8, 0.8);
             c.p.setPen(c.Pen(kOrange.darker(170), 1.0));
             c.p.setBrush(Vertical(1, 15, kYellow, kOrange));
             c.p.drawPolygon(bolt);
         }},
        {"recycle",
         [](Canvas& c) {
             Bin(c, kGreen);
             RecycleArrows(c, QPointF(8, 9.8), 2.6, Qt::white);
         }},
        {"notrecycle",
         [](Canvas& c) {
             Bin(c, kSteel);
             Cross(c, QPointF(10.5, 10.5), 3.0, 1.8, kRed);
         }},
        {"delete", [](Canvas& c) { Cross(c, QPointF(8, 8), 5.2, 2.6, kRed); }},
        {"start",
         [](Canvas& c) {
             c.p.save();
             // The start glyph reuses the icon's broom in a small size. Turned by 40 degrees, the
             // handle's end lands near (14.1, 1.8), inside the 16 units.
             c.p.translate(9.2, 7.6);
             c.p.rotate(40);
             DrawBroom(c, 7.6, 4.6, 0.62, 0.8);
             c.p.restore();
             DrawPuff(c, QPointF(3.6, 13.2), 2.2, 235);
         }},
        {"add",
         [](Canvas& c) {
             Document(c, QRectF(2.5, 0.5, 9.5, 13), 3);
             TextLines(c, QRectF(4.5, 5.5, 5.5, 6), 3);
             // The badge reaches from 7.7 to 15.3 and covers the page's lower right corner, so it
             // has to follow the page.
             Plus(c, QPointF(11.5, 11.5), 3.8, kGreen);
         }},
        {"largeicons",
         [](Canvas& c) {
             // Two by two tiles of 6 units, at 1 to 7 and 9 to 15: a margin of 1 and a gap of 2.
             for (double x : {1.0, 9.0})
                 for (double y : {1.0, 9.0})
                     Tile(c, QRectF(x, y, 6, 6), kBlue);
         }},
        {"smallicons",
         [](Canvas& c) {
             for (double x : {0.5, 8.5})
                 for (double y : {2.0, 9.0}) {
                     Tile(c, QRectF(x, y, 3.5, 3.5), kBlue);
                     c.p.setPen(c.Pen(kOutline, 1.0));
                     // The caption line stands at half the tile's height, 1.75 of 3.5, and in the
                     // right column ends at 8.5 + 7.0 = 15.5.
                     c.p.drawLine(QPointF(x + 4.8, y + 1.75), QPointF(x + 7.0, y + 1.75));
                 }
         }},
        {"list",
         [](Canvas& c) {
             for (double x : {0.5, 8.5})
                 for (int row = 0; row < 4; ++row) {
                     // Four rows at 1.0, 4.8, 8.6 and 12.4; the last tile ends at 14.8.
                     const double y = 1.0 + row * 3.8;
                     Tile(c, QRectF(x, y, 2.4, 2.4), kBlue);
                     c.p.setPen(c.Pen(kOutline, 1.0));
                     c.p.drawLine(QPointF(x + 3.6, y + 1.2), QPointF(x + 6.8, y + 1.2));
                 }
         }},
        {"details",
         [](Canvas& c) {
             c.p.setPen(c.Pen(kOutline, 1.0));
             c.p.setBrush(kPaper);
             c.p.drawRect(QRectF(0.5, 1.5, 15, 13));
             c.p.setBrush(Vertical(1.5, 4.5, kBlueLight, kBlue));
             c.p.drawRect(QRectF(0.5, 1.5, 15, 3));
             c.p.setPen(c.Pen(QColor(0x9a, 0xa3, 0xad), 1.0));
             for (double y : {7.0, 9.5, 12.0})
                 c.p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
             c.p.setPen(c.Pen(kOutline, 0.8));
             // The column line is painted last and crosses both the header strip and the rows.
             c.p.drawLine(QPointF(7.5, 1.5), QPointF(7.5, 14.5));
         }},
        {"exit",
         [](Canvas& c) {
             // An open door and an arrow leaving through it.
             c.p.setPen(c.Pen(kOutline, 1.0));
             c.p.setBrush(QColor(0x4a, 0x3a, 0x2c));
             c.p.drawRect(QRectF(2.5, 1.5, 8, 13));
             QPolygonF door;
             // The leaf hangs on the left side of the frame, and its free edge is shifted
             // downwards to look swung open towards the viewer. It is painted over the dark
             // doorway, and the arrow over both.
             door << QPointF(2.5, 1.5) << QPointF(7.0, 3.0) << QPointF(7.0, 15.5) << QPointF(2.5, 14.5);
             c.p.setBrush(Vertical(1, 15, kWoodLight, kWoodDark));
             c.p.drawPolygon(door);
             c.p.setBrush(kYellow);
             c.p.drawEllipse(QPointF(5.9, 8.8), 0.6, 0.6);
             c.p.setPen(c.Pen(kGreen.darker(160), 3.0));
             // The shaft ends at 12.2, slightly inside the head, whose base is at 11.8, so no gap
             // opens between them.
             c.p.drawLine(QPointF(8.5, 8), QPointF(12.2, 8));
             c.p.setPen(c.Pen(kGreen, 1.4));
             c.p.drawLine(QPointF(8.5, 8), QPointF(12.2, 8));
             QPolygonF head;
             head << QPointF(15.5, 8) << QPointF(11.8, 4.6) << QPointF(11.8, 11.4);
             c.p.setPen(c.Pen(kGreen.darker(160), 0.8));
             c.p.setBrush(kGreen);
             c.p.drawPolygon(head);
         }},
        {"browse-folder", [](Canvas& c) { Folder(c, QRectF(0.5, 2.5, 14, 11), true); }},
        {"browse-file",
         [](Canvas& c) {
             Document(c, QRectF(1.5, 0.5, 9.5, 13), 3);
             TextLines(c, QRectF(3.5, 5.0, 5.5, 6), 3);
             Magnifier(c, QPointF(10, 9.5), 3.0);
         }},
    };
}

void ToolbarGlyphs()
{
    for (const Glyph& glyph : Glyphs()) {
        for (int size : {16, 32}) {
            // A new canvas per size: a canvas cannot be drawn on again once Done has closed its
            // painter.
            Canvas c(size, size, 16);
            glyph.draw(c);
            Save(c.Done(), QStringLiteral("glyphs/%1-%2.png").arg(QLatin1String(glyph.name)).arg(size));
        }
    }
}

// --- The image list's own icons --------------------------------------------

std::vector<Glyph> FileIcons()
{
    // These share the Glyph type and the 16 unit grid with the toolbar but are saved under files/,
    // so equal names in the two lists would not collide.
    return {
        {"unknown", [](Canvas& c) { Document(c, QRectF(2.5, 0.5, 11, 15), 4); }},
        {"folder", [](Canvas& c) { Folder(c, QRectF(0.5, 2.5, 15, 11.5), false); }},
        {"drive",
         [](Canvas& c) {
             c.p.setPen(c.Pen(kOutline, 1.0));
             c.p.setBrush(Vertical(5, 12, kSteel.lighter(130), kSteel));
             c.p.drawRoundedRect(QRectF(0.5, 5.0, 15, 7.5), 1.5, 1.5);
             c.p.setPen(c.Pen(kSteelDark, 0.8));
             c.p.drawLine(QPointF(2.5, 10.3), QPointF(10, 10.3));
             c.p.setPen(c.Pen(kGreen.darker(150), 0.6));
             c.p.setBrush(kGreenLight);
             c.p.drawEllipse(QPointF(13, 10.0), 1.0, 1.0);
         }},
        {"shortcut",
         [](Canvas& c) {
             Document(c, QRectF(2.5, 0.5, 11, 15), 4);
             // The shortcut mark: a white box with a curved arrow.
             c.p.setPen(c.Pen(kOutline, 1.0));
             c.p.setBrush(Qt::white);
             // The mark covers the page's lower left corner, so the page must be drawn before it.
             c.p.drawRect(QRectF(0.5, 8.5, 7, 7));
             QPainterPath arrow;
             arrow.moveTo(2.3, 14.0);
             arrow.cubicTo(2.3, 11.2, 3.8, 10.6, 5.4, 10.6);
             c.p.setBrush(Qt::NoBrush);
             c.p.setPen(c.Pen(kBlue, 1.3));
             c.p.drawPath(arrow);
             QPolygonF head;
             head << QPointF(6.9, 10.6) << QPointF(5.0, 9.0) << QPointF(5.0, 12.2);
             c.p.setPen(c.Pen(kBlue, 0.5));
             c.p.setBrush(kBlue);
             c.p.drawPolygon(head);
         }},
    };
}

void ImageListIcons()
{
    for (const Glyph& icon : FileIcons()) {
        for (int size : {16, 32}) {
            Canvas c(size, size, 16);
            icon.draw(c);
            Save(c.Done(), QStringLiteral("files/%1-%2.png").arg(QLatin1String(icon.name)).arg(size));
        }
    }
}

// --- The setup picture: 115 x 225, the 16 colours of the classic palette ----

QVector<QRgb> ClassicPalette()
{
    // The position in this list is the index a pixel gets in the converted picture: 0 is black, 15
    // is white. The colours used for the setup picture must be found here exactly, or the
    // conversion replaces them by a near one.
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// A face with edges one pixel wide, lying inside r because QRect's right() and bottom() are the
// last pixels within it. Light above and dark below looks raised; callers swap the two for a
// sunken look. The dark edges are painted last and own the corners they share with the light ones.
void Box3D(QPainter& p, QRect r, QColor face, QColor light, QColor dark)
{
    p.fillRect(r, face);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

void Diskette(QPainter& p, QPoint at, QColor body)
{
    const QColor black(0, 0, 0), silver(192, 192, 192), white(255, 255, 255), grey(128, 128, 128);
    QRect r(at, QSize(26, 26));
    p.fillRect(r, black);
    // One pixel of the black square stays visible all round as the outline.
    p.fillRect(r.adjusted(1, 1, -1, -1), body);
    // Shutter.
    p.fillRect(QRect(at.x() + 7, at.y() + 1, 13, 9), silver);
    p.fillRect(QRect(at.x() + 15, at.y() + 3, 3, 5), grey);
    // Label.
    p.fillRect(QRect(at.x() + 4, at.y() + 13, 18, 12), white);
    p.fillRect(QRect(at.x() + 6, at.y() + 16, 14, 1), grey);
    p.fillRect(QRect(at.x() + 6, at.y() + 19, 10, 1), grey);
    p.fillRect(QRect(at.x() + 6, at.y() + 22, 12, 1), grey);
}

void CompactDisc(QPainter& p, QPoint centre, int radius)
{
    const QColor black(0, 0, 0), silver(192, 192, 192), white(255, 255, 255), aqua(0, 255, 255), fuchsia(255, 0, 255),
        yellow(255, 255, 0);
    p.setPen(black);
    p.setBrush(silver);
    p.drawEllipse(centre, radius, radius);
    // The rainbow sheen: short arcs in the bright colours.
    p.setBrush(Qt::NoBrush);
    // A circle 4 pixels inside the rim; for a radius of 19 it is 30 wide. The arcs below widen or
    // narrow it by a few pixels.
    const QRect ring(centre.x() - radius + 4, centre.y() - radius + 4, 2 * radius - 8, 2 * radius - 8);
    p.setPen(QPen(aqua, 2));
    // drawArc counts in sixteenths of a degree, hence the factor 16: this arc starts at 30 degrees
    // and spans 50.
    p.drawArc(ring, 30 * 16, 50 * 16);
    p.setPen(QPen(fuchsia, 2));
    p.drawArc(ring, 210 * 16, 40 * 16);
    p.setPen(QPen(yellow, 1));
    p.drawArc(ring.adjusted(3, 3, -3, -3), 100 * 16, 40 * 16);
    p.setPen(QPen(white, 1));
    p.drawArc(ring.adjusted(-2, -2, 2, 2), 120 * 16, 30 * 16);
    p.setPen(black);
    p.setBrush(white);
    p.drawEllipse(centre, 5, 5);
    // The hole is painted in the teal of the background, not cut out, so a disc laid over
    // something else would still show teal there.
    p.setBrush(QColor(0, 128, 128));
    p.drawEllipse(centre, 2, 2);
}

// Paints back to front in plain pixels, later shapes covering earlier ones, and converts the
// result to indexed colours at the end. A new shape needs both a place in this order and a colour
// from ClassicPalette.
void SetupPicture()
{
    const QColor black(0, 0, 0), teal(0, 128, 128), silver(192, 192, 192), grey(128, 128, 128), white(255, 255, 255),
        navy(0, 0, 128), blue(0, 0, 255), aqua(0, 255, 255), lime(0, 255, 0), yellow(255, 255, 0), red(255, 0, 0),
        maroon(128, 0, 0), olive(128, 128, 0), green(0, 128, 0);
    QImage image(115, 225, QImage::Format_RGB32);
    image.fill(teal);
    QPainter p(&image);
    // No smoothing: every pixel stays one of the 16 colours.
    p.setRenderHint(QPainter::Antialiasing, false);

    // A dotted horizon of a desk.
    p.fillRect(QRect(0, 150, 115, 1), black);
    for (int x = 0; x < 115; x += 2)
        p.fillRect(QRect(x, 152, 1, 1), aqua);

    // The monitor.
    Box3D(p, QRect(14, 22, 87, 70), silver, white, grey);
    // The black outline lies just outside the box, which covers 14 to 100 across and 22 to 91
    // down. Moving the box means moving these four lines too.
    p.fillRect(QRect(13, 21, 89, 1), black);
    p.fillRect(QRect(13, 92, 89, 1), black);
    p.fillRect(QRect(13, 21, 1, 72), black);
    p.fillRect(QRect(101, 21, 1, 72), black);
    // Light and dark are swapped against the casing, so the screen looks set into it.
    Box3D(p, QRect(21, 28, 73, 54), grey, grey, white);
    p.fillRect(QRect(23, 30, 69, 50), navy);
    // On the screen: a little window with a progress bar.
    p.fillRect(QRect(30, 40, 55, 28), silver);
    p.fillRect(QRect(30, 40, 55, 6), blue);
    p.fillRect(QRect(79, 41, 4, 4), silver);
    p.fillRect(QRect(34, 53, 47, 7), white);
    // The bar fills 30 of the 45 pixels inside the white field, two thirds.
    p.fillRect(QRect(35, 54, 30, 5), navy);
    p.fillRect(QRect(34, 62, 20, 2), grey);
    // Screen glare.
    p.fillRect(QRect(25, 32, 10, 1), blue);
    p.fillRect(QRect(25, 33, 1, 6), blue);
    // Power light and neck.
    p.fillRect(QRect(88, 85, 4, 3), lime);
    // The neck covers rows 93 to 98; the system unit's outline at 98 is painted later and closes
    // it off below.
    p.fillRect(QRect(45, 93, 25, 6), grey);
    p.fillRect(QRect(45, 93, 25, 1), black);
    // The system unit under the monitor.
    Box3D(p, QRect(6, 99, 103, 38), silver, white, grey);
    p.fillRect(QRect(5, 98, 105, 1), black);
    p.fillRect(QRect(5, 137, 105, 1), black);
    p.fillRect(QRect(5, 98, 1, 40), black);
    p.fillRect(QRect(109, 98, 1, 40), black);
    // Drive bays: a diskette slot and a disc tray.
    Box3D(p, QRect(14, 105, 40, 9), silver, grey, white);
    p.fillRect(QRect(18, 109, 28, 2), black);
    p.fillRect(QRect(48, 108, 3, 3), grey);
    Box3D(p, QRect(14, 118, 40, 9), silver, grey, white);
    p.fillRect(QRect(16, 121, 36, 3), grey);
    p.fillRect(QRect(48, 121, 3, 2), yellow);
    // Badge, lights and vents.
    p.fillRect(QRect(64, 106, 16, 3), navy);
    p.fillRect(QRect(64, 112, 3, 2), lime);
    p.fillRect(QRect(70, 112, 3, 2), red);
    for (int x = 84; x < 104; x += 3)
        p.fillRect(QRect(x, 105, 1, 26), grey);
    // The keyboard.
    Box3D(p, QRect(8, 140, 99, 9), silver, white, grey);
    p.fillRect(QRect(7, 139, 101, 1), black);
    for (int x = 11; x < 103; x += 6)
        p.fillRect(QRect(x, 142, 4, 2), grey);
    // The second row of keys is shifted by 2 pixels and ends earlier, as on a real keyboard.
    for (int x = 13; x < 101; x += 6)
        p.fillRect(QRect(x, 145, 4, 2), grey);

    // Diskettes, fanned in front.
    Diskette(p, QPoint(8, 160), navy);
    Diskette(p, QPoint(18, 170), maroon);
    Diskette(p, QPoint(28, 180), green);
    Diskette(p, QPoint(38, 190), olive);
    // Compact discs.
    CompactDisc(p, QPoint(87, 178), 19);
    CompactDisc(p, QPoint(80, 204), 17);
    // The painter has to let go of the image before it is converted.
    p.end();

    // With smoothing off and each colour taken from the palette, the nearest entry is an exact
    // match, so the conversion changes no pixel's colour. Dithering is avoided for the same
    // reason.
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, ClassicPalette(), Qt::ThresholdDither | Qt::AvoidDither);
    Save(indexed, QStringLiteral("pictures/ImageSetup.png"));
}

} // namespace

// Runs the drawing steps in turn. They may change places among themselves, but outDir must be set
// before them and WriteResourceList must follow them. The exit code is 2 for wrong usage and 1
// when a file cannot be written.
int main(int argc, char** argv)
{
    // Qt removes the options it knows, such as -platform, from argc here, so the count is checked
    // afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_artwork <output folder>\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    ProgramIcons();
    SweepFrames(150, 32, 32, 10, false, 19.0, 1.0);
    // The taller frame swings less: the tip travels 43 * sin 14, about 10.4 pixels, either side of
    // 18, and the foot adds 5.6 * 1.1, about 6.2, which leaves roughly 1.4 pixels at the left
    // edge.
    SweepFrames(151, 43, 48, 10, true, 14.0, 1.1);
    ToolbarGlyphs();
    ImageListIcons();
    SetupPicture();
    // Lists just the pictures saved in this run; a step left out above would also drop its files
    // from the resources.
    WriteResourceList();
    return 0;
}
