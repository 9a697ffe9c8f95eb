// Kept places on a real tree: a sweep, some of its rows kept, the tree
// changed as another program would change it, and a second sweep, which
// lists what is no longer the kept place and nothing that still is.

#include "main_program/engine/KeptPlaces.h"
#include "main_program/engine/ReadyRules.h"
#include "main_program/engine/SweepSession.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::KeptPathOf;
using dustrel::KeptPlace;
using dustrel::SweepRule;

// The spelling works on the text alone. Doubled slashes, "." parts and a closing slash go, so
// "/a/./b/." becomes "/a/b", and an empty path becomes "/". A ".." part stays, because across a
// symbolic link "/a/../b" need not be "/b". A relative path stays relative, and bytes that are not
// UTF-8 pass through unchanged.
TEST(KeptPathOf, SpellsEveryPathOneWay)
{
    const struct {
        const char* path;
        const char* kept;
    } cases[] = {
        {"/a/b", "/a/b"},
        {"/a/b/", "/a/b"},
        {"//a///b//", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"/", "/"},
        {"", "/"},
        {"///", "/"},
        {"/a/../b", "/a/../b"},
        {"rel/x/", "rel/x"},
        {"/a b/\xFF\xFE", "/a b/\xFF\xFE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptPathOf(c.path), c.kept) << c.path;
}

// AddKeptPlace returns whether the list changed, and path plus kind is the key: a file and a
// folder at "/t/a" are two entries. The identity is not part of the key.
TEST(KeptPlaceList, AddsOncePerPathAndKindAndRemoves)
{
    std::vector<KeptPlace> places;
    EXPECT_TRUE(dustrel::AddKeptPlace(places, {"/t/a", false, {1, 2, 3}}));
    // "/t//a" spells the path of the entry already there, and its identity is the same too, so
    // nothing changes.
    EXPECT_FALSE(dustrel::AddKeptPlace(places, {"/t//a", false, {1, 2, 3}}));
    EXPECT_TRUE(dustrel::AddKeptPlace(places, {"/t/a/", true, {1, 5, 0}}));
    // Same path and kind as the first entry but another identity: the entry is replaced where it
    // stands. That counts as a change, yet the size stays 2 and the order is kept.
    EXPECT_TRUE(dustrel::AddKeptPlace(places, {"/t/a", false, {1, 9, 3}}));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], (KeptPlace{"/t/a", false, {1, 9, 3}}));
    EXPECT_EQ(places[1], (KeptPlace{"/t/a", true, {1, 5, 0}}));
    // Removal goes by path and kind, so the empty identity does not hinder it. The second call
    // finds no folder entry left and must not take the file entry at the same path.
    EXPECT_TRUE(dustrel::RemoveKeptPlace(places, {"/t/a/", true, {}}));
    EXPECT_FALSE(dustrel::RemoveKeptPlace(places, {"/t/a", true, {}}));
    EXPECT_EQ(places, (std::vector<KeptPlace>{{"/t/a", false, {1, 9, 3}}}));
}

// Five small files below tree_, and two helpers that each run a sweep in a session of their own,
// so no rows carry over from one call to the next. The members are public because the case
// functions below reach RowOf through a KeptSweep reference, which a test class derived from this
// one could not do with protected members.
class KeptSweep : public ::testing::Test {
public:
    // Also called by hand from MatchesByPathAndIdentity to rebuild the tree after a case has
    // changed it, so it must work more than once on the same object.
    void SetUp() override
    {
        fs::create_directories(home_.Root() / "tree");
        // Links in the path are resolved here, since the helpers compare and cut row paths by the
        // text of tree_. The folder has to exist first, or canonical throws.
        tree_ = fs::canonical(home_.Root() / "tree").string();
        // Each file holds its own relative name, so its size is the length of that name: 5 bytes
        // for "a.tmp", 11 for "other/e.tmp". The byte count in AReadyRulesCountLeavesKeptPlacesOut
        // relies on this.
        for (const char* name : {"a.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"})
            testsupport::WriteFile(tree_ + "/" + name, name);
    }

    // What one sweep of `location` lists, below the tree; walkThreads as
    // the scanner takes it (1: one thread; 0: as many as it likes).
    std::set<std::string> Listed(const std::vector<KeptPlace>& kept, unsigned walkThreads = 1,
                                 std::string location = {})
    {
        // The session works with a reference to the report, so the report is declared first and
        // destroyed last.
        dustrel::SweepReport report;
        dustrel::SweepSession session(report);
        // Thread count and kept places are set before Sweep, as they have to apply to the walk
        // itself.
        session.FileScan().WalkThreads = walkThreads;
        session.SetKeptPlaces(kept);
        // The last text, "Yes", takes the walk into subfolders; the two blank ones set no further
        // condition.
        session.Sweep({{location.empty() ? tree_ + "/" : location, "*.tmp", " ", " ", "Yes"}});
        std::set<std::string> listed;
        // Rows are respelled before the prefix is cut, as a location such as "/x/tree//" may show
        // up in their paths. With tree_ "/x/tree", 7 characters long, "/x/tree//a.tmp" becomes
        // "/x/tree/a.tmp", and substr(8) leaves "a.tmp".
        for (std::size_t i = 0; i < session.RowCount(); ++i)
            listed.insert(KeptPathOf(session.Row(i).Path).substr(tree_.size() + 1));
        return listed;
    }

    // The rows of a first sweep, by their names below the tree.
    dustrel::FoundFileRow RowOf(const std::string& below)
    {
        dustrel::SweepReport report;
        dustrel::SweepSession session(report);
        session.Sweep({{tree_ + "/", "*.tmp", " ", " ", "Yes"}});
        // A plain text comparison is enough here, since the location is tree_ with a single slash.
        for (std::size_t i = 0; i < session.RowCount(); ++i)
            if (session.Row(i).Path == tree_ + "/" + below)
                return session.Row(i);
        // FAIL cannot be used in a function that returns a value. The failure is recorded, and the
        // caller goes on with an empty row.
        ADD_FAILURE() << below << " was not found";
        return {};
    }

    testsupport::TestHome home_;
    std::string tree_;
};

// The baseline for the tests below: with nothing kept, one thread and many threads list the same
// five files, so a name absent later is absent because of a kept place.
TEST_F(KeptSweep, WithoutPlacesEveryFileIsListed)
{
    const std::set<std::string> all{"a.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"};
    EXPECT_EQ(Listed({}), all);
    EXPECT_EQ(Listed({}, 0), all);
}

// Each case keeps places of a first sweep's rows, changes the tree as
// another program would, and names what the next sweep lists.
TEST_F(KeptSweep, MatchesByPathAndIdentity)
{
    const std::string t = tree_ + "/";
    // The places and the change are functions, not values, because both must run against the tree
    // as rebuilt for that round: identities taken from an earlier tree would belong to files that
    // are gone.
    const struct Case {
        const char* what;
        std::function<std::vector<KeptPlace>(KeptSweep&)> keep;
        std::function<void()> change;
        std::set<std::string> listed;
    } cases[] = {
        {"the same file stays out",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFileOf(s.RowOf("a.tmp"))}; },
         [] {},
         {"b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"}},
        {"a kept file renamed is listed under its new name",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFileOf(s.RowOf("a.tmp"))}; },
         [t] { fs::rename(t + "a.tmp", t + "renamed.tmp"); },
         {"renamed.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"}},
        {"another file put at a kept file's path is listed",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFileOf(s.RowOf("a.tmp"))}; },
         [t] {
             // Renaming the old file keeps it alive, so the new one cannot get its inode number.
             // Both are listed: one has the kept path without the identity, the other the identity
             // without the path.
             fs::rename(t + "a.tmp", t + "away.tmp");
             testsupport::WriteFile(t + "a.tmp", "new");
         },
         {"a.tmp", "away.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"}},
        {"a kept file removed and made anew is listed",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFileOf(s.RowOf("a.tmp"))}; },
         [t] {
             // The file system may give the freed inode number straight to the new file, so device
             // and inode alone might not tell the two apart.
             fs::remove(t + "a.tmp");
             testsupport::WriteFile(t + "a.tmp", "again");
         },
         {"a.tmp", "b.tmp", "sub/c.tmp", "sub/deep/d.tmp", "other/e.tmp"}},
        {"a kept folder is not entered, down to its deepest file",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFolderOf(s.RowOf("sub/c.tmp"))}; },
         [] {},
         {"a.tmp", "b.tmp", "other/e.tmp"}},
        {"a folder below a kept one's sibling is entered",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFolderOf(s.RowOf("sub/deep/d.tmp"))}; },
         [] {},
         {"a.tmp", "b.tmp", "sub/c.tmp", "other/e.tmp"}},
        {"a kept folder renamed is entered under its new name",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFolderOf(s.RowOf("sub/c.tmp"))}; },
         [t] { fs::rename(t + "sub", t + "moved"); },
         {"a.tmp", "b.tmp", "moved/c.tmp", "moved/deep/d.tmp", "other/e.tmp"}},
        {"another folder put at a kept folder's path is entered",
         [](KeptSweep& s) { return std::vector<KeptPlace>{dustrel::KeptFolderOf(s.RowOf("sub/c.tmp"))}; },
         [t] {
             // The rename leaves no "sub", and WriteFile makes a new folder of that name. The old
             // one still has its identity, but at a path that is not kept, so its files are listed
             // as well.
             fs::rename(t + "sub", t + "moved");
             testsupport::WriteFile(t + "sub/f.tmp", "f");
         },
         {"a.tmp", "b.tmp", "sub/f.tmp", "moved/c.tmp", "moved/deep/d.tmp", "other/e.tmp"}},
        {"a kept file in a kept folder, and one beside",
         [](KeptSweep& s) {
             // The folder already covers other/e.tmp, so the file place inside it is redundant and
             // must do no harm.
             return std::vector<KeptPlace>{dustrel::KeptFileOf(s.RowOf("b.tmp")),
                                           dustrel::KeptFolderOf(s.RowOf("other/e.tmp")),
                                           dustrel::KeptFileOf(s.RowOf("other/e.tmp"))};
         },
         [] {},
         {"a.tmp", "sub/c.tmp", "sub/deep/d.tmp"}},
        {"a place whose identity is unknown is kept by its path",
         [t](KeptSweep&) {
             // With no identity to compare, the path alone decides, for a file and for a folder
             // alike.
             return std::vector<KeptPlace>{{t + "sub/c.tmp", false, {}}, {t + "other", true, {}}};
         },
         [] {},
         {"a.tmp", "b.tmp", "sub/deep/d.tmp"}},
    };
    for (const Case& c : cases) {
        // Both ways of walking must agree, so every case runs twice, on a fresh tree each time.
        for (const unsigned threads : {1u, 0u}) {
            // The previous round may have renamed or removed files, so the tree starts over before
            // the places are taken.
            fs::remove_all(tree_);
            SetUp();
            // Taken before the change, so that the places hold the identities of the files as they
            // were first found.
            const std::vector<KeptPlace> kept = c.keep(*this);
            for (const KeptPlace& place : kept)
                ASSERT_FALSE(place.Path.empty()) << c.what;
            c.change();
            EXPECT_EQ(Listed(kept, threads), c.listed) << c.what << ", walk threads " << threads;
        }
    }
}

TEST_F(KeptSweep, ALocationSpelledOtherwiseMeetsTheSamePlaces)
{
    // Of the five files, a.tmp is kept itself and sub covers two, which leaves b.tmp and
    // other/e.tmp however the location is spelled.
    const std::vector<KeptPlace> kept{dustrel::KeptFileOf(RowOf("a.tmp")), dustrel::KeptFolderOf(RowOf("sub/c.tmp"))};
    const std::set<std::string> rest{"b.tmp", "other/e.tmp"};
    for (const std::string& location : {tree_, tree_ + "//", "/" + tree_ + "/./"})
        EXPECT_EQ(Listed(kept, 1, location), rest) << location;
}

TEST_F(KeptSweep, ARuleInsideAKeptFolderListsNothing)
{
    const std::vector<KeptPlace> kept{dustrel::KeptFolderOf(RowOf("sub/c.tmp"))};
    EXPECT_TRUE(Listed(kept, 1, tree_ + "/sub").empty());
    // This walk starts below the kept folder and never passes through sub, so the folders above
    // the location have to be checked as well.
    EXPECT_TRUE(Listed(kept, 0, tree_ + "/sub/deep/").empty());
    // Renamed away, the folder at the rule's location is another one.
    fs::rename(tree_ + "/sub", tree_ + "/moved");
    // A new sub now stands at the kept path. The path matches but the identity does not, so its
    // one file is listed.
    testsupport::WriteFile(tree_ + "/sub/g.tmp", "g");
    EXPECT_EQ(Listed(kept, 1, tree_ + "/sub/"), (std::set<std::string>{"sub/g.tmp"}));
}

TEST_F(KeptSweep, TheSessionTakesOutTheRowsItsPlacesCover)
{
    dustrel::SweepReport report;
    dustrel::SweepSession session(report);
    // The second rule's "No" keeps it out of sub/deep, so it adds just sub/c.tmp to the five rows
    // of the first.
    session.Sweep({{tree_ + "/", "*.tmp", " ", " ", "Yes"}, {tree_ + "/sub", "*.tmp", " ", " ", "No"}});
    ASSERT_EQ(session.RowCount(), 6u); // sub/c.tmp twice, by both rules
    const std::vector<KeptPlace> kept{dustrel::KeptFileOf(RowOf("a.tmp")), dustrel::KeptFileOf(RowOf("sub/c.tmp"))};
    // One row for a.tmp and two for sub/c.tmp: a place takes out all rows it covers, not merely
    // the first.
    EXPECT_EQ(session.RemoveRowsOf(kept), 3u);
    std::set<std::string> left;
    for (std::size_t i = 0; i < session.RowCount(); ++i)
        left.insert(session.Row(i).Path);
    EXPECT_EQ(left, (std::set<std::string>{tree_ + "/b.tmp", tree_ + "/sub/deep/d.tmp", tree_ + "/other/e.tmp"}));
    // A folder place works on finished rows too: sub/deep covers sub/deep/d.tmp. Then b.tmp and
    // other/e.tmp are left.
    EXPECT_EQ(session.RemoveRowsOf({dustrel::KeptFolderOf(RowOf("sub/deep/d.tmp"))}), 1u);
    EXPECT_EQ(session.RemoveRowsOf({}), 0u);
    EXPECT_EQ(session.RowCount(), 2u);
}

TEST_F(KeptSweep, AReadyRulesCountLeavesKeptPlacesOut)
{
    const std::vector<KeptPlace> kept{dustrel::KeptFileOf(RowOf("a.tmp")), dustrel::KeptFolderOf(RowOf("sub/c.tmp"))};
    const std::atomic<bool> stop{false};
    const SweepRule rule{tree_ + "/", "*.tmp", " ", " ", "Yes"};
    EXPECT_EQ(dustrel::CountRuleFinds(rule, stop).files, 5);
    // Left are b.tmp with 5 bytes and other/e.tmp with 11, hence 2 files and 16 bytes.
    EXPECT_EQ(dustrel::CountRuleFinds(rule, stop, {}, nullptr, &kept), (dustrel::RuleFinds{2, 16}));
}

TEST_F(KeptSweep, AFolderThatCannotBeReachedIsNoPlace)
{
    // The row is a copy and outlives both its session and the folder it names.
    dustrel::FoundFileRow row = RowOf("sub/c.tmp");
    fs::remove_all(tree_ + "/sub");
    // The folder's identity can no longer be read, so the result is a place with an empty path,
    // which callers must check for before keeping it.
    EXPECT_TRUE(dustrel::KeptFolderOf(row).Path.empty());
}

} // namespace

TEST_F(KeptSweep, AKeptBrokenLinkStaysOut)
{
    // The link leads nowhere, so its identity has to come from the link itself and not from its
    // target.
    fs::create_symlink("nowhere", tree_ + "/gone.tmp");
    ASSERT_EQ(Listed({}).count("gone.tmp"), 1u);
    const std::vector<KeptPlace> kept{dustrel::KeptFileOf(RowOf("gone.tmp"))};
    EXPECT_EQ(Listed(kept).count("gone.tmp"), 0u);
    EXPECT_EQ(Listed(kept, 0).count("gone.tmp"), 0u);
    // Another link put at its name is not the kept one.
    fs::remove(tree_ + "/gone.tmp");
    testsupport::WriteFile(tree_ + "/filler", "f"); // the old link's inode stays taken
    fs::create_symlink("elsewhere", tree_ + "/gone.tmp");
    EXPECT_EQ(Listed(kept).count("gone.tmp"), 1u);
}
