// The uninstall command as the user meets it: its question box, answered from
// a timer, and the whole command run by a program for its own file.

#include "main_program/removal/Uninstall.h"

#include "platform/process/ProgramFile.h"

#include "tests/removal/InstalledSet.h"
#include "tests/support/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace removaltest;

namespace {

// Calls `answer` once with the question box as soon as it is up; the wait
// ends with the caller's scope.
testsupport::ScopedModalWait AnswerBox(std::function<void(QMessageBox*)> answer)
{
    // The caller must keep the result in a variable. If it were discarded, the wait would be over
    // before the box opens.
    return testsupport::ScopedModalWait(testsupport::WhenModalOpens<QMessageBox>(std::move(answer)));
}

void Click(QMessageBox* box, QMessageBox::StandardButton button)
{
    box->button(button)->click();
}

} // namespace

// Qt Test runs the slots on one object, so init and cleanup give each test, and each data row, its
// own home and set.
class TestUninstall : public QObject {
    Q_OBJECT

private:
    // What a run may change: the program folder and the user's XDG folders
    // (not the cache, which the toolkit may fill on its own).
    std::map<std::string, std::string> Installed() const
    {
        // merge leaves out an entry whose name is already present, so on equal names the one from
        // .local counts.
        auto all = Snapshot(home_->Home() / ".local");
        all.merge(Snapshot(home_->ConfigHome()));
        return all;
    }

    // The program file is not asked about, since it goes later. The last two conditions turn the
    // question round: the key above the product's and the autostart entry have to be there still.
    bool SetIsGone() const
    {
        for (const char* name : InstalledSet::kProgramFiles)
            if (fs::exists(set_->ProgramFolder / name))
                return false;
        return !fs::exists(set_->Group) && !KeyExists(platform::RegistryRoot::CurrentUser, kProductKey)
               && !KeyExists(platform::RegistryRoot::LocalMachine, kUninstallKey)
               && KeyExists(platform::RegistryRoot::CurrentUser, "Software\\Vorlane") && fs::exists(set_->Autostart);
    }

    // Held by pointer so that they can be rebuilt between tests. The set is made from the home, so
    // it is made after it and released before it.
    std::unique_ptr<testsupport::TestHome> home_;
    std::unique_ptr<InstalledSet> set_;

private slots:
    void init()
    {
        home_ = std::make_unique<testsupport::TestHome>();
        set_ = std::make_unique<InstalledSet>(*home_);
    }

    void cleanup()
    {
        platform::DeletePendingProgramFiles();
        set_.reset();
        home_.reset();
    }

    void questionBoxAnsweredNoTouchesNothing()
    {
        const auto before = Installed();
        // The box exists only while the command runs, so the callback copies what is to be
        // compared. yesIsDefault and hasParent start with the wrong answers, so the checks fail if
        // the callback is not called.
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool yesIsDefault = false;
        bool hasParent = true;
        const auto answerer = AnswerBox([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            // defaultButton() gives a QPushButton and button() a QAbstractButton; the cast brings
            // both to the same type for the comparison.
            yesIsDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Yes);
            hasParent = box->parentWidget() != nullptr;
            Click(box, QMessageBox::No);
        });

        QVERIFY(!dustrel::RunUninstallCommandFor(set_->ProgramFile.string()));
        QCOMPARE(title, QStringLiteral("Remove Dustrel"));
        QCOMPARE(text, QStringLiteral("Continuing will remove Dustrel from your computer.  Do you want to do this?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
        QVERIFY(yesIsDefault);
        QVERIFY(!hasParent);

        // A file marked by mistake would still be there now. Carrying out the marks first makes it
        // show as a difference.
        platform::DeletePendingProgramFiles();
        QVERIFY(Installed() == before);
    }

    void answeredYesRemovesTheSet()
    {
        const auto answerer = AnswerBox([](QMessageBox* box) { Click(box, QMessageBox::Yes); });
        QVERIFY(dustrel::RunUninstallCommandFor(set_->ProgramFile.string()));
        QVERIFY(SetIsGone());
        QVERIFY(fs::exists(set_->ProgramFile));
        platform::DeletePendingProgramFiles();
        QVERIFY(!fs::exists(set_->ProgramFile));
    }

    void enterTakesTheDefaultYes()
    {
        // The key goes to the box and not to a button, so the default button has to take it.
        const auto answerer = AnswerBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY(dustrel::RunUninstallCommandFor(set_->ProgramFile.string()));
        QVERIFY(SetIsGone());
    }

    void escapeAnswersNo()
    {
        const auto before = Installed();
        // Escape works because Qt takes the single button with the "no" role as the escape button
        // when none is set.
        const auto answerer = AnswerBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QVERIFY(!dustrel::RunUninstallCommandFor(set_->ProgramFile.string()));
        QVERIFY(Installed() == before);
    }

    void programRemovesItsOwnFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << QStringLiteral("yes");
        QTest::newRow("no") << QStringLiteral("no");
    }

    void programRemovesItsOwnFile()
    {
        QFETCH(QString, answer);
        // The program runs as the installed Dustrel.exe of the set.
        fs::copy_file(UNINSTALL_PROBE, set_->ProgramFile, fs::copy_options::overwrite_existing);
        fs::permissions(set_->ProgramFile, fs::perms::owner_all);
        // Taken after the probe has replaced the program file, so the "no" run is compared with
        // what it started from.
        const auto before = Installed();

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QString::fromStdString(set_->ProgramFile.string()), {answer});
        QVERIFY(program.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);

        // The probe ends with 0 when the uninstall ran and with 1 when it was declined. Its marks
        // are worked off in its own process, so no pending deletion is called here before the
        // checks.
        if (answer == QStringLiteral("yes")) {
            QCOMPARE(program.exitCode(), 0);
            QVERIFY(SetIsGone());
            QVERIFY(!fs::exists(set_->ProgramFile));
            // Emptied once the program had ended, it went with its file.
            QVERIFY(!fs::exists(set_->ProgramFolder));
            QVERIFY(!fs::exists(set_->ProgramFolder.parent_path()));
        } else {
            QCOMPARE(program.exitCode(), 1);
            QVERIFY(Installed() == before);
        }
    }
};

QTEST_MAIN(TestUninstall)

#include "tst_Uninstall.moc"
