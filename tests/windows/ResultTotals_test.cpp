// The texts of the result list's totals panel, in the C locale's formats.

#include "main_program/windows/ResultTotals.h"

#include "main_program/engine/SweepRule.h"
#include "platform/files/UserFormat.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdint>
#include <limits>

namespace {

using dustrel::FileTotal;

// The expected texts depend on two settings of the whole process, the user's format and Qt's
// default locale. Both are set again before each test, so the separator changed by the last test
// does not reach another one.
class TotalsText : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetUserFormat({",", "M/d/yy"});
        // The decimal point comes from the default locale, whatever the test runs under.
        QLocale::setDefault(QLocale::c());
    }
};

struct SizeCase {
    std::int64_t bytes;
    const char* text;
};

TEST_F(TotalsText, SizesInReadableUnits)
{
    // Units step by 1000, so 1024 bytes still show as 1.0 kB. Below 100 a unit has one decimal,
    // from 100 on none, and this is decided after rounding: 99,960 bytes are 99.96 kB, which
    // rounds to 100.0 and prints as "100 kB". Plain bytes have no decimal, and exactly one is
    // singular.
    const SizeCase cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1.0 kB"},
        {1024, "1.0 kB"},
        {1500, "1.5 kB"},
        {7500, "7.5 kB"},
        {21000, "21.0 kB"},
        {99 * 1000, "99.0 kB"},
        {99'960, "100 kB"},
        {740 * 1000, "740 kB"},
        // Rounds to a thousand kB: the next unit.
        {999'960, "1.0 MB"},
        {3'400'000, "3.4 MB"},
        {5'000'000'000LL, "5.0 GB"},
        // Far past 32 bits: nothing wraps.
        {9'000'000'000LL, "9.0 GB"},
        {3'000'000'000'000LL, "3.0 TB"},
        {INT64_MAX, "9.2 EB"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(dustrel::FormatDataSize(c.bytes).toStdString(), c.text) << c.bytes;
}

// The rule editor's "File Size > 21 KBytes" and a total of as many bytes
// show the same number, in the same unit.
TEST_F(TotalsText, RuleKBytesAndTotalsCountAlike)
{
    // Goes from the rule's text to its threshold in bytes and on to the display: 21 KBytes are 21
    // times 1000, not 1024. If the two sides counted differently, a file just over the limit would
    // show a size that seems to contradict the rule.
    const dustrel::SizeCriterion criterion = dustrel::ParseSizeText("> 21 KBytes");
    const std::int64_t threshold = dustrel::SizeInBytes(criterion.amount, criterion.unit);
    EXPECT_EQ(threshold, 21000);
    EXPECT_EQ(dustrel::FormatDataSize(threshold), QStringLiteral("21.0 kB"));
    // Only the size in its parentheses is looked for, so the wording around it may change.
    EXPECT_EQ(dustrel::DeletionSummaryText({{5, threshold}, 0, true, true}).contains(QStringLiteral("(21.0 kB)")),
              true);
}

// Goes through the panel's sentences with singular, plural and zero counts, then through the ways
// a failure's reason is added.
TEST_F(TotalsText, ListSelectionDeletionAndQuestion)
{
    EXPECT_EQ(dustrel::ListTotalsText({1234, 3'400'000}), QStringLiteral("1,234 files, 3.4 MB"));
    EXPECT_EQ(dustrel::ListTotalsText({1, 5}), QStringLiteral("1 file, 5 bytes"));
    EXPECT_EQ(dustrel::ListTotalsText({0, 0}), QStringLiteral("0 files, 0 bytes"));
    EXPECT_EQ(dustrel::SelectionTotalsText({12, 740 * 1000}), QStringLiteral("12 selected, 740 kB"));

    const FileTotal twelve{12, 740 * 1000};
    EXPECT_EQ(dustrel::DeletionSummaryText({twelve, 0, true}), QStringLiteral("Moved 12 files (740 kB) to the trash"));
    EXPECT_EQ(dustrel::DeletionSummaryText({twelve, 0, false}), QStringLiteral("Deleted 12 files (740 kB)"));
    EXPECT_EQ(dustrel::DeletionSummaryText({twelve, 2, true}),
              QStringLiteral("Moved 12 files (740 kB) to the trash; 2 could not be deleted"));
    // A deletion in which nothing succeeded still names its zero files before the failures.
    EXPECT_EQ(dustrel::DeletionSummaryText({{0, 0}, 3, false}),
              QStringLiteral("Deleted 0 files (0 bytes); 3 could not be deleted"));

    // The reason is said once; our own checks say theirs in our words.
    const auto summary = [&](std::size_t failed, int failedError, bool recordFailed, int recordError) {
        dustrel::DeletionSummary s{twelve, failed, true};
        s.failedError = failedError;
        s.recordFailed = recordFailed;
        s.recordError = recordError;
        return dustrel::DeletionSummaryText(s).toStdString();
    };
    const std::string moved = "Moved 12 files (740 kB) to the trash";
    EXPECT_EQ(summary(21, ENOSPC, false, 0), moved + "; 21 could not be deleted (No space left on device)");
    EXPECT_EQ(summary(0, 0, true, ENOSPC), moved + "; it cannot be undone from Dustrel (No space left on device)");
    // Both parts failed for the same reason, so it stands once, at the end, and covers both.
    EXPECT_EQ(summary(21, ENOSPC, true, ENOSPC),
              moved + "; 21 could not be deleted; it cannot be undone from Dustrel (No space left on device)");
    // With different reasons each part keeps its own. ESTALE, and ELOOP and EXDEV below, get
    // wording of the program's own, while EROFS shows the system's message.
    EXPECT_EQ(summary(2, ESTALE, true, EROFS), moved
                                                   + "; 2 could not be deleted (another file stands in its place); it "
                                                     "cannot be undone from Dustrel (Read-only file system)");
    // The record failed without an error number, so its part ends without parentheses.
    EXPECT_EQ(summary(1, ELOOP, true, 0),
              moved + "; 1 could not be deleted (a link stands in its place); it cannot be undone from Dustrel");
    EXPECT_EQ(summary(1, EXDEV, false, 0), moved + "; 1 could not be deleted (no trash can be had on its file system)");

    EXPECT_EQ(dustrel::RestoringText(1234), QStringLiteral("Restoring 1,234 files..."));
    EXPECT_EQ(dustrel::RestoreSummaryText(12, 0), QStringLiteral("Restored 12 files"));
    EXPECT_EQ(dustrel::RestoreSummaryText(1, 2), QStringLiteral("Restored 1 file; 2 could not be restored"));

    EXPECT_EQ(dustrel::ConfirmDetailText(twelve, true),
              QStringLiteral("12 files, 740 kB, will be moved to the trash."));
    EXPECT_EQ(dustrel::ConfirmDetailText({1, 10}, false),
              QStringLiteral("1 file, 10 bytes, will be deleted for good."));
    // With no files the sentence about moving or deleting gives way to one that only says so.
    EXPECT_EQ(dustrel::ConfirmDetailText({0, 0}, true), QStringLiteral("No files were found."));
}

TEST_F(TotalsText, CountsUseTheUsersSeparator)
{
    // The separator is three bytes long in UTF-8 but one character on screen. It must be inserted
    // whole at both places in 1234567, which code that expects a single byte would not do.
    platform::SetUserFormat({"\xE2\x80\xAF", "dd.MM.yy"}); // a narrow no-break space
    EXPECT_EQ(dustrel::ListTotalsText({1234567, 10}), QStringLiteral("1\u202F234\u202F567 files, 10 bytes"));
}

} // namespace
