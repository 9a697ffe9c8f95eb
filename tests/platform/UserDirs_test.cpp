// The user's download folder as xdg-user-dir gives it, read from
// user-dirs.dirs by ourselves; and the cache folder.

#include "platform/xdg/UserDirs.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(UserDirs, ReadsTheFileAsTheShellSourcesIt)
{
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/h/me/Downloads"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/h/me/Downloads"},
        {"XDG_DOWNLOAD_DIR=\"/srv/dl/\"\n", "/srv/dl"},
        // The last assignment counts.
        {"XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", "/h/me/b"},
        // "$HOME/" alone is the home folder (a folder the user switched off).
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "/h/me"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", "/h/me"},
        // Escapes of the writing tool.
        {"XDG_DOWNLOAD_DIR=\"$HOME/say \\\"hi\\\" \\$5\"\n", "/h/me/say \"hi\" $5"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9\x63hargements\"\r\n", "/h/me/T\xC3\xA9l\xC3\xA9\x63hargements"},
        {"  XDG_DOWNLOAD_DIR=$HOME/bare\n", "/h/me/bare"},
        // Not a folder the rules allow, or not this name: not set.
        {"XDG_DOWNLOAD_DIR=\"Downloads\"\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n", ""},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/x\"\n", ""},
        {"XDG_DOWNLOADS_DIR=\"$HOME/x\"\n", ""},
        {"", ""},
        // A bad line later leaves the good one before it.
        {"XDG_DOWNLOAD_DIR=\"$HOME/good\"\nXDG_DOWNLOAD_DIR=relative\n", "/h/me/good"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::UserDirectoryIn(c.text, "DOWNLOAD", "/h/me"), c.expected) << c.text;
}

TEST(UserDirs, FallsBackAsXdgUserDirDoes)
{
    testsupport::TestHome home;
    unsetenv("XDG_DOWNLOAD_DIR");
    // No file: the home folder.
    EXPECT_EQ(platform::UserDirectory("DOWNLOAD"), home.Home().string());
    // The environment, when the file does not set it.
    setenv("XDG_DOWNLOAD_DIR", "/srv/env-downloads/", 1);
    EXPECT_EQ(platform::UserDirectory("DOWNLOAD"), "/srv/env-downloads");
    // The file over the environment.
    testsupport::WriteFile(home.ConfigHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    EXPECT_EQ(platform::UserDirectory("DOWNLOAD"), (home.Home() / "Fetched").string());
    unsetenv("XDG_DOWNLOAD_DIR");

    EXPECT_EQ(platform::CacheHome(), (home.Home() / ".cache").string());
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(platform::CacheHome(), (home.Home() / ".cache").string());
}

} // namespace
