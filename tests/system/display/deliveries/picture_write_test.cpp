// SPDX-License-Identifier: GPL-3.0-or-later
// A picture write cut short by a kill or a power loss before any one of its steps: the next write
// of the same scene leaves no temporary file behind and names a whole picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "system/display/scene_pictures.h"
#include "tests/support/power_loss.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/system/display/deliveries/scenes.h"

namespace fs = std::filesystem;

namespace {

// Records the steps of one full picture write, then repeats the write once per step with the cut
// placed just before it, empties the files that had not been flushed by then, and writes again
// over the remains. The folder must then list exactly one name, that of the first recorded step,
// and the picture must match the pattern at full screen size. XDG_DATA_HOME points at a temporary
// folder meanwhile and is put back at the end.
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
    // Copied because the setenv below may invalidate what getenv returned; afterwards the old
    // pointer only tells whether the variable was set at all.
    const std::string keptData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const fs::path folder = dir.Path() / "backdrop";
    const TDesktopScene scene = PatternScene();
    const auto writePicture = [&] { return TScenePictures(scene).WholeScreen(); };

    const WriteSteps steps = StepsOf([&] { writePicture(); });
    ASSERT_GT(steps.size(), 0u);

    for (std::size_t cut = 0; cut < steps.size(); ++cut) {
        SCOPED_TRACE("power lost before step " + std::to_string(cut));
        // Each cut has to fall in a write that starts from nothing, not from the previous round's
        // finished picture.
        fs::remove_all(folder);
        ASSERT_TRUE(RunCutBefore(cut, [&] { writePicture(); }));
        for (const std::string& name : NamesIn(folder)) {
            // A name can survive a power loss without its data, so a file not yet flushed at the
            // cut is emptied.
            if (!FlushedBefore(steps, cut, name)) {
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
