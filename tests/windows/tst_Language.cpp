// The main program in the desktop's language: the test runs once each under
// an English, a German and a French desktop (DUSTREL_TEST_LANGUAGE names
// which). It renders every window and dialog (the main window with rows in
// both modes, the empty-list hint, the status panels, the rule editor, the
// progress dialog, the about box, the question box, the ready-made rules),
// checks a few texts of each, finds no text wider than its control and no
// mnemonic that two items of one menu or dialog share, and checks that a
// rule written in the language's editor is stored, and read back in
// English, in the stored forms.

#include "tst_MainWindowSupport.h"

#include "main_program/engine/ReadyRules.h"
#include "main_program/windows/AboutFigures.h"
#include "main_program/windows/CommandLine.h"
#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/KeptFiles.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/ReadyRulesDialog.h"
#include "main_program/windows/ResultTotals.h"
#include "main_program/windows/RuleLocation.h"
#include "main_program/windows/Wizard.h"
#include "main_program/windows/about95.h"

#include "platform/files/UserFormat.h"
#include "platform/language/Translations.h"

#include "tests/support/FormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QTreeWidget>

using namespace mainwindowtest;
using testsupport::Part;

namespace {

// A few texts of each window, as each language shows them.
struct Texts {
    const char* language; // as the loader names it; "" for English
    const char* caption;
    QStringList menuBar;
    const char* undoDelete;
    const char* useRecycleBin;
    const char* ready;
    const char* selected; // 2 of 3 rows
    const char* totals;   // the 3 rows, 6,000 bytes
    const char* nameColumn;
    const char* fileAgeColumn;
    const char* locationLabel;
    const char* greaterThan;
    const char* greaterOrEqual;
    const char* kbytes;
    const char* days;
    const char* cancel;
    const char* stop;
    const char* found;
    const char* aboutTitle;
    const char* confirmTitle;
    const char* yes;
    const char* no;
    const char* readyTitle;
    // The text ends at the opening bracket because the reason for the failure follows it, worded
    // by code outside this table; totalsSpeakTheLanguage therefore compares only the start and
    // then looks for the closing bracket.
    const char* movedToTrash; // 12 files (740 kB) moved, 2 failed (ENOSPC)
    const char* noManagerStart;
    const char* oldTmpFiles;     // a ready-made rule's title
    const char* missingLocation; // the rule list's warning, without its title
    const char* memoryFigure;    // 65,536 KB
};

// The values are matched to the fields by position alone. A field added to Texts needs its value
// at the same place in all three tables, or the later texts slide onto the wrong fields, which the
// compiler accepts where both are plain strings.
const Texts kEnglish{"",
                     "Disk Sweeper",
                     {QStringLiteral("&File"), QStringLiteral("&Options"), QStringLiteral("&Help")},
                     "&Undo Delete",
                     "&Use Recycle Bin",
                     "Ready",
                     "Selected: 2 of 3",
                     "3 files, 6.0 kB",
                     "Name",
                     "File Age",
                     "Location:",
                     "Greater than",
                     "Greater than or equal to",
                     "KBytes",
                     "Days",
                     "&Cancel",
                     "&Stop",
                     "Found:",
                     "About Dustrel",
                     "Confirm",
                     "&Yes",
                     "&No",
                     "Ready-Made Rules",
                     "Moved 12 files (740 kB) to the trash; 2 could not be deleted (",
                     "Sweep Every Day needs",
                     "Old files in /tmp",
                     "This location does not exist: the sweep passes over it",
                     "65,536 KB"};
// The file size is expected with a decimal comma, "6,0 kB", but the memory figure keeps its comma
// as a grouping mark, "65,536 KB": the first follows the desktop's number format, the second does
// not.
const Texts kGerman{"de",
                    "Datenträgerbereinigung",
                    {QStringLiteral("&Datei"), QStringLiteral("&Optionen"), QStringLiteral("&Hilfe")},
                    "Löschen &rückgängig machen",
                    "&Papierkorb verwenden",
                    "Bereit",
                    "Ausgewählt: 2 von 3",
                    "3 Dateien, 6,0 kB",
                    "Name",
                    "Dateialter",
                    "Ort:",
                    "Größer als",
                    "Größer oder gleich",
                    "KByte",
                    "Tage",
                    "&Abbrechen",
                    "&Stopp",
                    "Gefunden:",
                    "Über Dustrel",
                    "Bestätigen",
                    "&Ja",
                    "&Nein",
                    "Vorgefertigte Regeln",
                    "12 Dateien (740 kB) in den Papierkorb verschoben; 2 konnten nicht gelöscht werden (",
                    "„Täglich bereinigen“ braucht",
                    "Alte Dateien in /tmp",
                    "Diesen Ort gibt es nicht: Die Bereinigung übergeht ihn",
                    "65,536 KB"};
const Texts kFrench{"fr",
                    "Nettoyage de disque",
                    {QStringLiteral("&Fichier"), QStringLiteral("&Options"), QStringLiteral("&Aide")},
                    "&Annuler la suppression",
                    "&Utiliser la corbeille",
                    "Prêt",
                    "Sélectionnés\u00a0: 2 sur 3",
                    "3 fichiers, 6,0 ko",
                    "Nom",
                    "Âge",
                    "Emplacement\u00a0:",
                    "Supérieur à",
                    "Supérieur ou égal à",
                    "Ko",
                    "jours",
                    "&Annuler",
                    "&Arrêter",
                    "Trouvé\u00a0:",
                    "À propos de Dustrel",
                    "Confirmer",
                    "&Oui",
                    "&Non",
                    "Règles prêtes à l'emploi",
                    "12 fichiers (740 ko) mis à la corbeille\u00a0; 2 n'ont pas pu être supprimés (",
                    "«\u00a0Nettoyer chaque jour\u00a0» nécessite",
                    "Anciens fichiers dans /tmp",
                    "Cet emplacement n'existe pas\u00a0: le nettoyage l'ignore",
                    "65,536 Ko"};

// An unset variable or a value other than "de" and "fr" selects English. initTestCase then
// compares the language actually loaded with the one chosen here, so a run whose desktop and
// variable disagree stops before the tests.
const Texts& Expected()
{
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    if (language == "de")
        return kGerman;
    if (language == "fr")
        return kFrench;
    return kEnglish;
}

// The tables hold UTF-8, in which a letter such as "ü" takes two bytes. Reading them as Latin-1
// would turn it into two characters and break the comparisons with the window texts.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A caption as it is drawn: "&&" is one "&", a single "&" marks the
// mnemonic and takes no room.
QString Drawn(const QString& caption)
{
    QString drawn;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the "&" and then adding what follows serves both cases: "&File" gives "File",
        // and "A && B" gives "A & B" because the second "&" is added as an ordinary character. An
        // "&" at the very end has nothing after it and stays, which also keeps the index inside
        // the string.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        drawn += caption[i];
    }
    return drawn;
}

// The three strings go in with one call, so a percent sign and digit inside one of them is not
// filled by another of the three. The two numbers then take the places %4 and %5.
QString Describe(const QWidget* control, const QString& text, int needed, int room)
{
    return QStringLiteral("%1 %2: \"%3\" needs %4, has %5")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(), text)
        .arg(needed)
        .arg(room);
}

// Every text of the shown controls of `window` that is wider (or, for a
// wrapped label, taller) than its control, described.
QStringList Outgrown(QWidget* window)
{
    QStringList found;
    // A text that fills its room exactly still passes; only one that needs more is recorded.
    // Findings are collected rather than failed at once, so one run reports all of a window's
    // narrow places together.
    const auto check = [&found](const QWidget* control, const QString& text, int needed, int room) {
        if (needed > room)
            found << Describe(control, text, needed, room);
    };
    // The search goes through all levels of children but leaves out `window` itself. Only the five
    // kinds tested below are measured; a control of another kind passes through without a finding,
    // so a new kind of control with text needs a branch of its own.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if `window` did, so a control hidden on
        // purpose, or lying in a hidden parent, is not measured with a size it may never have been
        // given.
        if (!control->isVisibleTo(window))
            continue;
        const QFontMetrics metrics(control->font());
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // initFrom copies the general state, such as size, font and direction, but not the
            // caption, so the text is set by hand. The style then says how much room its frame and
            // margins leave, which is less than the button's full width.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QString shown = Drawn(button->text());
            check(button, shown, metrics.horizontalAdvance(shown), room.width());
            check(button, shown, metrics.height(), room.height());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // The contents rectangle leaves out the tick square and its gap, so the width is
            // measured against what is left for the caption. The height is compared with the whole
            // control instead.
            const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            const QString shown = Drawn(box->text());
            check(box, shown, metrics.horizontalAdvance(shown), room.width());
            check(box, shown, metrics.height(), box->height());
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            // Every item, as the closed box shows it in its edit field.
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            // One pixel is added to the width, so an item must be narrower than the field: 99
            // pixels pass in a field of 100, while 100 pixels count as 101 and are reported. All
            // items are measured because the user can choose one that is not current now.
            for (int i = 0; i < list->count(); ++i)
                check(list, list->itemText(i), metrics.horizontalAdvance(list->itemText(i)) + 1, field.width());
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty())
                continue;
            const QRect room = label->contentsRect();
            // A label treats "&" as a mnemonic mark only when it has a buddy to lead to. Without
            // one it draws the character, so the mark must then stay in the measured text.
            const QString shown = label->buddy() ? Drawn(label->text()) : label->text();
            if (label->wordWrap()) {
                // The text is wrapped into the label's present width. Its width can still exceed
                // the room when a single word is longer than the line, and its height grows with
                // the number of lines, so a translation that needs three lines in room for two is
                // caught by the height.
                const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | int(label->alignment()), shown);
                check(label, shown, needed.width(), room.width());
                check(label, shown, needed.height(), room.height());
            } else {
                check(label, shown, metrics.horizontalAdvance(shown), room.width());
                check(label, shown, metrics.height(), room.height());
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(control)) {
            // The style's margin lies on both sides of a caption, so it is counted twice.
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const QFontMetrics headerMetrics(header->font());
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString caption = header->model()->headerData(section, header->orientation()).toString();
                int needed = headerMetrics.horizontalAdvance(caption) + margin;
                // The sorted column also has to hold the arrow and another pair of margins. With a
                // caption of 60, a margin total of 8 and an arrow of 12 it needs 60 + 8 + 12 + 8 =
                // 88 pixels, where an unsorted column needs 68.
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                    needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
                check(header, caption, needed, header->sectionSize(section));
            }
        }
    }
    return found;
}

// The mnemonic letters that more than one of `captions` has.
QStringList SharedMnemonics(const QStringList& captions)
{
    QStringList seen;
    QStringList shared;
    for (const QString& caption : captions) {
        // The key is empty for a caption without a mnemonic, and such captions cannot clash. For
        // "&Annuler" and "&Arrêter" it is Alt+A both times, so the first goes to `seen` and the
        // second to `shared`. A third would be listed again.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            continue;
        const QString letter = key.toString().toLower();
        (seen.contains(letter) ? shared : seen) << letter;
    }
    return shared;
}

// The captions of a dialog's buttons and of its labels that lead to a control.
QStringList MnemonicCaptions(QWidget* dialog)
{
    // Hidden controls are included here, unlike in Outgrown, so letters must differ even between
    // controls that are not shown at the same moment. Labels without a buddy are left out because
    // an "&" in them leads nowhere.
    QStringList captions;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        captions << button->text();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy())
            captions << label->text();
    return captions;
}

// The window should be laid out before this is called, since the sizes are taken as they are. A
// failed check returns only from this function: the test is marked as failed, but its caller goes
// on to its next line. When a text is too wide, the mnemonics are not looked at.
void VerifyFits(QWidget* window, const char* what)
{
    const QStringList outgrown = Outgrown(window);
    QVERIFY2(outgrown.isEmpty(), qPrintable(QLatin1String(what) + u": " + outgrown.join(u"; ")));
    const QStringList shared = SharedMnemonics(MnemonicCaptions(window));
    QVERIFY2(shared.isEmpty(), qPrintable(QLatin1String(what) + u" shares mnemonics: " + shared.join(u", ")));
}

// Runs `act` on the rule editor the main window opens for Add.
void AddRuleThroughEditor(Program& program, std::function<void(dustrel::TForm2*)> act)
{
    // Setup2 is triggered only when the form is not in setup mode yet, so the helper works from
    // either mode and leaves the form in setup mode.
    if (!program.Form().SetupMode())
        program.Find<QAction>("Setup2")->trigger();
    // The wait is set up before the click because the click is what opens the editor; `act` has to
    // be in place by then to work on the dialog and close it. So `act` must end by pressing one of
    // the editor's closing buttons.
    const auto wait = testsupport::WhenModalOpens<dustrel::TForm2>(std::move(act));
    Click(program.Find<QAbstractButton>("EBAdd"));
    // Without this check a test would pass when no editor opened, because none of the comparisons
    // inside `act` would have run.
    QVERIFY(wait->answered);
}

void Pick(QComboBox* list, const QString& item)
{
    const int index = list->findText(item);
    // findText gives -1 for an item that is not there. Setting that index would clear the choice
    // without complaint, so a wrong or missing translation is stopped here and named.
    QVERIFY2(index >= 0, qPrintable(item));
    list->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user. It is
    // sent by hand so that code listening for the user's choice runs as it would after a click.
    emit list->activated(index);
}

} // namespace

// The test framework runs initTestCase once, then init and cleanup around each test slot. The
// language therefore stays the same for the whole process, while the home folder is new for each
// test. A test that takes the translations out has to put them back for those that follow.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dustrel::SetUpApplication();
        // If the loaded language is not the expected one, the framework runs none of the test
        // slots, so a wrongly set up desktop gives one clear failure instead of one in each
        // window.
        QCOMPARE(platform::InstallTranslations(), S(Expected().language));
    }
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    // cleanup runs after a failed test too, so the folder of one test does not outlive it.
    void cleanup() { home_.reset(); }

    void mainWindowWithRowsSpeaksTheLanguageAndFits();
    void menusShareNoMnemonic();
    void emptyListHintFits();
    void ruleEditorSpeaksTheLanguageAndFits();
    void ruleWrittenInTheLanguageReadsBackInEnglish();
    void progressDialogFits();
    void aboutBoxFits();
    void questionBoxFits();
    void readyMadeRulesFit();
    void dailySweepBoxFits();
    void keptFilesDialogFits();
    void totalsSpeakTheLanguage();
    void warningsAndUnitsSpeakTheLanguage();
    void textsNameMenuItemsAsTheMenusDo();

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

void LanguageTest::mainWindowWithRowsSpeaksTheLanguageAndFits()
{
    const Texts& texts = Expected();
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    // The program's name and the dash are the same in all languages; only the part after them
    // comes from the table.
    QCOMPARE(form.windowTitle(), QStringLiteral("Dustrel - ") + S(texts.caption));
    QStringList menus;
    for (const QAction* menu : form.MainMenu1->actions())
        menus << menu->text();
    QCOMPARE(menus, texts.menuBar);
    QCOMPARE(form.UndoDelete1->text(), S(texts.undoDelete));
    QCOMPARE(form.UseRecycleBin1->text(), S(texts.useRecycleBin));
    QCOMPARE(program.Panel(1), S(texts.ready));
    // Every hint keeps its two halves.
    for (const QAbstractButton* button : program.Find<QWidget>("Panel1")->findChildren<QAbstractButton*>())
        QVERIFY2(button->property(platform::kHintProperty).toString().count(u'|') == 1,
                 qPrintable(button->objectName()));

    AppendResults(form.ListView, {ResultRow(QStringLiteral("a.tmp"), 1000), ResultRow(QStringLiteral("b.tmp"), 2000),
                                  ResultRow(QStringLiteral("c.tmp"), 3000)});
    // The comparison is retried for a while, so the panel may be brought up to date after the rows
    // are added. The sizes 1000, 2000 and 3000 add up to the 6,000 bytes of the expected text.
    QTRY_COMPARE(program.Panel(2), S(texts.totals));
    // The two corners cover rows 0 and 1 of the first column, and the Rows flag widens this to
    // whole rows. That makes the "2 of 3" the panel must show.
    form.ListView->selectionModel()->select(QItemSelection(form.ListView->model()->index(0, 0),
                                                           form.ListView->model()->index(1, 0)),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTRY_COMPARE(program.Panel(1), S(texts.selected));
    QCOMPARE(form.ListView->model()->headerData(0, Qt::Horizontal).toString(), S(texts.nameColumn));
    for (const platform::ViewStyle style : {platform::ViewStyle::Details, platform::ViewStyle::List,
                                            platform::ViewStyle::SmallIcons, platform::ViewStyle::LargeIcons}) {
        // Each style is measured by itself, because a control hidden in one style is skipped there
        // and would otherwise never be checked.
        form.ListView->SetViewStyle(style);
        VerifyFits(&form, "main window");
    }
    // The details view is restored before the status panels are read and setup mode is entered, so
    // the rest of the test does not depend on which style the loop ended with.
    form.ListView->SetViewStyle(platform::ViewStyle::Details);
    for (int panel = 0; panel < form.StatusBar1->PanelCount(); ++panel)
        QVERIFY2(!form.StatusBar1->PanelTextCut(panel), qPrintable(form.StatusBar1->PanelText(panel)));

    program.Find<QAction>("Setup2")->trigger();
    QVERIFY(form.SetupMode());
    // Column 2 is the age column of the rule list; ruleWrittenInTheLanguageReadsBackInEnglish
    // reads the same column for "> 30 Days".
    QCOMPARE(form.LVSetup->model()->headerData(2, Qt::Horizontal).toString(), S(texts.fileAgeColumn));
    VerifyFits(&form, "main window in setup mode");
}

void LanguageTest::menusShareNoMnemonic()
{
    Program program;
    program.StartShown();
    QStringList bar;
    for (QAction* menuAction : program.Form().MainMenu1->actions()) {
        bar << menuAction->text();
        QStringList items;
        // Hidden items too: setup mode shows them.
        for (const QAction* item : menuAction->menu()->actions())
            if (!item->isSeparator())
                items << item->text();
        // Letters are compared within one menu at a time, since only one menu is open to take
        // them. The same letter may serve in two menus; the titles on the bar are compared with
        // each other after the loop.
        const QStringList shared = SharedMnemonics(items);
        QVERIFY2(shared.isEmpty(), qPrintable(menuAction->text() + u": " + shared.join(u", ")));
        // Every item can be reached by a letter of its own.
        for (const QString& item : items)
            QVERIFY2(!QKeySequence::mnemonic(item).isEmpty(), qPrintable(item));
    }
    QCOMPARE(SharedMnemonics(bar), QStringList());
}

void LanguageTest::emptyListHintFits()
{
    Program program;
    program.StartShown();
    // One hint in each view's viewport; the details view shows.
    auto* hint =
        program.Form().ListView->detailsView()->viewport()->findChild<QLabel*>(QStringLiteral("EmptyListHint"));
    // The hint is found by its object name, so a renamed or missing label ends the test here
    // instead of being used as a null pointer below.
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    // It names the menu items by what the menus show.
    TForm1& form = program.Form();
    for (const auto& [menu, item] :
         {std::pair{form.Setup1, form.Setup2}, std::pair{form.Setup1, form.AddReadyMadeRules1},
          std::pair{form.Help1, form.Contents1}}) {
        // The menu's and item's marks are removed first, as the hint is prose and shows "Menu >
        // Item" without any "&". Building the path from the live menus means a translation changed
        // in one place only is noticed.
        const QString path = Drawn(menu->title()) + QStringLiteral(" > ") + Drawn(item->text());
        QVERIFY2(hint->text().contains(path), qPrintable(path));
    }
    VerifyFits(&form, "empty list");
}

void LanguageTest::ruleEditorSpeaksTheLanguageAndFits()
{
    const Texts& texts = Expected();
    Program program;
    program.StartShown();
    AddRuleThroughEditor(program, [&texts](dustrel::TForm2* editor) {
        QCOMPARE(editor->Label1->text(), S(texts.locationLabel));
        QCOMPARE(editor->Button3->text(), S(texts.cancel));
        // The comparison sign is checked at index 1, so the order of the items counts as well as
        // their wording.
        QCOMPARE(editor->CBAge->itemText(1), S(texts.greaterThan));
        QCOMPARE(editor->CBByte->itemText(1), S(texts.kbytes));
        // With every part that can show.
        Pick(editor->CBAge, S(texts.greaterThan));
        Pick(editor->CBSize, S(texts.greaterOrEqual));
        // The label is read after an age condition has been picked, so it is checked in the state
        // in which the user sees it.
        QCOMPARE(editor->Label5->text(), S(texts.days));
        VerifyFits(editor, "rule editor");
        // Cancel ends the dialog without adding the rule, and it must come last because nothing
        // else closes the editor.
        Click(editor->Button3);
    });
}

void LanguageTest::ruleWrittenInTheLanguageReadsBackInEnglish()
{
    const Texts& texts = Expected();
    const fs::path folder = home_->Root() / "swept";
    // The folder is created first so that the rule points at a place that exists.
    fs::create_directories(folder);
    {
        Program program;
        program.StartShown();
        AddRuleThroughEditor(program, [&](dustrel::TForm2* editor) {
            editor->EditLoc->setText(QString::fromStdString(folder.string()));
            editor->EditFile->setText(QStringLiteral("*.tmp"));
            Pick(editor->CBAge, S(texts.greaterThan));
            editor->EditAge->setValue(30);
            Pick(editor->CBSize, S(texts.greaterOrEqual));
            editor->EditSize->setValue(2048);
            Pick(editor->CBByte, S(texts.kbytes));
            Click(editor->Button1);
        });
        // The rule list shows the stored forms in every language.
        QCOMPARE(program.Form().LVSetup->model()->Text(0, 2), QStringLiteral("> 30 Days"));
        // Only the end is compared, because the amount before it is grouped by the user's format
        // and may read "2,048" or otherwise.
        QVERIFY(program.Form().LVSetup->model()->Text(0, 3).endsWith(QStringLiteral(" KBytes")));
        QCOMPARE(program.Form().LVSetup->model()->Text(0, 4), QStringLiteral("Yes"));
        // The first program is closed, and destroyed at the end of this block, before the settings
        // are read and a second one starts. What is compared below therefore comes from the store
        // and not from a window still open.
        program.Form().close();
    }
    // The stored texts are the English ones; only the grouping of the
    // amount follows the user's format, and every format reads them.
    const std::string grouped = platform::FormatGrouped(2048, platform::CurrentUserFormat().groupSeparator);
    const std::vector<dustrel::SweepRule> stored = Stored().Rules;
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(stored[0].AgeText), QStringLiteral("> 30 Days"));
    // The size has no blank between the sign and the amount, while the age has one, as in "> 30
    // Days". Both are stored forms, so the difference must be kept.
    QCOMPARE(stored[0].SizeText, ">=" + grouped + " KBytes");
    QCOMPARE(QString::fromStdString(stored[0].SubDirText), QStringLiteral("Yes"));
    // The language is an empty string in the English run, so its first character is the
    // terminating zero and the test is true. Only there is the comma taken as known, and the text
    // is compared in full.
    if (!*texts.language)
        QCOMPARE(QString::fromStdString(stored[0].SizeText), QStringLiteral(">=2,048 KBytes"));

    // The same settings under English.
    QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    // Removing a translator does not delete it: it stays a child of the application, so the
    // pointers in the list remain good for installing it again. This comes before the second
    // Program is built, so that its texts are made in English.
    for (QTranslator* translator : translators)
        QCoreApplication::removeTranslator(translator);
    struct InstallAgain {
        QList<QTranslator*>& translators;
        // A failed comparison leaves the test at once, so the translators are put back by a
        // destructor, which runs on each way out. Without it the later tests would run in English.
        // The object is declared before the second Program and so is destroyed after it.
        ~InstallAgain()
        {
            for (QTranslator* translator : translators)
                QCoreApplication::installTranslator(translator);
        }
    } installAgain{translators};
    Program program;
    program.StartShown();
    platform::ItemListView* rules = program.Form().LVSetup;
    QCOMPARE(rules->model()->RowCount(), 1);
    QCOMPARE(rules->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("File Age"));
    QCOMPARE(rules->model()->Text(0, 2), QStringLiteral("> 30 Days"));
    QCOMPARE(rules->model()->Text(0, 3), QString::fromStdString(">=" + grouped + " KBytes"));
    QCOMPARE(rules->model()->Text(0, 4), QStringLiteral("Yes"));
    program.Find<QAction>("Setup2")->trigger();
    rules->selectionModel()->select(rules->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting a row does not make it the current one, and a key press goes by the current row.
    // NoUpdate moves the current index without changing the selection made just before.
    rules->selectionModel()->setCurrentIndex(rules->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    // This reads the stored texts back through the editor: ">=", the grouped amount and "KBytes"
    // must come apart again into the list item, the plain number 2048 and the unit, whichever
    // language wrote them.
    const auto wait = testsupport::WhenModalOpens<dustrel::TForm2>([](dustrel::TForm2* editor) {
        QCOMPARE(editor->CBAge->currentText(), QStringLiteral("Greater than"));
        QCOMPARE(editor->EditAge->value(), 30);
        QCOMPARE(editor->CBSize->currentText(), QStringLiteral("Greater than or equal to"));
        QCOMPARE(editor->EditSize->value(), 2048);
        QCOMPARE(editor->CBByte->currentText(), QStringLiteral("KBytes"));
        QCOMPARE(editor->Label5->text(), QStringLiteral("Days"));
        Click(editor->Button3);
    });
    QTest::keyClick(rules->detailsView(), Qt::Key_Return);
    QVERIFY(wait->answered);
}

void LanguageTest::progressDialogFits()
{
    const Texts& texts = Expected();
    dustrel::TForm3 dialog;
    dialog.show();
    // Sizes are only settled once the window is on the screen, so the test waits for that before
    // measuring.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(Part<QLabel>(&dialog, "Label2")->text(), S(texts.found));
    QCOMPARE(Part<QPushButton>(&dialog, "Button1")->text(), S(texts.stop));
    VerifyFits(&dialog, "progress dialog");
}

void LanguageTest::aboutBoxFits()
{
    // The figures are passed in, so the result does not depend on the machine running the test.
    // The amount is a long one, 16 × 1024 × 1024 = 16,777,216 KB, to try the width of its label.
    dustrel::TfrmAbout about(nullptr, [] { return dustrel::MachineFigures{"16,777,216 KB", 100}; });
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), S(Expected().aboutTitle));
    VerifyFits(&about, "about box");
}

void LanguageTest::questionBoxFits()
{
    const Texts& texts = Expected();
    QString title;
    QStringList buttons;
    QStringList problems;
    // The box exists only while it is open, so its texts are copied out and its controls measured
    // here; the comparisons follow once it is closed. A failure in them then cannot leave the box
    // standing.
    const auto wait = testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        problems = Outgrown(box) + SharedMnemonics(MnemonicCaptions(box));
        // Pressing No is what makes AskConfirmation return false, as checked below. The call does
        // not come back until a button has been pressed.
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!dustrel::AskConfirmation(QStringLiteral("?"), nullptr, dustrel::ConfirmDetailText({12, 740000}, true)));
    QVERIFY(wait->answered);
    QCOMPARE(title, S(texts.confirmTitle));
    QVERIFY2(buttons.contains(S(texts.yes)) && buttons.contains(S(texts.no)), qPrintable(buttons.join(u", ")));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; ")));
}

void LanguageTest::readyMadeRulesFit()
{
    Program program;
    program.StartShown();
    platform::ItemListView* list = program.Form().LVSetup;
    dustrel::ItemListRuleRows rows(*list);
    // Folders of the test's own, so that the counts end soon.
    dustrel::ReadyRuleFolders folders = dustrel::ReadyRuleFolders::OfUser();
    folders.tmp = (home_->Root() / "tmp").string();
    folders.varTmp = (home_->Root() / "var-tmp").string();
    for (const std::string& folder : {folders.tmp, folders.varTmp})
        fs::create_directories(folder);
    dustrel::ReadyRulesDialog dialog(rows, folders, &program.Form());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), S(Expected().readyTitle));
    // Counting works through folders and may take longer than the five seconds a retried check
    // allows by default, hence the limit of 30 seconds. Measuring waits for it so that the rows
    // have their final content.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Counting(), 30000);
    VerifyFits(&dialog, "ready-made rules");
    // Each rule's title and why-line in the language; its location as it is.
    const auto* offered = Part<QTreeWidget>(&dialog, "LVReadyRules");
    QStringList titles;
    for (int row = 0; row < offered->topLevelItemCount(); ++row) {
        // The cell holds two lines, the title and the reason, parted by a line break; a
        // translation that adds or loses a break changes the count of 2 below.
        const QStringList lines = offered->topLevelItem(row)->text(dustrel::ReadyRulesDialog::RuleColumn).split(u'\n');
        QCOMPARE(lines.size(), 2);
        titles << lines[0];
        // The built-in texts are the English ones, so "differs from the built-in text" can only be
        // asked in the other languages; in the English run it would fail for each rule.
        if (*Expected().language) {
            // The table entry is found through the offered rule's own index and not through the
            // row number, so the comparison holds even if the list leaves out or reorders rules.
            const dustrel::ReadyRule& ready = dustrel::kReadyRules[dialog.Offered()[row].index];
            QVERIFY2(lines[0] != QString::fromUtf8(ready.title.data(), ready.title.size()), qPrintable(lines[0]));
            QVERIFY2(lines[1] != QString::fromUtf8(ready.why.data(), ready.why.size()), qPrintable(lines[1]));
        }
    }
    QVERIFY2(titles.contains(S(Expected().oldTmpFiles)), qPrintable(titles.join(u", ")));
    dialog.reject();
}

// The rule list's warning, which the terminal says too, and the about
// box's unit.
void LanguageTest::warningsAndUnitsSpeakTheLanguage()
{
    const QString hint = dustrel::RuleLocationHint((home_->Root() / "gone").string());
    // The hint has the form "title|text". Section 1 onwards drops the title and keeps the rest,
    // even if the text held another bar. The folder "gone" is never created, which is what brings
    // the warning up.
    QCOMPARE(hint.section(u'|', 1), S(Expected().missingLocation));
    // The function takes bytes: 65536 × 1024 = 67,108,864 bytes are shown as 65,536 KB, with the
    // unit in the language.
    QCOMPARE(QString::fromStdString(dustrel::FormatMemoryFigure(65536ull * 1024)), S(Expected().memoryFigure));
}

// Where no user service manager runs (as in the tests), ticking the daily
// sweep says so in a box, which names the item as the menu shows it.
void LanguageTest::keptFilesDialogFits()
{
    dustrel::KeptFilesDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    VerifyFits(&dialog, "kept files");
    const QByteArray language = qgetenv("DUSTREL_TEST_LANGUAGE");
    // The title is chosen here and not in Texts, by the same rule as in Expected: whatever is
    // neither "de" nor "fr" counts as English. A further language has to be added in both places.
    QCOMPARE(dialog.windowTitle(), language == "de"   ? S("Behaltene Dateien")
                                   : language == "fr" ? S("Fichiers conservés")
                                                      : S("Kept Files"));
}

void LanguageTest::dailySweepBoxFits()
{
    Program program;
    program.StartShown();
    QString text;
    QStringList problems;
    const auto wait = testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        // The box is measured while it is open, since its controls are gone once it is answered;
        // the findings are judged after trigger has returned.
        problems = Outgrown(box) + SharedMnemonics(MnemonicCaptions(box));
        box->button(QMessageBox::Ok)->click();
    });
    program.Form().SweepEveryDay1->trigger();
    QVERIFY(wait->answered);
    QVERIFY2(text.startsWith(S(Expected().noManagerStart)), qPrintable(text));
    // The item's text is taken from the live menu with its mnemonic mark removed, since the
    // message is prose. It fails if menu and message are translated differently.
    QVERIFY2(text.contains(Drawn(program.Form().SweepEveryDay1->text())), qPrintable(text));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; ")));
}

void LanguageTest::totalsSpeakTheLanguage()
{
    dustrel::DeletionSummary summary;
    summary.intoTrash = true;
    summary.deleted = {12, 740000};
    summary.failed = 2;
    // The error is set so that the summary gives a reason in brackets. Its wording is not
    // compared, only that the text runs from the expected start to a closing bracket.
    summary.failedError = ENOSPC;
    const QString text = dustrel::DeletionSummaryText(summary);
    QVERIFY2(text.startsWith(S(Expected().movedToTrash)), qPrintable(text));
    QVERIFY2(text.endsWith(u')'), qPrintable(text));
}

// Blanks and line breaks as one blank, as a reader takes a wrapped text.
QString OneLine(const QString& text)
{
    QString line;
    for (const QChar c : text) {
        // Only the plain blank and the line break count. A no-break space is kept as it is, so a
        // name containing one is found only if the help has it too.
        const bool blank = c == u' ' || c == u'\n';
        // A blank is added only after a character that is not one, so "Undo\n   Delete" becomes
        // "Undo Delete" and blanks at the start vanish. A run at the end leaves one blank, which
        // does no harm to a search by contains.
        if (!blank || (!line.isEmpty() && !line.endsWith(u' ')))
            line += blank ? QChar(u' ') : c;
    }
    return line;
}

// --help and the notification name the menu items and options by what the
// menus show, wrapped or not.
void LanguageTest::textsNameMenuItemsAsTheMenusDo()
{
    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    const auto path = [](const QMenu* menu, const QAction* item) -> QString {
        return Drawn(menu->title()) + QStringLiteral(" > ") + Drawn(item->text());
    };
    // The help is wrapped, so a path may be split over two lines. Joined into one line, it can be
    // searched for the path as the menus give it.
    const QString help = OneLine(QString::fromStdString(dustrel::HelpText()));
    QStringList named = {path(form.File1, form.UndoDelete1), path(form.File1, form.NeverSweepThis1),
                         path(form.Setup1, form.KeptFiles1), Drawn(form.ConfirmDelete1->text())};
    // The English help says "the Recycle option"; the translations name it.
    if (*Expected().language)
        named << Drawn(form.UseRecycleBin1->text());
    for (const QString& name : named)
        QVERIFY2(help.contains(name), qPrintable(name));
    // The context and the English sentence together are the key of the translation. When no entry
    // matches them, translate returns the English sentence, and the comparison below then fails
    // where the menus are in another language.
    const QString notice =
        QCoreApplication::translate("dustrel::SweepNotice", "File > Undo Delete in Dustrel brings them back.");
    QVERIFY2(notice.startsWith(path(form.File1, form.UndoDelete1)), qPrintable(notice));
}

// The macro supplies main with an application object and runs the slots. The class is declared in
// this source file, so the generated .moc file must be included after it for its slots to be
// found.
QTEST_MAIN(LanguageTest)
#include "tst_Language.moc"
