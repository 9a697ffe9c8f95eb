#pragma once
// The registry, realised as one hive file per root:
// $XDG_CONFIG_HOME/dustrel/registry/<root>.reg (see HiveFile.h for the text).
//
// A key opened for writing takes an exclusive flock on the lock file beside
// the hive (<root>.reg.lock) and holds it, through every key opened from it,
// until the last of them is closed; its changes are made in memory and
// written at a Flush or when that last key is closed, atomically (a
// temporary file of this process, fsync, rename over the hive; through a
// link, beside its target). So two programs writing at once never lose
// each other's values. A write needs the lock; a session that changes
// nothing writes nothing, so a folder that refuses the lock file is read
// all the same and only a change fails there. A key opened for reading takes the lock shared just
// long enough to read the file. Within one process, keys of the same hive
// opened while a writing key is open share its view and its lock.
//
// A hive that cannot be parsed is never written: opening fails with a
// message that names the file and the line.

#include "platform/registry/HiveFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryAccess { Read, Write };

enum class RegistryErrorKind {
    None,
    NotFound,        // the key does not exist (and was not to be created)
    Unparseable,     // the hive file is damaged; it is left as it is
    Io,              // the file system refused (folder, lock, write, rename)
    InvalidArgument, // a name or text that cannot be stored
};

struct RegistryError {
    RegistryErrorKind Kind = RegistryErrorKind::None;
    std::string Message;
};

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
std::string RegistryRootName(RegistryRoot root);
// The hive file of a root, following $XDG_CONFIG_HOME as it is now.
std::string HiveFilePath(RegistryRoot root);

namespace detail {
struct HiveSession;
}

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens `path` ('\'-separated, below the root; empty for the root itself).
    // With `create` (Write access only) the key and any missing key above it
    // are made. On failure the key returned is not open and `error` says why.
    static RegistryKey Open(RegistryRoot root, std::string_view path, RegistryAccess access, bool create,
                            RegistryError& error);

    // A key below this one, in the same session.
    RegistryKey OpenSubkey(std::string_view name, bool create, RegistryError& error) const;

    bool IsOpen() const { return session_ != nullptr; }
    // The path as the hive spells it.
    const std::string& Path() const { return path_; }

    // The value with its type; nothing when the value (or the key) is missing.
    std::optional<RegistryValue> QueryValue(std::string_view name) const;
    // Sets a REG_SZ value, replacing a value of the same name of any type.
    bool SetStringValue(std::string_view name, std::string_view text, RegistryError& error);
    // Deletes the subkey with everything below it; a missing subkey is no error.
    bool DeleteSubkeyTree(std::string_view name, RegistryError& error);

    std::vector<std::string> SubkeyNames() const;
    std::vector<std::string> ValueNames() const;

    // Writes the session's changes to the hive file (nothing when unchanged).
    bool Flush(RegistryError& error);
    // Lets go of the key. The last key of a session flushes first, and the
    // lock goes with it; keys closed before it leave their changes to it.
    // The key is closed whether or not the flush succeeded.
    bool Close(RegistryError& error);

private:
    RegistryKey(std::shared_ptr<detail::HiveSession> session, std::string path, bool writable);
    // This key in the session's hive; nothing once it has been deleted.
    HiveKey* Key() const;

    std::shared_ptr<detail::HiveSession> session_;
    std::string path_;
    bool writable_ = false;
    mutable HiveKey* key_ = nullptr;
    mutable std::uint64_t seenDeletions_ = 0;
};

// Deletes `path` with everything below it; a missing key is no error.
bool DeleteRegistryKeyTree(RegistryRoot root, std::string_view path, RegistryError& error);

} // namespace platform
