// A window's bounds fitted to the available part of a screen.

#include "platform/gui/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    // Ends up in the generated test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QRect wanted;
    QRect fitted;
};

const QRect kScreen(0, 0, 640, 400);

// Bounds that fit are moved, not shrunk: 549 wide at x 300 would end at 849, so x becomes 640 -
// 549 = 91. A side longer than the screen's is cut to it and starts at 0.
const FitCase kCases[] = {
    {"inside_kept", {10, 20, 549, 300}, {10, 20, 549, 300}},
    {"exactly_the_screen", {0, 0, 640, 400}, {0, 0, 640, 400}},
    {"too_wide_and_tall", {-299, -220, 1880, 1280}, {0, 0, 640, 400}},
    {"off_the_right_edge", {300, 10, 549, 300}, {91, 10, 549, 300}},
    {"below_the_bottom", {10, 350, 200, 100}, {10, 300, 200, 100}},
    {"left_of_the_screen", {-50, -5, 200, 100}, {0, 0, 200, 100}},
    {"twice_the_size", {20, 30, 1098, 600}, {0, 0, 640, 400}},
};

class FittedBounds : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedBounds, InsideTheScreenKeepingWhatFits)
{
    EXPECT_EQ(platform::FittedBounds(GetParam().wanted, kScreen), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, FittedBounds, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FittedBoundsOnAScreenNotAtTheOrigin, StaysOnThatScreen)
{
    const QRect second(1280, 0, 800, 600);
    // This screen ends at 1280 + 800 = 2080, so x becomes 2080 - 549 = 1531; y already fits and
    // stays.
    EXPECT_EQ(platform::FittedBounds({1900, 100, 549, 300}, second), QRect(1531, 100, 549, 300));
    EXPECT_EQ(platform::FittedBounds({1300, 10, 549, 300}, second), QRect(1300, 10, 549, 300));
}

} // namespace
