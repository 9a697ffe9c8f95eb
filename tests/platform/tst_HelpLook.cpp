// How the help viewer shows the program's own help file on a dark and on a
// light desktop: every paragraph of every topic, and every run of text in
// it (links, visited links, code, the note and tip boxes, table headings),
// reads against its background (4.5:1), as painted and as formatted; the
// contents tree's rows read too; the colours follow a palette changed while
// the viewer is open.
//
// With DUSTREL_LOOK_SHOTS naming a folder, pictures of a few topics are
// kept there.

#include "platform/help/HelpViewer.h"

#include "tests/support/Contrast.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QString HelpFile()
{
    return QStringLiteral(DUSTREL_BIN_DIR "/Dustrel.hlp");
}
QString ContentsFile()
{
    return QStringLiteral(DUSTREL_BIN_DIR "/Dustrel.cnt");
}

// The colour a block's text stands on: its own background, else that of
// the table cell or the table it lies in, else the page.
QColor BackgroundOf(const QTextBlock& block, const QColor& page)
{
    if (block.blockFormat().background().style() != Qt::NoBrush)
        return block.blockFormat().background().color();
    QTextCursor cursor(block);
    if (QTextTable* table = cursor.currentTable()) {
        const QTextTableCell cell = table->cellAt(cursor);
        if (cell.format().background().style() != Qt::NoBrush)
            return cell.format().background().color();
        if (table->format().background().style() != Qt::NoBrush)
            return table->format().background().color();
    }
    return page;
}

// Every run of text of the topic on show whose colour does not read on its
// background, as the document formats it.
QStringList UnreadableRuns(QTextBrowser* browser, const QString& topic)
{
    QStringList failures;
    const QColor page = browser->palette().color(QPalette::Base);
    const QColor text = browser->palette().color(QPalette::Text);
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        const QColor background = BackgroundOf(block, page);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor background2 =
                format.background().style() != Qt::NoBrush ? format.background().color() : background;
            const QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : text;
            const double ratio = platform::ContrastRatio(colour, background2);
            if (ratio < testsupport::kBodyTextContrast)
                failures << QStringLiteral("%1: \"%2\" %3 on %4 (%5:1)")
                                .arg(topic, fragment.text().left(40), colour.name(), background2.name())
                                .arg(ratio, 0, 'f', 2);
        }
    }
    return failures;
}

// Every paragraph of the topic on show as painted: the browser is made tall
// enough to show the whole topic at once.
QStringList UnreadableParagraphs(platform::HelpViewer& viewer, QTextBrowser* browser, const QString& topic)
{
    QTextDocument* document = browser->document();
    const int height = int(document->size().height()) + 40;
    viewer.resize(viewer.width(), height + 60);
    QApplication::processEvents();
    browser->verticalScrollBar()->setValue(0);
    const QImage image = browser->viewport()->grab().toImage();
    QStringList failures;
    int paragraphs = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().isEmpty())
            continue;
        ++paragraphs;
        const QRect area = document->documentLayout()->blockBoundingRect(block).toAlignedRect();
        failures << testsupport::CheckArea(image, area, topic + QStringLiteral(": \"") + block.text().left(40) + u'"');
    }
    if (paragraphs == 0)
        failures << topic + QStringLiteral(": no text");
    return failures;
}

QStringList Topics()
{
    QFile file(ContentsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList topics;
    for (const platform::HelpContentsEntry& entry :
         platform::ParseHelpContents(QString::fromUtf8(file.readAll())).entries)
        if (!entry.topic.isEmpty())
            topics << entry.topic;
    return topics;
}

} // namespace

class HelpLookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { original_ = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(original_); }

    void everyTopicReads_data() { Palettes(); }
    void everyTopicReads()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        platform::HelpViewer viewer(HelpFile(), ContentsFile());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* browser = viewer.findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
        QVERIFY(browser);
        const QStringList topics = Topics();
        QVERIFY(topics.size() > 10);
        QStringList failures;
        for (const QString& topic : topics) {
            viewer.ShowTopic(topic);
            failures << UnreadableRuns(browser, topic) << UnreadableParagraphs(viewer, browser, topic);
        }
        // Shown again, each topic's links lead to topics already visited.
        for (const QString& topic : topics.mid(0, 3)) {
            viewer.ShowTopic(topics.last());
            viewer.ShowTopic(topic);
            failures << UnreadableRuns(browser, topic);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

        for (const QString& topic :
             {QStringLiteral("intro"), QStringLiteral("rules_manage"), QStringLiteral("rule_age")}) {
            viewer.resize(940, 640);
            viewer.ShowTopic(topic);
            QApplication::processEvents();
            testsupport::KeepScreenshot(&viewer, palette + QStringLiteral("-help-") + topic);
        }
    }

    void visitedLinksLookVisited()
    {
        QApplication::setPalette(testsupport::LightPalette());
        platform::HelpViewer viewer(HelpFile(), ContentsFile());
        auto* browser = viewer.findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
        viewer.ShowTopic(QStringLiteral("intro"));
        const auto linkColour = [browser](const QString& target) {
            for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().anchorHref() == u'#' + target)
                        return it.fragment().charFormat().foreground().color();
            return QColor();
        };
        const QColor before = linkColour(QStringLiteral("rules_what"));
        QVERIFY(before.isValid());
        viewer.ShowTopic(QStringLiteral("rules_what"));
        viewer.ShowTopic(QStringLiteral("intro"));
        const QColor after = linkColour(QStringLiteral("rules_what"));
        QVERIFY(after != before);
        // A link not followed yet keeps the colour of links.
        QCOMPARE(linkColour(QStringLiteral("sweep_start")), before);
    }

    void followsAPaletteChangedWhileOpen()
    {
        QApplication::setPalette(testsupport::LightPalette());
        platform::HelpViewer viewer(HelpFile(), ContentsFile());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* browser = viewer.findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
        QApplication::setPalette(testsupport::DarkPalette());
        QTRY_COMPARE(browser->palette().color(QPalette::Base), testsupport::DarkPalette().color(QPalette::Base));
        const QStringList failures = UnreadableRuns(browser, viewer.CurrentTopic());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void contentsRowsRead_data() { Palettes(); }
    void contentsRowsRead()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        platform::HelpViewer viewer(HelpFile(), ContentsFile());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* tree = viewer.findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
        QVERIFY(tree);
        tree->expandAll();
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        QApplication::processEvents();
        const QImage image = tree->viewport()->grab().toImage();
        QStringList failures;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QRect row = tree->visualItemRect(*it);
            if (row.isEmpty() || !image.rect().contains(row.topLeft()))
                continue;
            // Past the branch lines and the book or page picture.
            row.setLeft(row.left() + tree->iconSize().width() + 6);
            failures << testsupport::CheckArea(image, row, (*it)->text(0));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

private:
    static void Palettes()
    {
        QTest::addColumn<QString>("palette");
        QTest::newRow("dark") << QStringLiteral("dark");
        QTest::newRow("light") << QStringLiteral("light");
    }

    QPalette original_;
};

QTEST_MAIN(HelpLookTest)
#include "tst_HelpLook.moc"
