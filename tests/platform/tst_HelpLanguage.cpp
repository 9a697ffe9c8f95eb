// The help viewer's own controls in the desktop's language: the test runs
// under an English, a German and a French desktop (DUSTREL_TEST_LANGUAGE
// names which). The buttons, the contents' caption, the names a screen
// reader reads and the viewer's own messages are translated, with no two
// buttons sharing a mnemonic; the help file's text stays as written.

#include "platform/help/HelpViewer.h"
#include "platform/language/Translations.h"

#include "tests/support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using platform::HelpViewer;

namespace {

// One set of the viewer's texts in one language. The constants below fill it by position, so a new
// field has to be added at the same place in all three of them.
struct Texts {
    const char* language; // as the loader names it; "" for English
    const char* back;
    const char* forward;
    const char* contents;
    const char* topic;
    const char* notFound;
    const char* notInFile; // %1 for the topic
    const char* noTopics;
    const char* cannotOpen; // %1 for the path
};

const Texts kEnglish{"",
                     "&Back",
                     "&Forward",
                     "Contents",
                     "Topic",
                     "Topic not found",
                     "The topic \u201c%1\u201d is not in the help file.",
                     "The contents list no topics.",
                     "Cannot open the help file '%1'."};
const Texts kGerman{"de",
                    "&Zurück",
                    "&Vorwärts",
                    "Inhalt",
                    "Thema",
                    "Thema nicht gefunden",
                    "Das Thema \u201e%1\u201c steht nicht in der Hilfedatei.",
                    "Der Inhalt nennt keine Themen.",
                    "Die Hilfedatei \u201e%1\u201c kann nicht geöffnet werden."};
const Texts kFrench{"fr",
                    "&Précédent",
                    "&Suivant",
                    "Sommaire",
                    "Rubrique",
                    "Rubrique introuvable",
                    "La rubrique «\u00a0%1\u00a0» ne figure pas dans le fichier d'aide.",
                    "Le sommaire ne cite aucune rubrique.",
                    "Impossible d'ouvrir le fichier d'aide «\u00a0%1\u00a0»."};

// Picks the set to compare with. Any value other than "de" or "fr", an unset variable included,
// gives the English texts.
const Texts& Expected()
{
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    if (language == "de")
        return kGerman;
    if (language == "fr")
        return kFrench;
    return kEnglish;
}

// The texts hold umlauts, accents and typographic quotes, so they are decoded as UTF-8 and not as
// Latin-1.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Truncates what is there, so a test can replace a file that init() wrote with a shorter one. A
// failed open marks the test as failed and returns from this helper, not from its caller.
void WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace

class HelpLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before a viewer is built, so the controls are created with the translation in
    // place. The name returned has to match the expected set, or the later comparisons would be
    // made against the wrong language.
    void initTestCase() { QCOMPARE(platform::InstallTranslations(), S(Expected().language)); }

    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        folder_ = QString::fromStdString(home_->Root().string());
        // The link to "#gone" has no element with that id in the file; controlsSpeakTheLanguage()
        // uses it as the missing topic.
        WriteFile(folder_ + QStringLiteral("/Test.hlp"),
                  QStringLiteral("<html><body><div id=\"first\"><h1>First words</h1>"
                                 "<p><a href=\"#gone\">Away</a></p></div></body></html>"));
        WriteFile(folder_ + QStringLiteral("/Test.cnt"), QStringLiteral(":Title Test Help\n1 First=first\n"));
    }
    void cleanup()
    {
        // The viewer goes before the home, while the folder its files came from still exists.
        // Being a member, it is also closed here when a test stops halfway.
        viewer_.reset();
        home_.reset();
    }

    void controlsSpeakTheLanguage()
    {
        viewer_ =
            std::make_unique<HelpViewer>(folder_ + QStringLiteral("/Test.hlp"), folder_ + QStringLiteral("/Test.cnt"));
        viewer_->show();
        // The button check at the end relies on real visibility and widths, which need the window
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
        const Texts& texts = Expected();
        auto* back = viewer_->findChild<QAction*>(QStringLiteral("HelpBack"));
        auto* forward = viewer_->findChild<QAction*>(QStringLiteral("HelpForward"));
        auto* tree = viewer_->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
        auto* browser = viewer_->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
        QVERIFY(back && forward && tree && browser);
        QCOMPARE(back->text(), S(texts.back));
        QCOMPARE(forward->text(), S(texts.forward));
        // The mnemonic is the letter after the ampersand: Alt+B and Alt+F in English, Alt+Z and
        // Alt+V in German, Alt+P and Alt+S in French. Two equal ones would make the shortcut
        // ambiguous.
        QVERIFY(QKeySequence::mnemonic(back->text()) != QKeySequence::mnemonic(forward->text()));
        QCOMPARE(tree->headerItem()->text(0), S(texts.contents));
        QCOMPARE(tree->accessibleName(), S(texts.contents));
        QCOMPARE(browser->accessibleName(), S(texts.topic));
        // The help file's own words and title stay as written.
        QCOMPARE(viewer_->windowTitle(), QStringLiteral("Test Help"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("First words")));

        // A link to a topic the file does not hold says so in the language.
        emit browser->anchorClicked(QUrl(QStringLiteral("#gone")));
        QVERIFY2(browser->toPlainText().contains(S(texts.notFound)), qPrintable(browser->toPlainText()));
        // The page's plain text has plain spaces for no-break ones.
        QVERIFY2(browser->toPlainText().contains(
                     S(texts.notInFile).arg(QStringLiteral("gone")).replace(QChar(0xa0), u' ')),
                 qPrintable(browser->toPlainText()));
        // Its buttons fit their text.
        for (QToolButton* button : viewer_->findChildren<QToolButton*>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            // The ampersand marks the mnemonic and is not drawn, so "&Back" is measured as "Back".
            const int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
            QVERIFY2(needed <= button->width(), qPrintable(button->text()));
        }
    }

    void emptyContentsSayItInTheLanguage()
    {
        // Leaves a title and no entry, replacing the contents from init() before the viewer reads
        // them.
        WriteFile(folder_ + QStringLiteral("/Test.cnt"), QStringLiteral(":Title Test Help\n"));
        viewer_ =
            std::make_unique<HelpViewer>(folder_ + QStringLiteral("/Test.hlp"), folder_ + QStringLiteral("/Test.cnt"));
        auto* browser = viewer_->findChild<QTextBrowser*>(QStringLiteral("HelpTopic"));
        QVERIFY(browser);
        // The whole text is compared, so the message must be all that the page shows.
        QCOMPARE(browser->toPlainText(), S(Expected().noTopics));
    }

    void aMissingFileIsSaidInTheLanguage()
    {
        QFile::remove(folder_ + QStringLiteral("/Test.hlp"));
        // Stays empty if the constructor does not throw, and the comparison at the end then fails.
        QString what;
        try {
            HelpViewer viewer(folder_ + QStringLiteral("/Test.hlp"), folder_ + QStringLiteral("/Test.cnt"));
        } catch (const platform::HelpFileError& error) {
            // The message carries translated text, so its bytes are read as UTF-8, as S() does for
            // the expected one.
            what = QString::fromUtf8(error.what());
        }
        QCOMPARE(what, S(Expected().cannotOpen).arg(folder_ + QStringLiteral("/Test.hlp")));
    }

private:
    // Members are destroyed in reverse order, so the viewer declared last goes before the home
    // here too.
    std::unique_ptr<testsupport::TestHome> home_;
    QString folder_;
    std::unique_ptr<HelpViewer> viewer_;
};

QTEST_MAIN(HelpLanguageTest)
#include "tst_HelpLanguage.moc"
