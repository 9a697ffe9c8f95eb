#include "platform/registry/Registry.h"

#include "platform/files/FileTools.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/wording/UserText.h"
#include "platform/xdg/XdgPaths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {

struct HiveSession;
void KeepForNextSession(const std::string& file, std::string bytes, Hive hive);

struct HiveSession {
    std::string File;
    bool Writable = false;
    bool Dirty = false;
    // Why this session's changes cannot be written, when the folder refuses
    // the lock file: what it holds is still read, and a session that changes
    // nothing has nothing to write.
    std::string WriteRefused;
    int LockFd = -1;
    std::optional<Hive> Data;
    // Counts the deletions of keys: a key found before the last one may
    // be gone, one found since is still where it was.
    std::uint64_t Deletions = 0;
    // The bytes of the file as Data was read from them or last written.
    std::optional<std::string> Bytes;

    HiveSession() = default;
    HiveSession(const HiveSession&) = delete;
    HiveSession& operator=(const HiveSession&) = delete;
    ~HiveSession()
    {
        if (Data && Bytes && !Dirty)
            KeepForNextSession(File, std::move(*Bytes), std::move(*Data));
        if (LockFd >= 0)
            ::close(LockFd); // releases the flock
    }
};

// The hive of the last session of each file, with the bytes it was read
// from: the settings are read at a start and written at the close, and the
// close need not parse again what the start read when the file still holds
// the same bytes (comparing them costs a fraction of parsing them).
struct KeptHive {
    std::string Bytes;
    Hive Data;
};

inline std::mutex& KeptMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: taking a large hive apart would only delay the end of
// the program, which gives the memory back at once.
inline std::map<std::string, KeptHive>& Kept()
{
    static auto* kept = new std::map<std::string, KeptHive>;
    return *kept;
}

void KeepForNextSession(const std::string& file, std::string bytes, Hive hive)
{
    std::lock_guard guard(KeptMutex());
    Kept().insert_or_assign(file, KeptHive{std::move(bytes), std::move(hive)});
}

inline std::optional<Hive> TakeKept(const std::string& file, const std::string& bytes)
{
    std::lock_guard guard(KeptMutex());
    auto it = Kept().find(file);
    if (it == Kept().end())
        return std::nullopt;
    std::optional<Hive> hive;
    if (it->second.Bytes == bytes)
        hive.emplace(std::move(it->second.Data));
    Kept().erase(it);
    return hive;
}

} // namespace detail

namespace {

using detail::HiveSession;
using detail::TakeKept;

// Writing sessions of this process, by hive file: a second key opened on the
// same hive must join the first, or its flock would wait for ourselves.
std::mutex& SessionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::weak_ptr<HiveSession>>& WritingSessions()
{
    static std::map<std::string, std::weak_ptr<HiveSession>> sessions;
    return sessions;
}

std::string FolderOf(const std::string& file)
{
    return file.substr(0, file.rfind('/'));
}

bool Fail(RegistryError& error, RegistryErrorKind kind, std::string message)
{
    error.Kind = kind;
    error.Message = std::move(message);
    return false;
}

// A message in the user's language; %1 and %2 take the values.
std::string Said(const char* text, const std::vector<std::string>& values = {})
{
    return UserText("platform::Registry", text, values);
}

std::string SystemReason()
{
    return std::strerror(errno);
}

// The file system or its permissions refuse, as opposed to a path that is wrong.
bool Refused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

bool LockFile(int fd, int operation)
{
    while (::flock(fd, operation) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Reads and parses the hive file; a missing file is an empty hive.
bool LoadHive(HiveSession& session, const std::string& rootName, RegistryError& error)
{
    std::string bytes;
    const UniqueFd file(::open(session.File.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno != ENOENT)
            return Fail(error, RegistryErrorKind::Io,
                        Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" cannot be read: %2"),
                             {session.File, SystemReason()}));
    } else {
        char buffer[65536];
        // One byte past the limit is enough for the parser to refuse the
        // file, naming the line where the limit is passed.
        while (bytes.size() <= kHiveMaxBytes) {
            const ssize_t got = ::read(file.Get(), buffer, std::min(sizeof buffer, kHiveMaxBytes + 1 - bytes.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return Fail(error, RegistryErrorKind::Io,
                            Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" cannot be read: %2"),
                                 {session.File, SystemReason()}));
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (!file.Valid()) {
        session.Data.emplace(rootName);
        return true;
    }
    if ((session.Data = TakeKept(session.File, bytes))) {
        session.Bytes = std::move(bytes);
        return true;
    }
    HiveParseError parseError;
    session.Data = ParseHive(bytes, rootName, parseError);
    if (session.Data)
        session.Bytes = std::move(bytes);
    if (!session.Data)
        return Fail(error, RegistryErrorKind::Unparseable,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" is damaged at line %2: %3."),
                         {session.File, std::to_string(parseError.Line), parseError.Reason}));
    return true;
}

std::shared_ptr<HiveSession> OpenWritingSession(const std::string& file, const std::string& rootName,
                                                bool mayCreateFolder, RegistryError& error)
{
    auto session = std::make_shared<HiveSession>();
    session->File = file;
    session->Writable = true;
    const auto readOnly = [&](std::string why) -> std::shared_ptr<HiveSession> {
        session->WriteRefused = std::move(why);
        return LoadHive(*session, rootName, error) ? session : nullptr;
    };
    const std::string folder = FolderOf(file);
    if (mayCreateFolder && !MakeFolders(folder)) {
        std::string why = Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry folder \"%1\" cannot be made: %2"),
                               {folder, SystemReason()});
        if (Refused(errno))
            return readOnly(std::move(why));
        Fail(error, RegistryErrorKind::Io, std::move(why));
        return nullptr;
    }
    const std::string lockName = file + ".lock";
    session->LockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int openError = errno;
    if (session->LockFd < 0 && Refused(openError)) {
        // An flock needs no write access: a lock file that may not be
        // written (read-only, immutable) still serves when opened for reading.
        session->LockFd = ::open(lockName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (session->LockFd < 0) {
            errno = openError;
            return readOnly(
                Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry lock file \"%1\" cannot be made: %2"),
                     {lockName, SystemReason()}));
        }
    }
    if (session->LockFd < 0) {
        errno = openError;
        if (errno == ENOENT && !mayCreateFolder) {
            Fail(error, RegistryErrorKind::NotFound,
                 Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" does not exist."), {file}));
            return nullptr;
        }
        Fail(error, RegistryErrorKind::Io,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry lock file \"%1\" cannot be opened: %2"),
                  {lockName, SystemReason()}));
        return nullptr;
    }
    if (!LockFile(session->LockFd, LOCK_EX)) {
        Fail(error, RegistryErrorKind::Io,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry lock file \"%1\" cannot be locked: %2"),
                  {lockName, SystemReason()}));
        return nullptr;
    }
    if (!LoadHive(*session, rootName, error))
        return nullptr;
    return session;
}

std::shared_ptr<HiveSession> OpenReadingSession(const std::string& file, const std::string& rootName,
                                                RegistryError& error)
{
    auto session = std::make_shared<HiveSession>();
    session->File = file;
    // The lock only keeps a read from overlapping a writer's read-modify-write;
    // the rename makes every read see a whole file anyway, so a folder in
    // which the lock file cannot be had is read without it.
    const std::string lockName = file + ".lock";
    int lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0)
        lockFd = ::open(lockName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd >= 0 && !LockFile(lockFd, LOCK_SH)) {
        ::close(lockFd);
        lockFd = -1;
    }
    const bool loaded = LoadHive(*session, rootName, error);
    if (lockFd >= 0)
        ::close(lockFd);
    return loaded ? session : nullptr;
}

// The file a write replaces: a hive that is a symbolic link (a dotfiles
// setup) stays one, and its target gets the new text.
std::string WrittenFile(std::string file)
{
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(file.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return file;
        target.resize(static_cast<std::size_t>(length));
        file = target.starts_with('/') ? target : FolderOf(file) + "/" + target;
    }
    return file;
}

// Temporary files of this hive left by writers that were killed before
// their rename. Only a writer holding the exclusive lock, as the caller
// does, makes one, so none of another process is in use now; that its
// process is gone is checked all the same.
void RemoveStaleTemporaries(const std::string& file)
{
    const std::string folder = FolderOf(file);
    platform::RemoveStaleTemporaries(folder, file.substr(folder.size() + 1) + ".", ".tmp");
}

bool Commit(HiveSession& session, RegistryError& error)
{
    if (!session.Writable || !session.Dirty)
        return true;
    if (!session.WriteRefused.empty())
        return Fail(error, RegistryErrorKind::Io, session.WriteRefused);
    // The keys' paths are held to the limit as they are made, and values
    // to the line's; a hive of them all that comes to more than the reader
    // takes is refused here, and the file stays as it was.
    if (session.Data->KeyPathBytes() > kHiveMaxKeyPathBytes)
        return Fail(
            error, RegistryErrorKind::Io,
            Said(QT_TRANSLATE_NOOP("platform::Registry",
                                   "The registry file \"%1\" cannot be written: it would be larger than 256 MB"),
                 {session.File}));
    const std::string text = FormatHive(*session.Data);
    if (text.size() > kHiveMaxBytes)
        return Fail(
            error, RegistryErrorKind::Io,
            Said(QT_TRANSLATE_NOOP("platform::Registry",
                                   "The registry file \"%1\" cannot be written: it would be larger than 256 MB"),
                 {session.File}));
    const std::string target = WrittenFile(session.File);
    RemoveStaleTemporaries(target);
    // Beside the file it replaces, so that the rename never crosses a file
    // system, also when the hive is a link to another one.
    ReplaceOptions options;
    options.temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    ReplaceStep failed = ReplaceStep::None;
    if (!ReplaceFileWith(target, text, options, &failed)) {
        if (failed == ReplaceStep::Create)
            return Fail(error, RegistryErrorKind::Io,
                        Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" cannot be made: %2"),
                             {options.temporary, SystemReason()}));
        return Fail(error, RegistryErrorKind::Io,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The registry file \"%1\" cannot be written: %2"),
                         {session.File, SystemReason()}));
    }
    session.Bytes = text;
    session.Dirty = false;
    return true;
}

std::string JoinPath(const std::string& base, std::string_view name)
{
    return base.empty() ? std::string(name) : base + "\\" + std::string(name);
}

} // namespace

std::string RegistryRootName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string HiveFilePath(RegistryRoot root)
{
    return ConfigHome() + "/dustrel/registry/" + RegistryRootName(root) + ".reg";
}

RegistryKey::RegistryKey(std::shared_ptr<detail::HiveSession> session, std::string path, bool writable)
    : session_(std::move(session)),
      path_(std::move(path)),
      writable_(writable)
{
}

RegistryKey::~RegistryKey()
{
    RegistryError ignored;
    Close(ignored);
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    if (this != &other) {
        RegistryError ignored;
        Close(ignored);
        session_ = std::move(other.session_);
        path_ = std::move(other.path_);
        writable_ = other.writable_;
        key_ = other.key_;
        seenDeletions_ = other.seenDeletions_;
    }
    return *this;
}

RegistryKey RegistryKey::Open(RegistryRoot root, std::string_view path, RegistryAccess access, bool create,
                              RegistryError& error)
{
    error = {};
    if (!ValidKeyPath(path)) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key name \"%1\" is not valid."), {std::string(path)}));
        return {};
    }
    if (create && access != RegistryAccess::Write) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "A key opened for reading cannot be created.")));
        return {};
    }
    const std::string file = HiveFilePath(root);
    const std::string rootName = RegistryRootName(root);

    std::shared_ptr<HiveSession> session;
    {
        std::lock_guard guard(SessionsMutex());
        auto& sessions = WritingSessions();
        if (auto it = sessions.find(file); it != sessions.end())
            session = it->second.lock();
        if (!session && access == RegistryAccess::Write) {
            session = OpenWritingSession(file, rootName, create || path.empty(), error);
            if (session)
                sessions[file] = session;
        }
    }
    if (!session && access == RegistryAccess::Read)
        session = OpenReadingSession(file, rootName, error);
    if (!session) {
        if (error.Kind == RegistryErrorKind::NotFound)
            error.Message = Said(QT_TRANSLATE_NOOP("platform::Registry", "The key \"%1\" does not exist."),
                                 {rootName + "\\" + std::string(path)});
        return {};
    }

    const bool writable = access == RegistryAccess::Write;
    if (path.empty())
        return RegistryKey(std::move(session), {}, writable);
    if (const HiveKey* key = session->Data->FindKey(path))
        return RegistryKey(std::move(session), std::string(key->Path()), writable);
    if (!create) {
        Fail(error, RegistryErrorKind::NotFound,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key \"%1\" does not exist."),
                  {rootName + "\\" + std::string(path)}));
        return {};
    }
    HiveKey& made = session->Data->CreateKey(path);
    session->Dirty = true;
    return RegistryKey(session, std::string(made.Path()), writable);
}

HiveKey* RegistryKey::Key() const
{
    if (!session_)
        return nullptr;
    // A value of a key of thousands is found by its name's hash alone, not
    // after a walk down the key's path for every value.
    if (!key_ || seenDeletions_ != session_->Deletions) {
        key_ = session_->Data->FindKey(path_);
        seenDeletions_ = session_->Deletions;
    }
    return key_;
}

RegistryKey RegistryKey::OpenSubkey(std::string_view name, bool create, RegistryError& error) const
{
    error = {};
    if (!session_) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key is not open.")));
        return {};
    }
    if (name.empty() || !ValidKeyPath(name)) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key name \"%1\" is not valid."), {std::string(name)}));
        return {};
    }
    if (create && !writable_) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "A key opened for reading cannot be created.")));
        return {};
    }
    const std::string full = JoinPath(path_, name);
    if (create && !ValidKeyPath(full)) {
        Fail(error, RegistryErrorKind::InvalidArgument,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key name \"%1\" is not valid."), {full}));
        return {};
    }
    if (const HiveKey* key = session_->Data->FindKey(full))
        return RegistryKey(session_, std::string(key->Path()), writable_);
    if (!create) {
        Fail(error, RegistryErrorKind::NotFound,
             Said(QT_TRANSLATE_NOOP("platform::Registry", "The key \"%1\" does not exist."), {full}));
        return {};
    }
    HiveKey& made = session_->Data->CreateKey(full);
    session_->Dirty = true;
    return RegistryKey(session_, std::string(made.Path()), writable_);
}

std::optional<RegistryValue> RegistryKey::QueryValue(std::string_view name) const
{
    if (!session_)
        return std::nullopt;
    const HiveKey* key = Key();
    if (!key)
        return std::nullopt;
    const HiveValue* value = key->FindValue(name);
    if (!value)
        return std::nullopt;
    return value->Value;
}

bool RegistryKey::SetStringValue(std::string_view name, std::string_view text, RegistryError& error)
{
    error = {};
    if (!session_)
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key is not open.")));
    if (!writable_)
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key is open for reading only.")));
    if (!ValidValueName(name))
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "A value name cannot hold a line break.")));
    if (!StorableText(text))
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry",
                                           "A text with a line break in it must be valid UTF-8 to be stored.")));
    HiveKey* key = path_.empty() ? &session_->Data->CreateKey({}) : Key();
    if (!key)
        return Fail(error, RegistryErrorKind::NotFound,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key \"%1\" has been deleted."), {path_}));
    HiveValue* value = key->FindValue(name);
    if (value && value->Value.Type == RegistryType::Sz && value->Value.Text == text)
        return true;
    if (!value)
        value = &key->PutValue(HiveValue{std::string(name), {}, {}});
    value->Value = RegistryValue{RegistryType::Sz, std::string(text), {}};
    value->Source.clear();
    session_->Dirty = true;
    return true;
}

bool RegistryKey::DeleteSubkeyTree(std::string_view name, RegistryError& error)
{
    error = {};
    if (!session_)
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key is not open.")));
    if (!writable_)
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key is open for reading only.")));
    if (name.empty() || !ValidKeyPath(name))
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key name \"%1\" is not valid."),
                         {std::string(name)}));
    if (session_->Data->DeleteKeyTree(JoinPath(path_, name))) {
        session_->Dirty = true;
        ++session_->Deletions;
    }
    return true;
}

std::vector<std::string> RegistryKey::SubkeyNames() const
{
    return session_ ? session_->Data->SubkeyNames(path_) : std::vector<std::string>{};
}

std::vector<std::string> RegistryKey::ValueNames() const
{
    std::vector<std::string> names;
    if (const HiveKey* key = Key())
        for (const HiveValue& value : key->Values())
            names.push_back(value.Name);
    return names;
}

bool RegistryKey::Flush(RegistryError& error)
{
    error = {};
    if (!session_)
        return true;
    return Commit(*session_, error);
}

bool RegistryKey::Close(RegistryError& error)
{
    error = {};
    // The keys of a session share its changes, and the last of them to go
    // writes them: a save that moves from key to key writes the hive once,
    // not once for every key it leaves.
    const bool flushed = !session_ || session_.use_count() > 1 || Commit(*session_, error);
    session_.reset();
    path_.clear();
    key_ = nullptr;
    return flushed;
}

bool DeleteRegistryKeyTree(RegistryRoot root, std::string_view path, RegistryError& error)
{
    error = {};
    if (path.empty() || !ValidKeyPath(path))
        return Fail(error, RegistryErrorKind::InvalidArgument,
                    Said(QT_TRANSLATE_NOOP("platform::Registry", "The key name \"%1\" is not valid."),
                         {std::string(path)}));
    const std::size_t sep = path.rfind('\\');
    const std::string_view parent = sep == std::string_view::npos ? std::string_view() : path.substr(0, sep);
    const std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
    RegistryKey key = RegistryKey::Open(root, parent, RegistryAccess::Write, false, error);
    if (!key.IsOpen()) {
        if (error.Kind != RegistryErrorKind::NotFound)
            return false;
        error = {};
        return true;
    }
    if (!key.DeleteSubkeyTree(name, error))
        return false;
    return key.Close(error);
}

} // namespace platform
