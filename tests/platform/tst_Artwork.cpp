// The artwork compiled into the programs: every picture that the windows ask
// for is there, in the sizes they show it.

#include "platform/gui/Artwork.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QtTest>

// Qt Test runs each private slot as a test, except programIcons_data(), which supplies the rows
// for programIcons().
class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void programIcons_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("the program") << 0;
        QTest::newRow("the uninstall command") << 1;
    }

    void programIcons()
    {
        QFETCH(int, index);
        const QIcon icon = platform::ProgramIcon(index);
        for (int size : {16, 32, 48, 256}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            const QImage file(platform::ProgramIconFile(index, size));
            // A file that cannot be loaded gives a null image of size 0 by 0, so this also catches
            // a missing or unreadable picture.
            QCOMPARE(file.size(), QSize(size, size));
        }
    }

    void iconsZeroAndOneDiffer()
    {
        // Two images that both failed to load would compare equal, so this fails then as well. An
        // unknown index gives a null icon, and a size that is not offered, such as 20, gives an
        // empty file name.
        QVERIFY(QImage(platform::ProgramIconFile(0, 32)) != QImage(platform::ProgramIconFile(1, 32)));
        QVERIFY(platform::ProgramIcon(2).isNull());
        QVERIFY(platform::ProgramIconFile(0, 20).isEmpty());
    }

    void everyGlyphIsThere()
    {
        QList<QImage> seen;
        // The loop relies on Setup being the first glyph, BrowseFile the last, and the values
        // between them having no gaps. A glyph added outside that range would go untested.
        for (int g = int(platform::Glyph::Setup); g <= int(platform::Glyph::BrowseFile); ++g) {
            const QIcon own = platform::OwnGlyph(platform::Glyph(g));
            QCOMPARE(own.pixmap(16).size(), QSize(16, 16));
            QCOMPARE(own.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
            const QImage image = own.pixmap(16).toImage();
            QVERIFY2(!seen.contains(image), "two glyphs look the same");
            seen << image;
            QVERIFY(!platform::ToolbarGlyph(platform::Glyph(g)).pixmap(16).isNull());
        }
    }

    void setupPictureHasSixteenColours()
    {
        const QImage picture = platform::SetupPicture().toImage();
        QCOMPARE(picture.size(), QSize(115, 225));
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        QVERIFY(colours.size() <= 16);
        // The teal ground.
        QCOMPARE(picture.pixelColor(2, 2), QColor(0, 128, 128));
    }

    void animationFramesInOrder()
    {
        // The order is compared as text, so frame numbers in the names need leading zeros: "10"
        // sorts before "2". A number without an animation gives an empty list.
        for (int number : {150, 151}) {
            const QStringList frames = platform::AnimationFrames(number);
            QVERIFY(frames.size() > 1);
            QStringList sorted = frames;
            sorted.sort();
            QCOMPARE(frames, sorted);
        }
        QVERIFY(platform::AnimationFrames(149).isEmpty());
    }
};

int main(int argc, char** argv)
{
    // Constructed before the application object and therefore destroyed after it. QPixmap needs a
    // running GUI application, so the tests start only once that exists.
    testsupport::TestHome home;
    QApplication app(argc, argv);
    TestArtwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Artwork.moc"
