// The uninstall question in the desktop's language: run once each under an
// English, a German and a French desktop (DUSTREL_TEST_LANGUAGE names which).
// The buttons keep their names whatever their texts say.

#include "main_program/removal/Uninstall.h"

#include "platform/language/Translations.h"

#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// What the box must show in one language. The ampersand in yes and no marks the letter that
// answers with Alt.
struct Question {
    const char* language;
    const char* title;
    const char* text;
    const char* yes;
    const char* no;
};

const Question kQuestions[] = {
    {"", "Remove Dustrel", "Continuing will remove Dustrel from your computer.  Do you want to do this?", "&Yes",
     "&No"},
    {"de", "Dustrel entfernen", "Dustrel wird von Ihrem Computer entfernt.  Möchten Sie fortfahren?", "&Ja", "&Nein"},
    {"fr", "Supprimer Dustrel", "Dustrel va être supprimé de votre ordinateur.  Voulez-vous continuer\u00a0?", "&Oui",
     "&Non"},
};

// An unset variable reads as empty and matches the first row. A language without a row gets that
// English row too.
const Question& Expected()
{
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    for (const Question& question : kQuestions)
        if (language == question.language)
            return question;
    return kQuestions[0];
}

} // namespace

class UninstallLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the translations are in place before a box is built. The
    // result must be the language the desktop was set to.
    void initTestCase() { QCOMPARE(platform::InstallTranslations(), QString::fromUtf8(Expected().language)); }

    void questionSpeaksTheLanguage()
    {
        testsupport::TestHome home;
        QString title;
        QString text;
        QString yes;
        QString no;
        bool yesIsDefault = false;
        // The texts are copied while the box is open. The buttons are looked up by object name,
        // because their texts change with the language.
        const auto wait = testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            auto* yesButton = box->findChild<QPushButton*>(QStringLiteral("Yes"));
            auto* noButton = box->findChild<QPushButton*>(QStringLiteral("No"));
            if (yesButton && noButton) {
                yes = yesButton->text();
                no = noButton->text();
                yesIsDefault = box->defaultButton() == yesButton;
                noButton->click();
            } else {
                // Closes the box even when a button is not found; otherwise AskToUninstall would
                // wait for ever instead of letting the comparisons fail.
                box->reject();
            }
        });
        QVERIFY(!dustrel::AskToUninstall());
        // Tells a box that was declined from one that did not open.
        QVERIFY(wait->answered);
        QCOMPARE(title, QString::fromUtf8(Expected().title));
        QCOMPARE(text, QString::fromUtf8(Expected().text));
        QCOMPARE(yes, QString::fromUtf8(Expected().yes));
        QCOMPARE(no, QString::fromUtf8(Expected().no));
        QVERIFY(yesIsDefault);
        // Alt and the letter must lead to one answer, as J and N do in German.
        QVERIFY(QKeySequence::mnemonic(yes) != QKeySequence::mnemonic(no));
    }
};

QTEST_MAIN(UninstallLanguageTest)
#include "tst_UninstallLanguage.moc"
