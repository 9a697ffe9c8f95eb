// The artwork read on another thread while a window is built: the GUI
// thread waits for the reading rather than reading a picture twice, and gets
// the same pictures as from the files.

#include "platform/gui/AnimationControl.h"
#include "platform/gui/Artwork.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

class TestArtworkAside : public QObject {
    Q_OBJECT

private slots:
    void guiThreadWaitsForTheReading()
    {
        const QStringList frames = platform::AnimationFrames(151);
        QVERIFY(!frames.isEmpty());
        const QStringList files = platform::GlyphFiles() + frames;
        QCOMPARE(platform::GlyphFiles().size(), 30);

        // Had the GUI thread not waited, it would be back long before the
        // reader begins.
        std::atomic<bool> reading = false;
        platform::ExpectArtworkAside();
        std::thread reader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            reading = true;
            platform::ReadArtworkAside(files);
        });
        const QImage first = platform::ArtworkPicture(files.first());
        const bool waited = reading;
        reader.join();
        QVERIFY(waited);
        for (const QString& file : files) {
            QVERIFY2(!platform::ArtworkPicture(file).isNull(), qPrintable(file));
            QCOMPARE(platform::ArtworkPicture(file), QImage(file));
        }
        QCOMPARE(first, QImage(files.first()));
        // One not read aside comes from its file.
        const QStringList others = platform::AnimationFrames(150);
        QCOMPARE(platform::ArtworkPicture(others.first()), QImage(others.first()));

        // The glyphs and an animation made of them show the files' pictures.
        const QIcon glyph = platform::OwnGlyph(platform::Glyph::Start);
        QCOMPARE(glyph.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        for (int size : {16, 32})
            QCOMPARE(glyph.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                     QImage(QStringLiteral(":/dustrel/glyphs/start-%1.png").arg(size))
                         .convertToFormat(QImage::Format_ARGB32));
        platform::AnimationControl animation;
        animation.Open(151);
        QCOMPARE(animation.FrameCount(), frames.size());
        QCOMPARE(animation.CurrentPixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(frames.first()).convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestArtworkAside)
#include "tst_ArtworkAside.moc"
