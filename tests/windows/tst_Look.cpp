// How the main program's windows look on a dark and on a light desktop:
// every label, list row and status panel reads against its background
// (4.5:1), measured on what the windows really paint; the dialogs ask for
// no minimize or maximize button; the message boxes carry the program's icon
// and share one button style.
//
// With DUSTREL_LOOK_SHOTS naming a folder, the pictures are kept there
// (run under xvfb-run with QT_QPA_PLATFORM=xcb for pictures of a real screen).

#include "tst_MainWindowSupport.h"

#include "platform/gui/Contrast.h"

#include "main_program/removal/Uninstall.h"
#include "main_program/windows/ConfirmBox.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/Wizard.h"
#include "main_program/windows/about95.h"

#include "platform/gui/Artwork.h"
#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/GradientCaption.h"

#include "tests/support/Contrast.h"
#include "tests/support/Modal.h"
#include "tests/support/TestTree.h"

#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

using namespace mainwindowtest;
using testsupport::WhenModalOpens;

namespace {

// The rows of `list` (its details view) whose texts do not read, cell by
// cell, leaving out the icon before a caption.
QStringList UnreadableRows(platform::ItemListView* list, const QImage& image)
{
    QStringList failures;
    QTreeView* view = list->detailsView();
    QAbstractItemModel* model = view->model();
    // Cells are clipped to the part of the list that can be seen, in window coordinates, because
    // the image is a picture of the whole window. A row scrolled out of view would otherwise be
    // measured on pixels of some other widget.
    const QRect visible(view->viewport()->mapTo(list->window(), QPoint(0, 0)), view->viewport()->size());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Rule rows write an unset criterion as one or two blanks, so the text is trimmed
            // before the test: such a cell paints nothing that could be measured.
            if (text.trimmed().isEmpty())
                continue;
            QRect cell = view->visualRect(index);
            // Only the left edge moves, past the icon and 6 pixels more, so that the icon's
            // colours are not taken for the text's. With a 16 pixel icon the measured part begins
            // 22 pixels into the cell.
            if (!index.data(Qt::DecorationRole).isNull())
                cell.setLeft(cell.left() + view->iconSize().width() + 6);
            // visualRect() answers in the viewport's coordinates. The cell is moved to the
            // window's before it is clipped, because `visible` is already in those.
            cell.moveTopLeft(view->viewport()->mapTo(list->window(), cell.topLeft()));
            cell = cell.intersected(visible);
            if (cell.isEmpty())
                continue;
            failures << testsupport::CheckArea(
                image, cell, QStringLiteral("%1 row %2 \"%3\"").arg(list->objectName()).arg(row).arg(text));
        }
    }
    return failures;
}

QStringList UnreadablePanels(dustrel::StatusPanels* panels, const QImage& image)
{
    QStringList failures;
    for (int panel = 0; panel < panels->PanelCount(); ++panel) {
        // A panel can be laid out wider than the bar has room for, so only the part inside the bar
        // is measured.
        const QRect rect = panels->PanelRect(panel).intersected(panels->rect());
        // Three pixels are taken off each side below, so a panel needs at least 7 to leave one to
        // measure. A panel 300 wide in a bar 19 high gives an area of 294 x 13.
        if (!panels->PanelText(panel).isEmpty() && rect.width() > 6) {
            // Inside the panel's sunken frame.
            QRect area(rect.left() + 3, 3, rect.width() - 6, panels->height() - 6);
            area.moveTopLeft(panels->mapTo(panels->window(), area.topLeft()));
            failures << testsupport::CheckArea(image, area, QStringLiteral("panel %1").arg(panel));
        }
    }
    return failures;
}

QImage Picture(QWidget* window)
{
    // Pending events are handled first, so that layouts, palette changes and new texts have taken
    // effect in the picture. grab() has the window paint itself into a pixmap, so other windows
    // lying over it do not matter.
    QApplication::processEvents();
    return window->grab().toImage();
}

bool SameIcon(const QIcon& a, const QIcon& b)
{
    // QIcon has no comparison by content, so both are drawn at 32 pixels and the images compared.
    // The null test keeps two missing icons from counting as the same.
    return !a.isNull() && a.pixmap(32).toImage() == b.pixmap(32).toImage();
}

// What a message box looked like when it came.
struct SeenBox {
    QStringList failures;
    QStringList buttons;
    bool programIcon = false;
    // Set as soon as one of the buttons has a picture; the boxes are expected to show text alone.
    bool buttonPictures = false;
};

// Opens a box with `open` and answers it with the button `answer`.
SeenBox LookAtBox(const QString& shotName, QMessageBox::StandardButton answer, const std::function<void()>& open)
{
    SeenBox seen;
    bool came = false;
    // The look is arranged before open() is called, because open() comes back only once the box
    // has been answered. The captured locals are still alive then, as the box runs inside this
    // function.
    WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        came = true;
        testsupport::KeepScreenshot(box, shotName);
        // Measured before any button is clicked, while the box is still on the screen.
        seen.failures = testsupport::UnreadableControls(box, Picture(box));
        seen.programIcon = SameIcon(box->windowIcon(), platform::ProgramIcon(0));
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonPictures = seen.buttonPictures || !button->icon().isNull();
        }
        // The box must be answered whatever it looks like, or open() would not return. If the
        // wanted button is missing the first one is clicked, and a box with no buttons at all is
        // rejected; value(0) gives null for an empty list.
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->buttons().value(0);
        if (button)
            button->click();
        else
            box->reject();
    });
    open();
    // Without a box nothing was measured, and an empty failure list would read as a pass.
    if (!came)
        seen.failures << QStringLiteral("no box came");
    return seen;
}

// What a modal dialog looked like when it came.
struct SeenDialog {
    // Stays false when no dialog opened. Callers check it first, because the other fields then
    // hold only their defaults.
    bool came = false;
    QStringList failures;
    Qt::WindowFlags flags;
    QWidget* owner = nullptr;
    QStringList labels; // the visible ones
};

// Opens a dialog of class Dialog with `open`, looks at it and closes it with
// its button named `closeButton`.
template <class Dialog>
SeenDialog LookAtDialog(const QString& shotName, const char* closeButton, const std::function<void()>& open)
{
    SeenDialog seen;
    WhenModalOpens<Dialog>([&](Dialog* dialog) {
        seen.came = true;
        seen.flags = dialog->windowFlags();
        seen.owner = dialog->parentWidget();
        testsupport::KeepScreenshot(dialog, shotName);
        seen.failures = testsupport::UnreadableControls(dialog, Picture(dialog));
        // The word template is needed because the type of `dialog` depends on the template
        // parameter. isVisibleTo() leaves out labels the dialog itself hides, so a caller can tell
        // from the names which ones were really measured.
        for (const QLabel* label : dialog->template findChildren<QLabel*>())
            if (label->isVisibleTo(dialog))
                seen.labels << label->objectName();
        // The click ends the dialog and so lets open() return. The name has to be the object name
        // of a button inside the dialog.
        dialog->template findChild<QPushButton*>(QLatin1String(closeButton))->click();
    });
    open();
    return seen;
}

// A dialog of the given window type that asks for no minimize or maximize
// button, so that no window manager offers to hide the program with it.
void VerifyFixedDialog(Qt::WindowFlags flags, Qt::WindowType type)
{
    // The type is compared as a whole and not bit by bit: Qt::Tool (0xb) contains the bits of
    // Qt::Dialog (0x3), so a test for the Dialog bits alone would accept a tool window. A failed
    // check returns only from this helper; the calling test runs on but is marked failed.
    QCOMPARE(flags & Qt::WindowType_Mask, type);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

} // namespace

// Most tests here run once per palette. They set the palette before they build the Program, so
// that its windows are created under it, collect every unreadable spot in a list and fail once at
// the end with the whole list.
class TestLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done before the palette is saved, so that whatever the set-up does to it belongs to what
        // cleanup() puts back.
        dustrel::SetUpApplication();
        original_ = QApplication::palette();
    }
    // Runs after each data row, failed or not, so the dark palette does not leak into a test that
    // sets none, such as the one for the start button.
    void cleanup() { QApplication::setPalette(original_); }

    void mainWindowInBothModes_data() { Palettes(); }
    void mainWindowInBothModes()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        AppendResults(form.ListView,
                      {ResultRow(QStringLiteral("alpha.tmp"), 1'024), ResultRow(QStringLiteral("beta.log"), 12),
                       ResultRow(QStringLiteral("gamma.bak"), 4'096)});
        // Both panels get a text because UnreadablePanels() skips empty ones, and the first panel
        // is empty after a plain start.
        form.StatusBar1->SetPanelText(0, QStringLiteral("Execute Dustrel process"));
        form.StatusBar1->SetPanelText(1, QStringLiteral("Selected: 1 of 3"));

        QImage image = Picture(&form);
        testsupport::KeepScreenshot(&form, palette + QStringLiteral("-main-view"));
        QStringList failures = testsupport::UnreadableControls(&form, image);
        failures << UnreadableRows(form.ListView, image) << UnreadablePanels(form.StatusBar1, image);
        // With no rows UnreadableRows() would find nothing to complain about, so the count shows
        // that there was something to measure.
        QCOMPARE(form.ListView->model()->RowCount(), 3);

        Click(form.EBSetup);
        QVERIFY(form.LVSetup->isVisible());
        // Between them the two rules put a text into each of the first five columns: the first has
        // an age and no size, the second a size and no age.
        form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/tmp", "*.tmp", ">=30 Days", "  ", "Yes"}));
        form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/var/log", "*.log", "  ", "> 2,048 KBytes", "No"}));
        image = Picture(&form);
        testsupport::KeepScreenshot(&form, palette + QStringLiteral("-main-setup"));
        failures << UnreadableRows(form.LVSetup, image) << UnreadablePanels(form.StatusBar1, image);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void nonTextPartsStandOut_data() { Palettes(); }
    void nonTextPartsStandOut()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        QStringList failures;
        // The toolbar's glyphs at rest, against the toolbar.
        const QColor toolbar = form.Panel1->palette().color(QPalette::Window);
        for (auto* button : form.Panel1->findChildren<platform::FlatButton*>()) {
            if (!button->isVisibleTo(&form))
                continue;
            // A button under the pointer shows its colours, so this makes sure that the glyph
            // measured is the resting one.
            QVERIFY(!button->showsColour());
            const double ratio =
                platform::FlatButton::GlyphContrast(button->icon().pixmap(button->iconSize()).toImage(), toolbar);
            if (ratio < platform::kControlContrast)
                failures << QStringLiteral("%1 glyph %2:1").arg(button->objectName()).arg(ratio, 0, 'f', 2);
        }
        // The status panels' borders, against the bar.
        const QImage bar = form.StatusBar1->grab().toImage();
        const QColor around = form.StatusBar1->palette().color(QPalette::Window);
        for (int panel = 0; panel < form.StatusBar1->PanelCount(); ++panel) {
            const QRect rect = form.StatusBar1->PanelRect(panel).intersected(form.StatusBar1->rect());
            if (rect.width() < 2)
                continue;
            // The picture is of the bar alone, so panel coordinates need no mapping here. The left
            // edge is read at mid-height, away from the corners where borders meet.
            const QColor border = bar.pixelColor(rect.left(), rect.center().y());
            const double ratio = platform::ContrastRatio(border, around);
            if (ratio < platform::kControlContrast)
                failures << QStringLiteral("panel %1 border %2:1").arg(panel).arg(ratio, 0, 'f', 2);
        }
        // The empty list's small hint reads as body text does.
        auto* hint = form.ListView->detailsView()->viewport()->findChild<QLabel*>(QStringLiteral("EmptyListHint"));
        QVERIFY(hint);
        // The test adds no results, as the hint belongs to the empty list. It is waited for, so
        // that it is in the picture taken next.
        QTRY_VERIFY(hint->isVisible());
        failures << testsupport::UnreadableControls(&form, Picture(&form));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void captionStripKeepsItsColoursOnEveryPalette_data() { Palettes(); }
    void captionStripKeepsItsColoursOnEveryPalette()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        auto* caption = program.Find<platform::GradientCaption>("MSOfficeCaption1");
        QVERIFY(caption);
        // The colours are those of the active window. Activation comes through the window system,
        // so the test waits for it before reading them.
        QApplication::setActiveWindow(&program.Form());
        QTRY_VERIFY(program.Form().isActiveWindow());
        QCOMPARE(caption->captionColor(), QColor(0, 0, 128));
        const QImage strip = caption->grab().toImage();
        QCOMPARE(strip.pixelColor(strip.width() - 1, 1), QColor(0, 0, 128));
        const QStringList failures = testsupport::CheckArea(strip, strip.rect(), QStringLiteral("caption"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void startButtonUnderThePointerLooksDisabledDuringASweep()
    {
        // Pressed with the mouse, the start button stays under the resting
        // pointer for the whole sweep while it is disabled.
        const fs::path tree = home_.Root() / "look-tree";
        for (int i = 0; i < 20; ++i)
            testsupport::MakeFile(tree / ("file" + std::to_string(i) + ".tmp"), 4);
        dustrel::StoredSettings stored;
        stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "Yes"}};
        dustrel::WriteSettings(stored, true);
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        auto* start = qobject_cast<platform::FlatButton*>(form.EBStart);
        QVERIFY(start);
        QTest::mouseMove(start, QPoint(12, 12));
        // The colours must show before the press; otherwise finding none during the sweep would
        // prove nothing.
        QTRY_VERIFY(start->showsColour());

        QImage during;
        bool colourDuring = true;
        QTimer watch;
        // An interval of 0 fires whenever events are processed. The click below returns only after
        // the sweep, so the timer is what gets a look at the button in between.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            // Only the first moment at which the button is disabled is kept; later ticks leave the
            // picture alone.
            if (during.isNull() && !start->isEnabled()) {
                colourDuring = start->showsColour();
                during = start->grab().toImage();
            }
        });
        watch.start();
        QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(12, 12));
        watch.stop();
        QCOMPARE(form.ListView->model()->RowCount(), 20);
        // A null picture means the button was never seen disabled, and the comparison below would
        // have no subject.
        QVERIFY(!during.isNull());
        QVERIFY(!colourDuring);

        // The same button disabled with the pointer elsewhere.
        QTest::mouseMove(&form, QPoint(400, 200));
        QTRY_VERIFY(!start->underMouse());
        start->setEnabled(false);
        const QImage resting = start->grab().toImage();
        start->setEnabled(true);
        // Compared pixel by pixel: a trace of hover or of the pressed state in the first picture
        // would make the two differ.
        QCOMPARE(during, resting);
    }

    void ruleEditor_data() { Palettes(); }
    void ruleEditor()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        TForm1& form = program.Form();
        Click(form.EBSetup);
        // A rule with both criteria shows every label of the editor.
        form.LVSetup->model()->AppendRow(dustrel::RuleListRow({"/tmp", "*.tmp", ">=30 Days", "= 2,048 KBytes", "Yes"}));
        const int last = form.LVSetup->model()->RowCount() - 1;
        form.LVSetup->detailsView()->selectionModel()->select(form.LVSetup->model()->index(last, 0),
                                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The editor opens only for a selected rule, so a selection that failed is caught here and
        // not as a dialog that did not come.
        QVERIFY(form.LVSetup->SelectedRows().size() == 1);
        const SeenDialog seen = LookAtDialog<dustrel::TForm2>(palette + QStringLiteral("-rule-editor"), "Button3",
                                                              [&] { form.LVSetupDblClick(); });
        QVERIFY(seen.came);
        // Shows that the editor really had its criteria labels up, as hidden labels are not in the
        // list.
        QVERIFY(seen.labels.contains(QStringLiteral("Label5")));
        QVERIFY2(seen.failures.isEmpty(), qPrintable(seen.failures.join(u'\n')));
        QCOMPARE(seen.owner, &form);
        VerifyFixedDialog(seen.flags, Qt::Tool);
    }

    void aboutBox_data() { Palettes(); }
    void aboutBox()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        const SeenDialog seen = LookAtDialog<dustrel::TfrmAbout>(palette + QStringLiteral("-about"), "cmdOK",
                                                                 [&] { program.Form().About1Click(); });
        QVERIFY(seen.came);
        QVERIFY2(seen.failures.isEmpty(), qPrintable(seen.failures.join(u'\n')));
        QCOMPARE(seen.owner, &program.Form());
        VerifyFixedDialog(seen.flags, Qt::Dialog);
    }

    void progressDialog_data() { Palettes(); }
    void progressDialog()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        // The progress window is a child of the main window and is shown by a plain call, so it
        // needs no LookAtDialog().
        auto* dialog = program.Form().findChild<dustrel::TForm3*>();
        QVERIFY(dialog);
        dialog->ShowProgress();
        dialog->SetActivity("Searching /home/anna/");
        dialog->SetStatus("/home/anna/notes.tmp");
        dialog->RepaintProgress();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        testsupport::KeepScreenshot(dialog, palette + QStringLiteral("-progress"));
        const QStringList failures = testsupport::UnreadableControls(dialog, Picture(dialog));
        const Qt::WindowFlags flags = dialog->windowFlags();
        // Hidden before the checks, because a failing check leaves the function at once and would
        // leave the window showing.
        dialog->HideProgress();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(dialog->parentWidget(), &program.Form());
        VerifyFixedDialog(flags, Qt::Dialog);
    }

    void messageBoxes_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("buttons");
        // Two palettes by three boxes make six rows. The button texts are compared with their
        // ampersands and in this order.
        for (const char* palette : {"dark", "light"}) {
            const QString p = QLatin1String(palette);
            QTest::addRow("%s confirm", palette)
                << p << QStringLiteral("confirm") << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")};
            QTest::addRow("%s error", palette) << p << QStringLiteral("error") << QStringList{QStringLiteral("OK")};
            QTest::addRow("%s uninstall", palette)
                << p << QStringLiteral("uninstall") << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")};
        }
    }

    void messageBoxes()
    {
        QFETCH(QString, palette);
        QFETCH(QString, box);
        QFETCH(QStringList, buttons);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        Program program;
        program.StartShown();
        SeenBox seen;
        const QString shot = palette + u'-' + box;
        // Each question is answered with No, so nothing is deleted or uninstalled. A QVERIFY
        // inside a lambda leaves only the lambda, but still marks the test as failed.
        if (box == u"confirm")
            seen = LookAtBox(shot, QMessageBox::No, [&] {
                QVERIFY(!dustrel::AskConfirmation(QStringLiteral("Delete selected files?"), &program.Form()));
            });
        else if (box == u"error")
            seen = LookAtBox(shot, QMessageBox::Ok,
                             [] { platform::ShowErrorMessage(QStringLiteral("The program file has been altered.")); });
        else
            seen = LookAtBox(shot, QMessageBox::No, [] { QVERIFY(!dustrel::AskToUninstall()); });
        QVERIFY2(seen.failures.isEmpty(), qPrintable(seen.failures.join(u'\n')));
        QCOMPARE(seen.buttons, buttons);
        QVERIFY(seen.programIcon);
        QVERIFY(!seen.buttonPictures);
    }

private:
    static void Palettes()
    {
        // The column has to exist before rows are added. The value goes to NamedPalette() and also
        // begins the names of the screenshots.
        QTest::addColumn<QString>("palette");
        QTest::newRow("dark") << QStringLiteral("dark");
        QTest::newRow("light") << QStringLiteral("light");
    }

    testsupport::TestHome home_;
    QPalette original_;
};

QTEST_MAIN(TestLook)
#include "tst_Look.moc"
