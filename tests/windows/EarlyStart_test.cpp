// The start's own thread: the program file's check runs there once, before
// any application object, and its outcome reaches the main window as given.

#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/Program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using platform::ProgramFileState;

// The state is the test's parameter, so the one test body below runs once for each value in the
// list at the bottom.
class EarlyStartOutcome : public ::testing::TestWithParam<ProgramFileState> {};

TEST_P(EarlyStartOutcome, TheCheckRunsOnceOnAnotherThread)
{
    // The check writes both variables from its own thread. The plain ranOn is read only after
    // ProgramFile() has handed over the check's result, which comes after that write.
    std::atomic<int> runs = 0;
    std::thread::id ranOn;
    dustrel::EarlyStart early([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
        return GetParam();
    });
    EXPECT_EQ(early.ProgramFile(), GetParam());
    // Asking twice shows that the outcome is kept: the second answer is the same and runs still
    // stands at 1.
    EXPECT_EQ(early.ProgramFile(), GetParam());
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(EveryState, EarlyStartOutcome,
                         ::testing::Values(ProgramFileState::NoTrailer, ProgramFileState::Intact,
                                           ProgramFileState::Altered, ProgramFileState::Unreadable));

TEST(EarlyStart, TheWindowsOptionsAskTheEarlyCheck)
{
    dustrel::EarlyStart early([] { return ProgramFileState::Altered; });
    const dustrel::StartUpOptions options = dustrel::StartUpOptionsOf({"Dustrel", "-a", "ignored"}, early);
    ASSERT_TRUE(options.verifyProgramFile);
    EXPECT_EQ(options.verifyProgramFile(), ProgramFileState::Altered);
    // The first word, the program's own name, is left out of the arguments; the other two keep
    // their order.
    EXPECT_EQ(options.arguments, (QStringList{QStringLiteral("-a"), QStringLiteral("ignored")}));
}

TEST(EarlyStart, AnUnaskedCheckIsAwaitedAtTheEnd)
{
    // The flag outlives the inner block, where early is destroyed without being asked. The 20 ms
    // sleep keeps the check busy at that point, so a destructor that did not wait would leave the
    // flag false.
    std::atomic<bool> finished = false;
    {
        dustrel::EarlyStart early([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return ProgramFileState::Intact;
        });
    }
    EXPECT_TRUE(finished);
}

} // namespace
