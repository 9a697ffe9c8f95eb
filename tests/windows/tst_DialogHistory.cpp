// The rule editor's two pickers under Dustrel's own application object:
// browsing and cancelling leaves no file of Qt's behind (the file dialog
// would keep its history in QtProject.conf).

#include "main_program/windows/Wizard.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FlatButton.h"

#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

// Rows that nobody reads: the editor is cancelled.
class NoRows : public dustrel::RuleListRows {
public:
    int AppendRow() override { return 0; }
    int SelectedRow() const override { return -1; }
    dustrel::SweepRule Rule(int) const override { return {}; }
    void SetRule(int, const dustrel::SweepRule&) override {}
    int ImageIndex(int) const override { return 0; }
    void SetImageIndex(int, int) override {}
};

using testsupport::TreeOf;

} // namespace

class DialogHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void cancelledPickersLeaveNothingBehind()
    {
        testsupport::TestHome home;
        const std::set<fs::path> before = TreeOf(home.Root());
        {
            NoRows rows;
            dustrel::TForm2 form(rows, true, nullptr);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            for (platform::FlatButton* browse : {form.ExplorerButton2, form.ExplorerButton1}) {
                bool opened = false;
                testsupport::WhenModalOpens<QFileDialog>([&opened](QFileDialog* picker) {
                    opened = true;
                    picker->reject();
                });
                QTest::mouseClick(browse, Qt::LeftButton);
                QVERIFY(opened);
            }
        }
        QVERIFY(TreeOf(home.Root()) == before);
        const QString toolkitFile = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QVERIFY2(!QFile::exists(toolkitFile), qPrintable(toolkitFile));
    }
};

// Dustrel's own application object, as the program runs with it.
int main(int argc, char** argv)
{
    platform::Application application(argc, argv);
    DialogHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogHistory.moc"
