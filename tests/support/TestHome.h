/*
 * Sets HOME and four XDG variables for the whole process, so whatever looks them up afterwards
 * lands in one temporary tree. The constructor makes the root, then Set creates each folder and
 * exports its path; the destructor walks the tree to restore access before deleting it. Create the
 * object before the code under test reads these variables.
 */
#pragma once
// A private HOME with its XDG folders, inside one temporary folder, for the
// lifetime of one test. The real home folder is never touched.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testsupport {

class TestHome {
public:
    TestHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dustrel-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so pattern must be writable and
        // holds the real path afterwards.
        if (!mkdtemp(pattern.data()))
            std::abort();
        root_ = pattern;
        Set("HOME", root_ / "home");
        Set("XDG_CONFIG_HOME", root_ / "home/.config");
        Set("XDG_DATA_HOME", root_ / "home/.local/share");
        Set("XDG_CACHE_HOME", root_ / "home/.cache");
        Set("XDG_STATE_HOME", root_ / "home/.local/state");
    }
    ~TestHome()
    {
        std::error_code ec;
        // Tests may leave folders without write or search rights behind.
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // The walk yields a folder before descending into it, so the rights added here are in
            // place when increment opens it. Links are skipped because permissions would follow
            // them to their target, perhaps outside the tree.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(root_, ec);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path ConfigHome() const { return root_ / "home/.config"; }
    std::filesystem::path DataHome() const { return root_ / "home/.local/share"; }
    std::filesystem::path StateHome() const { return root_ / "home/.local/state"; }

private:
    static void Set(const char* name, const std::filesystem::path& value)
    {
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    }
    std::filesystem::path root_;
};

} // namespace testsupport
