// setup in the desktop's language: the test runs once each under an
// English, a German and a French desktop (DUSTREL_TEST_LANGUAGE names which)
// and walks the launcher, the wizard's pages and the folder picker, checks a
// few texts of each, and finds no text wider or taller than its control.

#include "setup/Installation.h"
#include "setup/Launcher.h"
#include "setup/MessageLabel.h"
#include "setup/Wizard.h"

#include "platform/language/Translations.h"

#include "tests/support/FormParts.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <memory>

using setup::TForm1;
using setup::TForm2;
using testsupport::Part;

namespace {

// A few texts of each window, as each language shows them.
struct Texts {
    // InstallTranslations() must return exactly this name, and folderPickerSpeaksTheLanguage
    // builds the name of Qt's translation file from it.
    const char* language; // as the loader names it; "" for English
    const char* launcherTitle;
    const char* rights;
    const char* title;
    const char* welcome1;
    const char* directory1;
    const char* ready1;
    const char* next;
    const char* back;
    const char* cancel;
    const char* browse;
    // Checked in two places: as the title of GroupBox1 and as the window title of the folder
    // picker.
    const char* group;
    const char* pickerChoose; // Qt's own, where its translation is installed
    const char* copyFailure;  // up to the first name
    const char* noDisplay;
};

const Texts kEnglish{"",
                     "Dustrel for Windows 95",
                     "All rights reserved.",
                     "Dustrel Setup",
                     "Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.",
                     "Setup will install Dustrel in the following directory.",
                     "Setup is ready to install Dustrel in the following directory:",
                     "&Next >",
                     "< &Back",
                     "Cancel",
                     "Browse...",
                     "Install Directory",
                     "&Choose",
                     "Cannot copy '",
                     "Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"};
const Texts kGerman{"de",
                    "Dustrel für Windows 95",
                    "Alle Rechte vorbehalten.",
                    "Dustrel-Setup",
                    "Willkommen beim Setup-Programm von Dustrel.  Dieses Programm installiert Dustrel auf Ihrem "
                    "Computer.",
                    "Setup installiert Dustrel im folgenden Ordner.",
                    "Setup ist bereit, Dustrel im folgenden Ordner zu installieren:",
                    "&Weiter >",
                    "< &Zurück",
                    "Abbrechen",
                    "Durchsuchen...",
                    "Installationsordner",
                    "&Auswählen",
                    "„",
                    "Dustrel-Setup braucht eine grafische Anzeige: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.\n"};
const Texts kFrench{"fr",
                    "Dustrel pour Windows 95",
                    "Tous droits réservés.",
                    "Installation de Dustrel",
                    "Bienvenue dans le programme d'installation de Dustrel.  Ce programme va installer Dustrel sur "
                    "votre ordinateur.",
                    "Dustrel va être installé dans le dossier suivant.",
                    "Le programme d'installation est prêt à installer Dustrel dans le dossier suivant\u00a0:",
                    "&Suivant >",
                    "< &Précédent",
                    "Annuler",
                    "Parcourir...",
                    "Dossier d'installation",
                    "&Choisir",
                    "Impossible de copier «\u00a0",
                    "L'installation de Dustrel nécessite un affichage graphique\u00a0: ni DISPLAY ni WAYLAND_DISPLAY "
                    "n'est défini.\n"};

// Reads the variable anew at each call. A value other than de or fr, and also an unset variable,
// gives the English texts. The tables live as long as the program, so a caller may keep the
// reference.
const Texts& Expected()
{
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    if (language == "de")
        return kGerman;
    if (language == "fr")
        return kFrench;
    return kEnglish;
}

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Every shown text of `window` that does not fit its control, described.
QStringList Outgrown(QWidget* window)
{
    QStringList found;
    // The three strings go in with one call of arg(), so a percent sign in a control's text is not
    // taken for the place of another string. A result has the form: QPushButton btnNext: "Weiter
    // >" needs 60x15, has 55x17.
    const auto describe = [](const QWidget* control, const QString& text, const QSize& needed, const QSize& room) {
        return QStringLiteral("%1 %2: \"%3\" needs %4x%5, has %6x%7")
            .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(), text)
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    };
    // findChildren() goes through all levels, so controls inside the group box are measured too.
    // isVisibleTo() asks whether a control would show with its window, which leaves out those that
    // the present page hides; a caller must therefore measure page by page.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        const QFontMetrics metrics(control->font());
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // The style is asked for the area left for the text inside the button's frame, since
            // the full size of the button would let the text run into its border.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // The ampersand marks the mnemonic and takes no room of its own: "< &Zurück" is
            // measured as "< Zurück".
            const QString shown = QString(button->text()).remove(u'&');
            const QSize needed(metrics.horizontalAdvance(shown), metrics.height());
            if (needed.width() > room.width() || needed.height() > room.height())
                found << describe(button, shown, needed, room.size());
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            // The title sits in the frame's top line, set in from both sides.
            const QSize needed(metrics.horizontalAdvance(group->title()) + 16, metrics.height());
            if (needed.width() > group->width())
                found << describe(group, group->title(), needed, group->size());
        } else if (auto* message = qobject_cast<setup::MessageLabel*>(control)) {
            // A line that holds a path is shortened in its middle by design.
            if (!message->toolTip().isEmpty())
                continue;
            // This branch comes before the one for QLabel so that a message is measured as wrapped
            // text and not as one line. The message of the Ready page separates its lines with a
            // carriage return, while boundingRect() breaks at a line feed.
            QString shown = message->text();
            shown.replace(u'\r', u'\n');
            const QRect room = message->contentsRect();
            // The text is wrapped at the label's width. What is then still too wide is a single
            // word that cannot be broken, and what is too tall has more lines than the label can
            // hold.
            const QRect needed = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
            if (needed.width() > room.width() || needed.height() > room.height())
                found << describe(message, shown, needed.size(), room.size());
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            // The folder's label is shortened in its middle by design.
            if (label->objectName() == QLatin1String("Label4") || label->text().isEmpty())
                continue;
            const QRect room = label->contentsRect();
            const QSize needed(metrics.horizontalAdvance(label->text()), metrics.height());
            if (needed.width() > room.width() || needed.height() > room.height())
                found << describe(label, label->text(), needed, room.size());
        }
    }
    return found;
}

// The mnemonic letters of the shown buttons that more than one shares.
QStringList SharedMnemonics(QWidget* window)
{
    QStringList seen;
    QStringList shared;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window))
            continue;
        // For "&Next >" this gives Alt+N, for a text without an ampersand such as "Cancel" an
        // empty sequence, which cannot clash.
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (key.isEmpty())
            continue;
        const QString letter = key.toString().toLower();
        (seen.contains(letter) ? shared : seen) << letter;
    }
    return shared;
}

QString Message(TForm2* form, const char* name)
{
    return Part<QLabel>(form, name)->text();
}

} // namespace

// Each test gets a wizard and a home folder of its own from init(), so neither the page reached
// nor a folder chosen carries over to the next one. The translations, installed once in
// initTestCase(), stay for the whole run.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first init(), so the translations are in place when the first window is
    // built. If this comparison fails, QTest runs none of the tests.
    void initTestCase() { QCOMPARE(platform::InstallTranslations(), S(Expected().language)); }

    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        form_ = std::make_unique<TForm2>();
        form_->SetSetupProgramFile((home_->Root() / "dist" / "setup").string());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup()
    {
        // The wizard goes before the home it was built on. QTest calls cleanup() after a failed
        // test too.
        form_.reset();
        home_.reset();
    }

    void launcherSpeaksTheLanguage()
    {
        TForm1 launcher(QString::fromStdString((home_->Root() / "no picture.gif").string()));
        // Stopped before the window shows, so that the timer cannot fire while the texts are being
        // read.
        Part<QTimer>(&launcher, "Timer1")->stop();
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QCOMPARE(Part<QLabel>(&launcher, "Label1")->text(), S(Expected().launcherTitle));
        QCOMPARE(Part<QLabel>(&launcher, "Label3")->text(), S(Expected().rights));
        QCOMPARE(launcher.accessibleName(), S(Expected().title));
        QCOMPARE(Outgrown(&launcher), QStringList());
    }

    void everyPageSpeaksTheLanguageAndFits()
    {
        TForm2* form = form_.get();
        const Texts& texts = Expected();
        QCOMPARE(form->windowTitle(), S(texts.title));
        QCOMPARE(Part<QPushButton>(form, "btnNext")->text(), S(texts.next));
        QCOMPARE(Part<QPushButton>(form, "btnBack")->text(), S(texts.back));
        QCOMPARE(Part<QPushButton>(form, "btnCancel")->text(), S(texts.cancel));
        QCOMPARE(Part<QPushButton>(form, "Button1")->text(), S(texts.browse));
        QCOMPARE(Part<QGroupBox>(form, "GroupBox1")->title(), S(texts.group));

        // In the order in which Next reaches them, because the loop below moves from one entry to
        // the next with a single click.
        const struct {
            const char* page;
            const char* first;
        } pages[] = {{"Welcome", texts.welcome1}, {"Directory", texts.directory1}, {"Ready", texts.ready1}};
        for (const auto& page : pages) {
            QVERIFY2(Message(form, "lblMessage1") == S(page.first), page.page);
            const QStringList outgrown = Outgrown(form);
            QVERIFY2(outgrown.isEmpty(), qPrintable(QLatin1String(page.page) + u": " + outgrown.join(u"; ")));
            const QStringList shared = SharedMnemonics(form);
            QVERIFY2(shared.isEmpty(), qPrintable(QLatin1String(page.page) + u": " + shared.join(u", ")));
            // Next on the last page would start the installation.
            if (QLatin1String(page.page) != QLatin1String("Ready"))
                Part<QPushButton>(form, "btnNext")->click();
        }
    }

    // Next twice reaches the Ready page. Each Back must then set the texts of the page before it
    // in the desktop's language, just as the way forward does.
    void backWalksThePagesInTheLanguage()
    {
        TForm2* form = form_.get();
        auto* next = Part<QPushButton>(form, "btnNext");
        auto* back = Part<QPushButton>(form, "btnBack");
        next->click();
        next->click();
        QCOMPARE(Message(form, "lblMessage1"), S(Expected().ready1));
        back->click();
        QCOMPARE(Message(form, "lblMessage1"), S(Expected().directory1));
        back->click();
        QCOMPARE(Message(form, "lblMessage1"), S(Expected().welcome1));
    }

    // Qt's own texts come from Qt's translations where they are installed.
    void folderPickerSpeaksTheLanguage()
    {
        Part<QPushButton>(form_.get(), "btnNext")->click();
        QString title;
        QString choose;
        // Set up before the click on Browse, because that click returns only when the modal picker
        // has closed. The handler just copies the texts and closes the picker; the comparisons
        // follow when it is gone.
        const auto wait = testsupport::WhenModalOpens<QFileDialog>([&](QFileDialog* picker) {
            title = picker->windowTitle();
            // buttonBox is the name that Qt's own file dialog gives its row of buttons. If it is
            // not found, choose stays empty and the comparison at the end fails.
            if (auto* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                if (QPushButton* accept = buttons->button(QDialogButtonBox::Open))
                    choose = accept->text();
            picker->reject();
        });
        Part<QPushButton>(form_.get(), "Button1")->click();
        QVERIFY(wait->answered);
        QCOMPARE(title, S(Expected().group));
        const QString qtTranslation = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
                                      + S(Expected().language) + QStringLiteral(".qm");
        // English has an empty name and needs no file, so its first character, the closing zero,
        // keeps it from being skipped. The window title above is the program's own text and is
        // checked in any case.
        if (*Expected().language && !QFile::exists(qtTranslation))
            QSKIP("Qt's own translation is not installed");
        QCOMPARE(choose, S(Expected().pickerChoose));
    }

    void failedInstallationSaysSoInTheLanguage()
    {
        // Calls the installation without the wizard. Nothing is put into dist here, so there is no
        // file to copy and Install() has to throw. If it does not, what stays empty and the check
        // of its beginning fails.
        const std::string folder = (home_->Root() / "target").string();
        QString what;
        try {
            setup::Install(folder, (home_->Root() / "dist" / "setup").string());
        } catch (const setup::InstallationError& error) {
            what = QString::fromUtf8(error.what());
        }
        QVERIFY2(what.startsWith(S(Expected().copyFailure)), qPrintable(what));
        QVERIFY2(what.contains(QString::fromStdString(folder)), qPrintable(what));
    }

    // The program itself, without a display, says so on standard error.
    void withoutDisplaySaysSoInTheLanguage()
    {
        QProcess setupProgram;
        // A copy of the test's environment, so that the program inherits the language settings and
        // differs only in the entries changed below.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Replaces a platform that the test itself may run under, such as offscreen, with one that
        // needs a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        setupProgram.setProcessEnvironment(environment);
        setupProgram.start(QStringLiteral(DUSTREL_BIN_DIR "/setup"), {});
        QVERIFY(setupProgram.waitForFinished(60000));
        QCOMPARE(setupProgram.exitCode(), 2);
        // The whole output is compared, closing line feed included, so one further line on
        // standard error fails the test.
        QCOMPARE(QString::fromUtf8(setupProgram.readAllStandardError()), S(Expected().noDisplay));
    }

private:
    // Declared before form_, as members are destroyed in reverse order: the wizard still goes
    // first if cleanup() did not run.
    std::unique_ptr<testsupport::TestHome> home_;
    std::unique_ptr<TForm2> form_;
};

QTEST_MAIN(LanguageTest)
#include "tst_Language.moc"
