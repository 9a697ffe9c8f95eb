#include "setup/Installation.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MenuGroup.h"
#include "platform/files/FileTools.h"
#include "platform/gui/Artwork.h"
#include "platform/language/Translations.h"
#include "platform/process/ProgramFile.h"
#include "platform/registry/Registry.h"
#include "platform/wording/UserText.h"
#include "platform/xdg/XdgPaths.h"
#include "setup/MenuGroup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

// An error text in the user's language, as UTF-8. %1, %2 and %3 take the
// names in one pass, byte for byte: a file name is bytes and may hold a
// '%' of its own.
std::string ErrorText(const char* text, const std::vector<std::string>& names = {})
{
    return platform::WithValues(QCoreApplication::translate("setup::Installation", text).toStdString(), names);
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!platform::WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

// Writes target afresh through a temporary file in its folder, renamed over
// it once complete: a reader, or a program running from the old file, never
// sees a part.
// False with errno set to the reason when the target was not replaced.
bool ReplaceFile(const std::string& target, mode_t mode, const std::function<bool(int)>& fill)
{
    platform::ReplaceOptions options;
    options.mode = static_cast<int>(mode);
    return platform::ReplaceFile(target, fill, options);
}

// The user's umask, read without changing it (umask(2) can only be read
// by setting it); the pair of calls is the fallback.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What this run changed, so that a failure part-way can take it back:
// folders it made, files it wrote (with the file that stood there before,
// kept aside under a hidden name in the same folder), and the machine hive
// as it was. Undone in the reverse order unless the run is kept.
class InstallationJournal {
public:
    InstallationJournal() = default;
    InstallationJournal(const InstallationJournal&) = delete;
    InstallationJournal& operator=(const InstallationJournal&) = delete;
    ~InstallationJournal()
    {
        if (!kept_)
            Undo();
    }

    void CreateFolders(const std::string& path)
    {
        std::vector<std::string> made;
        CreateFolderPath(path, &made);
        for (std::string& folder : made)
            steps_.push_back([folder = std::move(folder)] { rmdir(folder.c_str()); });
    }

    // Before target is written: a file standing there is moved aside, to
    // come back on undo; a folder stays where it is (the write fails).
    void BeforeWriting(const std::string& target)
    {
        struct stat status {};
        std::string aside;
        if (lstat(target.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
            const std::size_t slash = target.rfind('/');
            aside = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".before-XXXXXX";
            const int fd = mkostemp(aside.data(), O_CLOEXEC);
            if (fd >= 0)
                close(fd);
            if (fd < 0 || rename(target.c_str(), aside.c_str()) != 0) {
                // Kept in place: the write replaces it and undo cannot bring
                // it back, but nothing is lost that the user would miss
                // more than the installation.
                if (fd >= 0)
                    unlink(aside.c_str());
                aside.clear();
                steps_.push_back([] {});
                return;
            }
            setAside_.push_back(aside);
        }
        steps_.push_back([target, aside] {
            unlink(target.c_str());
            if (!aside.empty())
                rename(aside.c_str(), target.c_str());
        });
    }

    // Before the machine hive is written: its bytes, or its absence, and
    // the folders above it that do not exist yet.
    void BeforeRegistry()
    {
        const std::string hive = platform::HiveFilePath(platform::RegistryRoot::LocalMachine);
        const std::string lock = hive + ".lock";
        std::optional<std::string> bytes = ReadWhole(hive);
        struct stat status {};
        const mode_t mode = stat(hive.c_str(), &status) == 0 ? status.st_mode & 0777 : 0600;
        const bool lockExisted = lstat(lock.c_str(), &status) == 0;
        std::vector<std::string> missing;
        for (std::string folder = hive.substr(0, hive.rfind('/'));
             !folder.empty() && lstat(folder.c_str(), &status) != 0 && errno == ENOENT;
             folder = folder.substr(0, folder.rfind('/')))
            missing.push_back(folder);
        steps_.push_back([hive, lock, bytes = std::move(bytes), mode, lockExisted, missing = std::move(missing)] {
            // Under the hive's lock, as every writer of it works.
            const int locked = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (locked >= 0)
                flock(locked, LOCK_EX);
            if (bytes) {
                platform::ReplaceOptions options;
                options.temporary = hive + ".XXXXXX";
                options.mode = static_cast<int>(mode);
                platform::ReplaceFileWith(hive, *bytes, options);
            } else {
                unlink(hive.c_str());
            }
            if (!lockExisted)
                unlink(lock.c_str());
            if (locked >= 0)
                close(locked);
            for (const std::string& folder : missing)
                rmdir(folder.c_str());
        });
    }

    // The run is done: the files kept aside go.
    void Keep()
    {
        kept_ = true;
        for (const std::string& aside : setAside_)
            unlink(aside.c_str());
    }

private:
    void Undo()
    {
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
            (*step)();
        steps_.clear();
    }

    std::vector<std::function<void()>> steps_;
    std::vector<std::string> setAside_;
    bool kept_ = false;
};

// Why a folder that CreateFolderPath was to make is missing: the error of
// making its first missing level.
int MissingFolderReason(const std::string& folder)
{
    for (std::size_t sep = folder.find('/', 1);; sep = folder.find('/', sep + 1)) {
        const std::string part = folder.substr(0, sep);
        struct stat status {};
        if (!part.empty() && stat(part.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return errno;
            if (mkdir(part.c_str(), 0777) != 0)
                return errno;
            rmdir(part.c_str());
            return ENOENT;
        }
        if (sep == std::string::npos)
            return ENOENT;
    }
}

// The registry's reason as a sentence of its own, below the design's text.
std::string WithReason(const std::string& text, const platform::RegistryError& error)
{
    if (error.Message.empty())
        return text;
    std::string reason = error.Message;
    if (reason.back() != '.')
        reason += '.';
    return text + "\n" + reason;
}

// The three shortcuts of the program group. A desktop entry cannot open a
// help file the way the shell does, so the help entry asks the program for
// its help viewer. Docks match the program's windows to the one entry that
// names their class; the program tells its own entry by the name the menu
// gives it (the group folder's name, '-', the file's base name).
struct GroupShortcut {
    const char* shortcut;
    const char* argument;
    const char* description;
    const char* icon;
    const char* windowClass;
    // The program's own entry offers, in its context menu, to put the last
    // deletion back (a sweep nobody watched may have made it).
    bool undoAction = false;
};

constexpr GroupShortcut kGroupShortcuts[] = {
    {"Dustrel.lnk", nullptr, "Dustrel", "dustrel", "Dustrel", true},
    {"Dustrel Help.lnk", "-h", QT_TRANSLATE_NOOP("setup::Installation", "Dustrel Help"), "dustrel", nullptr},
    {"Uninstall Dustrel.lnk", "-u", QT_TRANSLATE_NOOP("setup::Installation", "Uninstall Dustrel"), "dustrel-uninstall",
     nullptr},
};

// The name of that context menu's item, in each language beside English.
constexpr char kUndoActionName[] = QT_TRANSLATE_NOOP("setup::Installation", "Undo Last Deletion");

// A desktop entry cannot take an icon out of a program file by its index,
// so the program's icons 0 and 1 go into the user's icon theme under the
// names the entries give. Failures pass silently, like the copies.
void InstallThemeIcons(InstallationJournal& journal)
{
    const std::pair<int, const char*> icons[] = {{0, "dustrel"}, {1, "dustrel-uninstall"}};
    for (const auto& [index, name] : icons) {
        for (const int size : kThemeIconSizes) {
            QFile resource(platform::ProgramIconFile(index, size));
            if (resource.fileName().isEmpty() || !resource.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = resource.readAll();
            const std::string folder = ThemeIconFolder(size);
            journal.CreateFolders(folder);
            const std::string file = folder + "/" + name + ".png";
            journal.BeforeWriting(file);
            ReplaceFile(file, 0644, [&bytes](int to) {
                return platform::WriteAll(to,
                                          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            });
        }
    }
}

// Each change is written at once, so that a failure is told against the
// key or value that could not be stored.
void RegisterUninstallEntry(const std::string& program)
{
    platform::RegistryError error;
    platform::RegistryKey uninstall =
        platform::RegistryKey::Open(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                                    platform::RegistryAccess::Write, true, error);
    platform::RegistryKey entry;
    if (uninstall.IsOpen())
        entry = uninstall.OpenSubkey("Dustrel", true, error);
    if (!entry.IsOpen() || !entry.Flush(error))
        throw InstallationError(
            WithReason(ErrorText(QT_TRANSLATE_NOOP("setup::Installation", "Failed to create key Dustrel")), error));
    const std::pair<const char*, std::string> values[] = {
        {"DisplayName", "Dustrel 1.0"},
        {"UninstallString", UninstallCommandLine(program)},
    };
    for (const auto& [name, text] : values) {
        if (!entry.SetStringValue(name, text, error) || !entry.Flush(error))
            throw InstallationError(
                WithReason(ErrorText(QT_TRANSLATE_NOOP("setup::Installation", "Failed to set data for '%1'"), {name}),
                           error));
    }
    entry.Close(error);
    uninstall.Close(error);
}

} // namespace

std::string ProgramGroupFolder()
{
    return platform::DataHome() + "/applications/Dustrel";
}

std::string ThemeIconFolder(int size)
{
    const std::string pixels = std::to_string(size);
    return platform::DataHome() + "/icons/hicolor/" + pixels + "x" + pixels + "/apps";
}

void CreateFolderPath(const std::string& path, std::vector<std::string>* made)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // The root (or an empty or relative remainder) is taken to exist.
    if (folder.empty() || IsFolder(folder))
        return;
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return;
    CreateFolderPath(folder.substr(0, slash + 1), made);
    if (mkdir(folder.c_str(), 0777) == 0 && made)
        made->push_back(folder);
}

unsigned InstalledModeBits(InstalledMode mode)
{
    const mode_t bits = mode == InstalledMode::Program ? 0755 : 0644;
    return bits & ~CurrentUmask();
}

bool CopyReplacing(const std::string& source, const std::string& target, InstalledMode mode, int* error)
{
    platform::UniqueFd from(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    bool copied = from.Get() >= 0 && fstat(from.Get(), &status) == 0;
    if (copied && !S_ISREG(status.st_mode)) {
        copied = false;
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    if (copied)
        copied = ReplaceFile(target, InstalledModeBits(mode), [&from](int to) { return CopyContents(from.Get(), to); });
    if (!copied && error)
        *error = errno;
    return copied;
}

std::string UninstallCommandLine(const std::string& programPath)
{
    if (programPath.find_first_of(" \t\"") == std::string::npos)
        return programPath + " -u";
    // The Windows command-line rules: a quote inside is \", and the
    // backslashes right before a quote (the closing one too) are doubled.
    std::string line = "\"";
    std::size_t backslashes = 0;
    for (const char c : programPath) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            line.append(2 * backslashes + 1, '\\');
        else
            line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, '\\');
    return line + "\" -u";
}

namespace {

std::string CopyErrorText(const std::string& source, const std::string& target, int error)
{
    return ErrorText(QT_TRANSLATE_NOOP("setup::Installation", "Cannot copy '%1' to '%2': %3"),
                     {source, target, std::strerror(error)});
}

// Every file of the medium is there and can be read, before anything is
// changed: a medium that lacks one installs nothing.
void CheckMedium(const std::string& sourceFolder, const std::string& installFolder)
{
    for (const DistributionFile& file : kDistributionFiles) {
        const std::string source = sourceFolder + file.source;
        platform::UniqueFd from(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat status {};
        int error = 0;
        if (from.Get() < 0 || fstat(from.Get(), &status) != 0)
            error = errno;
        else if (S_ISDIR(status.st_mode))
            error = EISDIR;
        else if (!S_ISREG(status.st_mode))
            error = EINVAL;
        if (error != 0)
            throw InstallationError(CopyErrorText(source, installFolder + "/" + file.installed, error));
    }
}

} // namespace

void Install(const std::string& installFolder, const std::string& setupProgramFile)
{
    const std::string sourceFolder = setupProgramFile.substr(0, setupProgramFile.rfind('/') + 1);
    CheckMedium(sourceFolder, installFolder);

    // Undone when anything below throws.
    InstallationJournal journal;
    journal.CreateFolders(installFolder);

    // A copy that fails stops here: what follows would point at files that
    // are not there, and the medium must stay whole for another try.
    for (const DistributionFile& file : kDistributionFiles) {
        const std::string source = sourceFolder + file.source;
        const std::string target = installFolder + "/" + file.installed;
        journal.BeforeWriting(target);
        int error = 0;
        if (!CopyReplacing(source, target, file.mode, &error)) {
            struct stat status {};
            // The folder could not be made: its reason says more than ENOENT.
            if (error == ENOENT && stat(source.c_str(), &status) == 0 && stat(installFolder.c_str(), &status) != 0)
                error = MissingFolderReason(installFolder);
            throw InstallationError(CopyErrorText(source, target, error));
        }
    }

    const std::string program = installFolder + "/Dustrel.exe";
    journal.BeforeRegistry();
    RegisterUninstallEntry(program);

    const std::string group = ProgramGroupFolder();
    journal.CreateFolders(group);
    InstallThemeIcons(journal);
    for (const GroupShortcut& entry : kGroupShortcuts) {
        platform::DesktopShortcut shortcut;
        shortcut.file = group + "/" + platform::DesktopEntryFileName(entry.shortcut);
        shortcut.targetPath = program;
        if (entry.argument)
            shortcut.arguments.push_back(entry.argument);
        shortcut.description = entry.description;
        // The entry's name is the shortcut's, and says the same as its
        // description: both in each language the programs speak, for the
        // menu of a desktop in that language.
        shortcut.localizedDescriptions = platform::TextInEveryLanguage("setup::Installation", entry.description);
        shortcut.localizedNames = shortcut.localizedDescriptions;
        shortcut.workingDirectory = installFolder;
        shortcut.iconName = entry.icon;
        // No category: the group's merged menu file places them, and a
        // category would list them loose in that category's menu too.
        if (entry.windowClass)
            shortcut.startupWmClass = entry.windowClass;
        if (entry.undoAction)
            shortcut.actions = {{"UndoLastDeletion",
                                 kUndoActionName,
                                 {"--undo"},
                                 platform::TextInEveryLanguage("setup::Installation", kUndoActionName)}};
        journal.BeforeWriting(shortcut.file);
        platform::WriteDesktopEntry(shortcut);
    }
    // The menu group's files go through the journal too, so that a failure
    // after them takes them back with the entries they group.
    for (const std::string& file : {platform::MenuGroupDirectoryFile(), platform::MenuGroupMenuFile()}) {
        journal.CreateFolders(file.substr(0, file.rfind('/')));
        journal.BeforeWriting(file);
    }
    WriteMenuGroup();
    journal.Keep();

    // The medium is emptied only once the rest has succeeded, so that a
    // failed installation can be tried again from it. Removed as
    // Dustrel.ex_, Dustrel.hl_, Dustrel.cn_, License.tx_.
    for (const std::size_t i : {0u, 2u, 3u, 1u})
        unlink((sourceFolder + kDistributionFiles[i].source).c_str());
    platform::DeleteFileWhenProgramEnds(setupProgramFile);
}

} // namespace setup
