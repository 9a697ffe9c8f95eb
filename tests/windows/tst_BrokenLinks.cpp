// The main window's list of a sweep that meets symbolic links: those that
// lead nowhere are rows with the link's own size, Delete removes the links
// alone into the trash, and Undo Delete brings them back as links.

#include "tst_MainWindowSupport.h"

#include "main_program/engine/SweepRule.h"

#include "tests/support/Files.h"
#include "tests/support/LinkTree.h"

#include <map>
#include <set>

using namespace mainwindowtest;

// Sweeps a folder holding several kinds of symbolic links through the main window, then deletes
// the listed rows and undoes the deletion. The set of broken links and their targets is collected
// from the disk before the program starts, and each later stage is compared with it: the list, the
// emptied folder, the trash and the restored links. The order matters, since the targets can no
// longer be read from the folder once the links are in the trash.
class BrokenLinksWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dustrel::SetUpApplication(); }
    void init();
    void cleanup() { home_.reset(); }

    void listedDeletedAndUndoneAsLinks();

private:
    std::unique_ptr<testsupport::TestHome> home_;
    fs::path tree_;
};

void BrokenLinksWindowTest::init()
{
    home_ = std::make_unique<testsupport::TestHome>();
    fs::create_directories(home_->Root() / "tree");
    // Resolved once the folder exists; the listed paths are later compared as strings with paths
    // built from this one.
    tree_ = fs::canonical(home_->Root() / "tree");
}

void BrokenLinksWindowTest::listedDeletedAndUndoneAsLinks()
{
    testsupport::LinkKinds(tree_);
    // Too large for the rule: only links are listed.
    const std::string large(2000, 'f');
    testsupport::WriteFile(tree_ / "real.tmp", large);
    testsupport::WriteFile(tree_ / "folder/inner.tmp", large);
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Recycle = true;
    stored.Rules = {{tree_.string() + "/", "*.tmp", " ",
                     dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1, dustrel::TSizeUnit::suKBytes),
                     "Yes"}};
    dustrel::WriteSettings(stored, true);
    const std::set<std::string> broken = testsupport::FindBrokenLinks(tree_, "*.tmp").Both();
    std::map<std::string, fs::path> targets;
    for (const std::string& link : broken)
        targets[link] = fs::read_symlink(link);

    Program program;
    program.StartShown();
    TForm1& form = program.Form();
    Click(form.EBStart);
    const QStringList names = Captions(form.ListView, 0);
    const QStringList locations = Captions(form.ListView, 1);
    const QStringList sizes = Captions(form.ListView, 2);
    std::set<std::string> listed;
    for (int row = 0; row < names.size(); ++row) {
        const std::string path = QString(locations[row] + names[row]).toStdString();
        listed.insert(path);
        // A link's size is the length of the path it stores: a link to an eight-character path
        // shows 8.
        QCOMPARE(sizes[row], QString::number(fs::read_symlink(path).string().size()));
    }
    QCOMPARE(listed, broken);

    form.ListView->SelectAll();
    Click(form.EBDelete);
    QCOMPARE(form.ListView->model()->RowCount(), 0);
    // The status of the link itself is asked for; following it would report a broken link as
    // absent even while it is still there.
    for (const std::string& link : broken)
        QVERIFY2(!fs::exists(fs::symlink_status(link)), link.c_str());
    QCOMPARE(testsupport::ReadFile(tree_ / "real.tmp"), large);
    // This link leads to a file that exists, so it was not listed and has to survive.
    QCOMPARE(fs::read_symlink(tree_ / "tofile.tmp"), fs::path("real.tmp"));
    for (const auto& entry : fs::directory_iterator(home_->DataHome() / "Trash/files"))
        QVERIFY2(entry.is_symlink(), entry.path().c_str());

    QTRY_VERIFY(form.UndoDelete1->isEnabled());
    form.UndoDelete1->trigger();
    QCOMPARE(program.Panel(2), QStringLiteral("Restored %1 files").arg(broken.size()));
    for (const auto& [link, target] : targets) {
        // Being a link again is not enough: it must also store the same target as before.
        QVERIFY2(fs::is_symlink(link), link.c_str());
        QCOMPARE(fs::read_symlink(link), target);
    }
}

QTEST_MAIN(BrokenLinksWindowTest)
#include "tst_BrokenLinks.moc"
