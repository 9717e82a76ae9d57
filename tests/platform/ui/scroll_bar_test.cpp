// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal scroll bar: range, steps and its change handler.
#include <gtest/gtest.h>

#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

// Drives the form's horizontal scroll bar through SetPosition and simulated clicks, then reads
// back its position and the form's log of handler names. The fixture shows and activates a form
// for each test and empties that log first. A test that sets a starting position empties it again,
// so that the log it checks comes from the clicks alone.
class ScrollBarTest : public ShownTestFormTest {};

TEST_F(ScrollBarTest, ThePositionIsBroughtIntoRange) {
    TScrollBar& bar = *form_.ScrollBar1;
    EXPECT_EQ(bar.Min(), -1000);
    EXPECT_EQ(bar.Max(), 0);
    // The whole range lies at or below zero, so 200 is cut to the maximum 0 and -1300 to the
    // minimum -1000; -330 stays as it is.
    for (const auto& [set, shown] : {std::pair{-330, -330}, std::pair{200, 0},
                                     std::pair{-1300, -1000}, std::pair{-1000, -1000}}) {
        SCOPED_TRACE(set);
        bar.SetPosition(set);
        EXPECT_EQ(bar.Position(), shown);
    }
}

TEST_F(ScrollBarTest, ArrowsAndTroughStepAsSet) {
    TScrollBar& bar = *form_.ScrollBar1;
    bar.SetPosition(-500);
    form_.TakeLog();
    struct Case {
        const char* click;
        std::function<void()> input;
        int position;
    };
    // The cases build on one another and must keep their order: from -500 an arrow moves by 20 to
    // -480, then back to -500 and -520, and the trough moves by 1 to -519 and back.
    const Case cases[] = {
        {"right arrow", [&] { ui_test::ClickArrow(bar, true); }, -480},
        {"left arrow", [&] { ui_test::ClickArrow(bar, false); }, -500},
        {"left arrow again", [&] { ui_test::ClickArrow(bar, false); }, -520},
        {"right trough", [&] { ui_test::ClickTrough(bar, true); }, -519},
        {"left trough", [&] { ui_test::ClickTrough(bar, false); }, -520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        c.input();
        EXPECT_EQ(bar.Position(), c.position);
        EXPECT_EQ(form_.TakeLog(), std::vector<std::string>{"ScrollBar1Change"});
    }
    EXPECT_EQ(bar.SmallChange(), 20);
    EXPECT_EQ(bar.LargeChange(), 1);
}

TEST_F(ScrollBarTest, AnArrowAtTheEndChangesNothing) {
    TScrollBar& bar = *form_.ScrollBar1;
    bar.SetPosition(-10);
    form_.TakeLog();
    ui_test::ClickArrow(bar, true);
    EXPECT_EQ(bar.Position(), 0);
    ui_test::ClickArrow(bar, true);
    EXPECT_EQ(bar.Position(), 0);
    // Two clicks leave one entry: the first would go from -10 to 10 and stops at 0, the second
    // moves nothing and so runs no handler.
    EXPECT_EQ(form_.TakeLog(), std::vector<std::string>{"ScrollBar1Change"});
}

}  // namespace
