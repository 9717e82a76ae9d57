// SPDX-License-Identifier: GPL-3.0-or-later
// OK under conditions a careless system or a hostile user makes: a lock held by another process,
// a live-settings store planted by someone else, a disk failing at any one of OK's writes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop_fixture.h"
#include "platform/files/write_faults.h"

namespace {

// Tests compare this file byte for byte after a failed OK, so line ends count as well as values.
const char* const kCatalogue =
    "[Patterns]\r\n(None)=(None)\r\nWeave=170 85 170 85 170 85 170 85\r\n";
// Every setting that ExpectEverySettingStored looks at starts with a different value here, for
// example BorderWidth 3 against 4 and IconSpacing 75 against 70. A match after OK therefore proves
// a write.
const std::string kWinIni =
    "[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\nTileWallPaper=0\r\nIconSpacing=75\r\n"
    "GridGranularity=0\r\nIconTitleWrap=0\r\n\r\n[windows]\r\nCursorBlinkRate=530\r\n"
    "BorderWidth=3\r\nScreenSaveTimeOut=120\r\nCoolSwitch=0\r\n";

// Prepares a full set of settings whose change OK has to store, and gives the two possible
// outcomes as helpers: one write error reported, or every setting stored. The tests differ in what
// stands in OK's way.
class DesktopHostileConditionsTest : public DesktopWindowTest {
  protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        // The title belongs to the process-wide Application object and is the caption of error
        // messages, so it is set to a known text here and put back in TearDown.
        savedTitle_ = Application->Title();
        Application->SetTitle("Desktop");
        dir_.Write("control.ini", kCatalogue);
        dir_.Write("win.ini", kWinIni);
        dir_.Write("leaves.bmp", "x");
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT leaves a test early, so a hook whose lambda refers to
        // that test's locals cannot outlive it into the next test.
        SetWriteFaultHook(nullptr);
        Application->SetTitle(savedTitle_);
        DesktopWindowTest::TearDown();
    }

    void ExpectOneWriteError() {
        // ASSERT_EQ leaves only this helper, not the calling test, but it does keep messages_[0]
        // from being read when there is no message.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
        EXPECT_EQ(messages_[0].Text, "Unable to write to win.ini.");
        EXPECT_EQ(messages_[0].Caption, "Desktop");
    }

    // What OK stored when it went through.
    void ExpectEverySettingStored() {
        EXPECT_EQ(WinIniValue("Desktop", "Pattern"), "170 85 170 85 170 85 170 85");
        EXPECT_EQ(WinIniValue("Desktop", "TileWallPaper"), "1");
        EXPECT_EQ(WinIniValue("Desktop", "Wallpaper"), "leaves.bmp");
        EXPECT_EQ(WinIniValue("Desktop", "IconSpacing"), "70");
        EXPECT_EQ(WinIniValue("Desktop", "GridGranularity"), "8");
        EXPECT_EQ(WinIniValue("Desktop", "IconTitleWrap"), "1");
        // The parameter is kept in seconds, so 180 stands for a delay of 3 minutes.
        EXPECT_EQ(WinIniValue("windows", "ScreenSaveTimeOut"), "180");
        EXPECT_EQ(WinIniValue("windows", "BorderWidth"), "4");
        EXPECT_EQ(WinIniValue("windows", "CoolSwitch"), "1");
    }

    std::string savedTitle_;
};

// A lock taken by another program on win.ini, held until the test lets it go.
class ForeignLock {
  public:
    // The lock needs a process of its own: fcntl record locks belong to a process and never
    // conflict within it. One pipe reports that the lock is taken, the other tells the child to
    // let go. If a pipe or the fork fails, held_ stays false and the test can see it through
    // Held().
    explicit ForeignLock(const std::filesystem::path& file) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(ready_[0]);
            // The child has to drop its copy of the write end; otherwise its own read below would
            // never see end of file when the parent closes the other copy.
            close(release_[1]);
            const int fd = open(file.c_str(), O_RDWR);
            // Zeroed l_start and l_len together with SEEK_SET cover the whole file, as a length of
            // 0 reaches to its end however far it grows.
            flock lock{};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            char byte = 1;
            // F_SETLK does not wait for a lock. The byte is sent only after it was granted, so its
            // arrival is the proof that the lock is held.
            if (fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 && write(ready_[1], &byte, 1) == 1) {
                // Blocks until the parent closes its end of the pipe; nothing is ever sent, so the
                // read returns at end of file.
                [[maybe_unused]] const ssize_t got = read(release_[0], &byte, 1);
            }
            // _exit skips the exit handlers and stream buffers the child inherited from the test
            // program, which would otherwise run or be written twice. The lock goes with the
            // process.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that exits without the lock
        // gives end of file here, not an endless wait.
        close(ready_[1]);
        close(release_[0]);
        char byte = 0;
        held_ = read(ready_[0], &byte, 1) == 1;
    }
    // Closing the release pipe ends the child's read. Waiting for its exit then makes sure that
    // the lock is gone once the destructor returns, and that no zombie is left.
    ~ForeignLock() {
        close(release_[1]);
        close(ready_[0]);
        if (child_ > 0) {
            waitpid(child_, nullptr, 0);
        }
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool Held() const { return held_; }

  private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

TEST_F(DesktopHostileConditionsTest,
       ALockHeldByAnotherProgramEndsOkWithTheErrorAndTheWindowGoesOn) {
    TForm1& form = OpenDesktop();
    ChangeEverySetting(form);
    {
        // The inner block sets how long the lock lasts: the second OK comes after its end, when
        // the file is free again.
        const ForeignLock lock(dir_.Path() / "win.ini");
        ASSERT_TRUE(lock.Held());
        ui_test::Click(*form.Button2);
        ExpectOneWriteError();
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(dir_.Read("win.ini"), kWinIni);
        EXPECT_EQ(dir_.Read("control.ini"), kCatalogue);
        // The window takes input again at once.
        ui_test::SelectAllAndType(*form.SpinEdit3, "6");
        EXPECT_EQ(form.SpinEdit3->Value(), 6);
    }
    // Brings the border width back to 4, the value ExpectEverySettingStored looks for; the 6 typed
    // above only showed that the window takes input.
    ui_test::SelectAllAndType(*form.SpinEdit3, "4");
    ui_test::Click(*form.Button2);
    // The count still includes the message from the first OK, so 1 means that the second added
    // none.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(form.Visible());
    ExpectEverySettingStored();
}

// Someone else's store under a runtime directory anyone may write would put its values into the
// window and from there into win.ini; the window keeps its own.
TEST_F(DesktopHostileConditionsTest, APlantedLiveSettingsStoreIsIgnored) {
    const std::filesystem::path run = dir_.Path() / "run";
    std::filesystem::create_directory(run / "backdrop");
    const std::string planted = "border=77\nicon-spacing=99\n";
    std::ofstream(run / "backdrop" / "system-parameters") << planted;
    std::filesystem::permissions(run, std::filesystem::perms::all);

    TForm1& form = OpenDesktop();
    // 3 comes from BorderWidth in win.ini; the planted store says 77.
    EXPECT_EQ(form.SpinEdit3->Value(), 3);
    ui_test::SelectAllAndType(*form.SpinEdit4, "70");
    ui_test::Click(*form.Button2);

    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(WinIniValue("windows", "BorderWidth"), "3");
    EXPECT_EQ(WinIniValue("Desktop", "IconSpacing"), "70");
    // The store must be left alone in both directions: not read into the window, and not written
    // by OK.
    EXPECT_EQ(dir_.Read("run/backdrop/system-parameters"), planted);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
}

// The disk fails at one step of one of OK's writes of win.ini, each write in turn: the window's
// own writes and those the system-parameter service makes for it alike.
TEST_F(DesktopHostileConditionsTest,
       AnIoErrorAtAnyOneOfOksWritesIsReportedOnceAndLeavesWinIniWhole) {
    // The loop below takes the step at index failing % 6 and the error at failing % 3: write 1
    // fails at kWrite with ENOSPC, write 6 at kOpen with EIO.
    const WriteStep steps[] = {WriteStep::kOpen,  WriteStep::kWrite,      WriteStep::kFlush,
                               WriteStep::kClose, WriteStep::kChangeMode, WriteStep::kRename};
    const int errors[] = {EIO, ENOSPC, EDQUOT};

    // How many times OK replaces win.ini when nothing fails.
    int writes = 0;
    {
        TempWindowsDir dir;
        dir.Write("control.ini", kCatalogue);
        dir.Write("win.ini", kWinIni);
        dir.Write("leaves.bmp", "x");
        // A hook result of 0 lets the step go on, any other is the errno it fails with. Counting
        // kOpen alone gives one count for each replacement of the file, however many steps that
        // takes.
        SetWriteFaultHook([&](std::string_view file, WriteStep step) {
            writes += file == "win.ini" && step == WriteStep::kOpen ? 1 : 0;
            return 0;
        });
        TForm1 form;
        ui_test::ShowAndActivate(form);
        ChangeEverySetting(form);
        // Opening the window and changing its settings may write win.ini too; starting again from
        // 0 leaves only the writes OK makes.
        writes = 0;
        ui_test::Click(*form.Button2);
        SetWriteFaultHook(nullptr);
        ASSERT_TRUE(messages_.empty());
        ASSERT_FALSE(form.Visible());
    }
    // Guards the loop below against running too few rounds to mean anything. Nine rounds are also
    // enough to reach each of the six steps.
    ASSERT_GE(writes, 9);

    for (int failing = 1; failing <= writes; ++failing) {
        const WriteStep failingStep = steps[failing % std::size(steps)];
        const int error = errors[failing % std::size(errors)];
        SCOPED_TRACE("write " + std::to_string(failing) + ", step " +
                     std::to_string(static_cast<int>(failingStep)) + ", errno " +
                     std::to_string(error));
        TempWindowsDir dir;
        dir.Write("control.ini", kCatalogue);
        dir.Write("win.ini", kWinIni);
        dir.Write("leaves.bmp", "x");
        // Each round ends with one message in the list, which would spoil the count of the next.
        messages_.clear();
        TForm1 form;
        ui_test::ShowAndActivate(form);
        ChangeEverySetting(form);

        int write = 0;
        std::string beforeFailingWrite;
        // Installed only after the settings were changed, so write number 1 is the first that OK
        // makes, just as in the counting run.
        SetWriteFaultHook([&](std::string_view file, WriteStep step) {
            if (file != "win.ini") {
                return 0;
            }
            // The counter moves only at kOpen, because && skips the increment at other steps. The
            // later steps of the same replacement therefore still see the number it was given.
            if (step == WriteStep::kOpen && ++write == failing) {
                beforeFailingWrite = dir.Read("win.ini");
            }
            // Fails one step of one write. With failing at 3, the third write fails at kClose with
            // EIO, and the two before it go through.
            return write == failing && step == failingStep ? error : 0;
        });
        ui_test::Click(*form.Button2);
        SetWriteFaultHook(nullptr);

        ExpectOneWriteError();
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(write, failing);  // OK went no further
        // The file is compared with its state just before the failing write, not with kWinIni, as
        // OK's earlier writes have already gone through and stay.
        EXPECT_EQ(dir.Read("win.ini"), beforeFailingWrite);
        EXPECT_EQ(dir.Read("control.ini"), kCatalogue);

        // The window goes on; OK again stores everything.
        ui_test::Click(*form.Button2);
        // Still the one message from the failed attempt: the second OK, with the hook gone,
        // reports nothing.
        EXPECT_EQ(messages_.size(), 1u);
        EXPECT_FALSE(form.Visible());
        ExpectEverySettingStored();
    }
}

}  // namespace
