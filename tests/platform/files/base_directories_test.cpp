// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/base_directories.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/find_in_any_case.h"
#include "tests/support/environment_setting.h"

namespace {

using Path = std::filesystem::path;
using Value = std::optional<std::string>;

// Checks the base directory lookups under set environments, and the search for names in any case
// in a real directory and in a plain list. PasswordHome reads the account's home from the password
// database, which is the expected answer where HOME is unset or empty. Each row of the directory
// table is put into the environment first, and then all four lookups run against it. The file
// search tests share a fixture that makes a new temporary directory for each test and removes it
// afterwards.
std::string PasswordHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

TEST(BaseDirectories, FollowTheEnvironmentAndIgnoreRelativeValues) {
    struct Case {
        Value home, config, data, runtime;
        std::string expectedHome, expectedConfig, expectedData, expectedRuntime;
    };
    const std::string password = PasswordHome();
    const Case cases[] = {
        {"/h", "/c", "/d", "/r", "/h", "/c", "/d", "/r"},
        {"/h", std::nullopt, std::nullopt, std::nullopt, "/h", "/h/.config", "/h/.local/share", ""},
        {"/h", "rel/c", "rel/d", "rel/r", "/h", "/h/.config", "/h/.local/share", ""},
        {"/h", "", "", "", "/h", "/h/.config", "/h/.local/share", ""},
        // A trailing slash is kept as written: callers build names on the text.
        {"/h/", std::nullopt, std::nullopt, "/r/", "/h/", "/h/.config", "/h//.local/share", "/r/"},
        // A relative home still places the configuration; the data has no place then.
        {"rel", std::nullopt, std::nullopt, std::nullopt, "rel", "rel/.config", "", ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, password, password + "/.config",
         "", ""},
        {"", std::nullopt, "/d", std::nullopt, password, password + "/.config", "/d", ""},
    };
    for (const Case& c : cases) {
        // The four settings are named objects so that they last to the end of the loop body, past
        // the lookups; unnamed temporaries would be gone before the first one.
        const EnvironmentSetting home("HOME", c.home);
        const EnvironmentSetting config("XDG_CONFIG_HOME", c.config);
        const EnvironmentSetting data("XDG_DATA_HOME", c.data);
        const EnvironmentSetting runtime("XDG_RUNTIME_DIR", c.runtime);
        const std::string label = "HOME=" + c.home.value_or("(unset)");
        EXPECT_EQ(HomeDirectory(), Path(c.expectedHome)) << label;
        EXPECT_EQ(ConfigHome(), Path(c.expectedConfig)) << label;
        // Compared as text, because path equality goes element by element and would take
        // "/h//.local/share" and "/h/.local/share" as the same.
        EXPECT_EQ(DataHome().string(), c.expectedData) << label;
        EXPECT_EQ(RuntimeHome().string(), c.expectedRuntime) << label;
    }
}

class FindInAnyCaseTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so the template must be a writable
        // string and is copied to directory_ only after the call.
        std::string templ = (std::filesystem::temp_directory_path() / "case-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        directory_ = templ;
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    // The unnamed stream closes at the end of the statement, so the file is complete when this
    // returns.
    void MakeFile(const std::string& name) { std::ofstream(directory_ / name) << "x"; }

    Path directory_;
};

TEST_F(FindInAnyCaseTest, TakesTheFirstMatchInByteOrderAndOnlyWhatIsAccepted) {
    MakeFile("win.INI");
    MakeFile("WIN.ini");
    std::filesystem::create_directory(directory_ / "Win.ini");
    MakeFile("other.ini");
    const auto regularFile = [](const Path& path) {
        return std::filesystem::is_regular_file(path);
    };
    // Capitals sort before small letters in byte order, so "WIN.ini" comes before "Win.ini" and
    // "win.INI", whatever order the directory lists them in.
    EXPECT_EQ(FindInAnyCase(directory_, "win.ini"), directory_ / "WIN.ini");
    EXPECT_EQ(FindInAnyCase(directory_, "WIN.INI"), directory_ / "WIN.ini");
    EXPECT_EQ(FindInAnyCase(directory_, "win.ini", regularFile), directory_ / "WIN.ini");
    std::filesystem::remove(directory_ / "WIN.ini");
    // The directory sorts first but is not accepted.
    EXPECT_EQ(FindInAnyCase(directory_, "win.ini"), directory_ / "Win.ini");
    EXPECT_EQ(FindInAnyCase(directory_, "win.ini", regularFile), directory_ / "win.INI");
    EXPECT_EQ(FindInAnyCase(directory_, "control.ini"), Path());
    // A directory that does not exist gives the same empty path as a name without a match.
    EXPECT_EQ(FindInAnyCase(directory_ / "missing", "win.ini"), Path());
}

TEST(FindInAnyCaseNames, FindsInAListWithoutRegardToCase) {
    const std::vector<std::string> names = {"b.txt", "CONTROL.INI", "Control.ini"};
    // The answer is the list's own spelling, not the one asked for.
    EXPECT_EQ(FindInAnyCase(names, "control.ini"), std::optional<std::string>("CONTROL.INI"));
    EXPECT_EQ(FindInAnyCase(names, "B.TXT"), std::optional<std::string>("b.txt"));
    EXPECT_EQ(FindInAnyCase(names, "win.ini"), std::nullopt);
    EXPECT_EQ(FindInAnyCase(std::vector<std::string>{}, "win.ini"), std::nullopt);
}

}  // namespace
