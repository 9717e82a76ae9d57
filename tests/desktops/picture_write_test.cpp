// A picture write cut short by a kill or a power loss before any one of its steps: the next write
// of the same scene leaves no temporary file behind and names a whole picture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/write_faults.h"
#include "support/temp_windows_dir.h"
#include "system/display/png_picture_file.h"
#include "tests/desktops/scenes.h"

namespace fs = std::filesystem;

namespace {

// The directory's order is unspecified, so comparing the result with a list is reliable only when
// one name is expected.
std::vector<std::string> NamesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(PictureWrites, APowerLossAtAnyStepLeavesNoTemporaryFileAndTheNextWriteNamesAWholePicture) {
    TempWindowsDir dir;
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards oldData only
    // tells whether the variable was set at all.
    const std::string keptData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const fs::path folder = dir.Path() / "backdrop";
    const TDesktopScene scene = PatternScene();
    const auto writePicture = [&] { return TScenePictures(scene).WholeScreen(); };

    std::vector<std::pair<std::string, WriteStep>> steps;
    // A first run without faults records each step and its file name. Returning 0 lets the step go
    // ahead, and the number of steps sets how many cuts are tried.
    SetWriteFaultHook([&](std::string_view name, WriteStep step) {
        steps.emplace_back(name, step);
        return 0;
    });
    writePicture();
    SetWriteFaultHook(nullptr);
    ASSERT_GT(steps.size(), 0u);

    for (std::size_t cut = 0; cut < steps.size(); ++cut) {
        SCOPED_TRACE("power lost before step " + std::to_string(cut));
        // Each cut starts without pictures, so the child goes through the same steps as the
        // recorded run.
        fs::remove_all(folder);
        const pid_t writer = fork();
        if (writer == 0) {
            std::size_t step = 0;
            SetWriteFaultHook([&](std::string_view, WriteStep) {
                // The hook runs before its step, so with cut at 2 steps 0 and 1 are done and step
                // 2 is not. Reaching the cut exits with 0; finishing the write exits with 1, which
                // the parent rejects.
                if (step++ == cut) {
                    _exit(0);
                }
                return 0;
            });
            writePicture();
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // What was not flushed to disk before the cut is lost.
        bool flushed = false;
        for (std::size_t i = 0; i < cut; ++i) {
            flushed = flushed || steps[i].second == WriteStep::kFlush;
        }
        for (const std::string& name : NamesIn(folder)) {
            // Emptying the files imitates names that reached the disk without their data. Only the
            // file named by the first step keeps its content, and only if a flush came before the
            // cut.
            if (!flushed || name != steps.front().first) {
                fs::resize_file(folder / name, 0);
            }
        }

        const std::optional<TPictureFile> picture = writePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{steps.front().first});
        ExpectPatternPicture(picture->Path, {0, 0, scene.ScreenWidth, scene.ScreenHeight});
    }
    if (oldData) {
        setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
