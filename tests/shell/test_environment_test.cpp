// The tests' own folders: settings, running copies and desktop data stay inside the build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(TestEnvironment, UserFoldersPointIntoTheBuildFolder)
{
    const struct {
        const char *variable;
        const char *folder;
    } cases[] = {
        {"XDG_CONFIG_HOME", "/test-settings"},
        {"XDG_RUNTIME_DIR", "/test-runtime"},
        {"XDG_DATA_HOME", "/test-data"},
        {"QT_QPA_PLATFORM", "offscreen"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.variable);
        const char *value = std::getenv(entry.variable);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(std::string(value).ends_with(entry.folder)) << value;
    }
}
