// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as patternpad's own window: where it stands, and OK, Cancel and Help closing it or
// doing nothing instead of ending a dialog.
#include "editor_fixture.h"
#include "system/desktop_window.h"
#include "refused_writes.h"

namespace {

class PatternProgramTest : public StoredFilesTest {
  protected:
    void SetUp() override {
        StoredFilesTest::SetUp();
        OpenEditor(TEditorHost::StandaloneProgram);
        ASSERT_EQ(Application->MainForm(), &Editor());
    }
    // Closed as the program's window closes: hidden, the close released what the activation
    // made, and the program's message loop is told to end.
    ::testing::AssertionResult Closed() {
        if (!Application->Terminated()) {
            return ::testing::AssertionFailure() << "the program goes on";
        }
        if (Editor().Visible()) {
            return ::testing::AssertionFailure() << "still shown";
        }
        if (Editor().PatternValues != nullptr || Editor().WinIni != nullptr) {
            return ::testing::AssertionFailure() << "the close handler did not run";
        }
        return ::testing::AssertionSuccess();
    }
    // Runs the program's message loop with `steps` as its first work, as the program's start
    // does; returns when the loop ends. Steps that leave the program running end it, failing.
    void RunProgram(const std::function<void()>& steps) {
        ui_test::InNextLoop([steps] {
            steps();
            if (!Application->Terminated()) {
                ADD_FAILURE() << "the program goes on after the steps";
                Application->Terminate();
            }
        });
        Application->Run();
    }
};

TEST_F(PatternProgramTest, StandsWhereTheProgramPutsIt) {
    EXPECT_EQ(Editor().Caption(), "Desktop - Edit Pattern");
    EXPECT_EQ(Editor().Left(), 203);
    EXPECT_EQ(Editor().Top(), 97);
    EXPECT_EQ(ui_test::WindowSize(Editor()), (ui_test::TSize{364, 253}));  // frame included
    EXPECT_TRUE(ui_test::Resizable(Editor()));
    EXPECT_EQ(Editor().Image1->Left(), 104);
    EXPECT_EQ(Editor().Image1->Width(), 160);
    EXPECT_EQ(Editor().Button3->Caption(), "Help");
    EXPECT_TRUE(Editor().Button3->Enabled());
}

TEST_F(PatternProgramTest, OkWritesAndCloses) {
    const auto repaints = DesktopState().RepaintRequests;
    RunProgram([this] {
        ui_test::SelectAllAndType(*Editor().ComboBox1, "zigzag");
        ui_test::Click(*Editor().Button1);
    });
    EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "Desktop", "Pattern", ""), kZigzag);
    EXPECT_EQ(DesktopState().RepaintRequests, repaints + 1);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PatternProgramTest, OkWithAnUnlistedNameClosesWritingNothing) {
    const auto repaints = DesktopState().RepaintRequests;
    RunProgram([this] {
        ui_test::SelectAllAndType(*Editor().ComboBox1, "Nope");
        ui_test::Click(*Editor().Button1);
    });
    EXPECT_EQ(dir_.Read("win.ini"), desktop_);
    EXPECT_EQ(DesktopState().RepaintRequests, repaints + 1);
    EXPECT_TRUE(Closed());
}

TEST_F(PatternProgramTest, CancelClosesWritingNothing) {
    const auto repaints = DesktopState().RepaintRequests;
    RunProgram([this] { ui_test::Click(*Editor().Button2); });
    EXPECT_TRUE(Closed());
    EXPECT_EQ(dir_.Read("win.ini"), desktop_);
    EXPECT_EQ(dir_.Read("control.ini"), catalogue_);
    EXPECT_EQ(DesktopState().RepaintRequests, repaints);
}

TEST_F(PatternProgramTest, HelpDoesNothing) {
    ui_test::SelectAllAndType(*Editor().ComboBox1, "New");
    const std::string grid = GridValue();
    ui_test::Click(*Editor().Button3);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(Editor().Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Editor().ComboBox1->Text(), "New");
    EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));
    EXPECT_EQ(GridValue(), grid);
}

TEST_F(PatternProgramTest, OkThatCannotWriteKeepsTheWindowOpen) {
    ui_test::SelectAllAndType(*Editor().ComboBox1, "Gems");
    {
        RefusedWrites refused;
        ASSERT_TRUE(refused.Active());
        ui_test::Click(*Editor().Button1);
    }
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, "Unable to write to win.ini.");
    EXPECT_TRUE(Editor().Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_NE(Editor().WinIni, nullptr);
    EXPECT_EQ(dir_.Read("win.ini"), desktop_);
}

}  // namespace
