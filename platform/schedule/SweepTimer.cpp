/*
 * Writes, removes and looks for two systemd unit files, and runs systemctl for the user's own
 * manager. WriteSweepUnits builds each text, with the command line quoted by SystemdExecValue, and
 * passes it to ReplaceFile, which fills a temporary file and renames it into place. Writing units
 * and talking to the manager are separate: neither writing nor removing them runs systemctl. A
 * failed write throws SweepTimerError, while RunUserSystemctl reports failure in its result.
 */
#include "platform/schedule/SweepTimer.h"

#include "platform/files/Unicode.h"
#include "platform/wording/UserText.h"
#include "platform/xdg/XdgPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// What the manager accepts as the name of the program to run: no quotes,
// no backslashes, no control characters; and no '$', which it would leave
// alone there but expand in argv[0].
bool StartsDirectly(const std::string& program)
{
    for (const char c : program) {
        // Unsigned, because where char is signed a byte such as 0xC3 would be negative, count as
        // below 0x20 and send a non-ASCII path through the shell.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '$')
            return false;
    }
    return true;
}

// One word in double quotes, read back by the manager as it was: C escapes
// for quotes, backslashes, control characters and bytes that are no UTF-8
// (the file itself must be UTF-8), "%%" for '%', and "$$" for '$' where
// variables are expanded.
std::string QuoteWord(const std::string& word, bool expandsVariables)
{
    // Judged for the whole word: one stray byte turns each byte from 0x80 up into an escape, so a
    // lone 0xE9 comes out as \xe9, while valid UTF-8 passes unchanged.
    const bool utf8 = IsValidUtf8(word);
    std::string out = "\"";
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && !utf8)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else if (c == '%') {
            out += "%%";
        } else if (c == '$' && expandsVariables) {
            out += "$$";
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Whether a word can stand without quotes. A space, '%' or '$' sends it to QuoteWord, and so does
// an empty word, which would vanish from the command line unless written as "".
bool IsPlainWord(const std::string& word)
{
    if (word.empty())
        return false;
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
              || c == '/' || c == '.' || c == '='))
            return false;
    return true;
}

[[noreturn]] void ThrowFileError(const std::string& file, int error)
{
    throw SweepTimerError(UserText("platform::SweepTimer",
                                   QT_TRANSLATE_NOOP("platform::SweepTimer", "Cannot write '%1': %2"),
                                   {file, std::strerror(error)}));
}

bool WriteAllTo(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

void ReplaceFile(const std::string& file, const std::string& text)
{
    // Made in the target's own folder, because rename works only within one file system. This
    // relies on `file` lying directly in UserUnitFolder(). mkostemp fills in the six X in place.
    std::string temp = UserUnitFolder() + "/." + file.substr(file.rfind('/') + 1) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFileError(file, errno);
    int error = 0;
    // Contents, mode and fsync all come before the rename, so the final name never shows a
    // half-written unit. fchmod is needed because mkostemp makes a file that only its owner can
    // read.
    if (!WriteAllTo(fd, text) || fchmod(fd, 0644) != 0 || fsync(fd) != 0)
        error = errno ? errno : EIO;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temp.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        ThrowFileError(file, error);
    }
}

} // namespace

std::string UserUnitFolder()
{
    return ConfigHome() + "/systemd/user";
}

std::string SweepTimerPath()
{
    return UserUnitFolder() + "/" + kSweepTimerUnit;
}

std::string SweepServicePath()
{
    return UserUnitFolder() + "/" + kSweepServiceUnit;
}

std::string SystemdExecValue(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line;
    // For example, /opt/a$b with --yes becomes /bin/sh -c "exec \"$$0\" \"$$@\"" "/opt/a$$b"
    // --yes. The shell receives the path as $0 and the arguments as $@, and exec puts the program
    // in the shell's place.
    if (StartsDirectly(program)) {
        line = QuoteWord(program, false);
    } else {
        // The manager's own "$$" becomes the shell's '$'.
        line = "/bin/sh -c \"exec \\\"$$0\\\" \\\"$$@\\\"\" " + QuoteWord(program, true);
    }
    for (const std::string& argument : arguments)
        line += ' ' + (IsPlainWord(argument) ? argument : QuoteWord(argument, true));
    return line;
}

std::string SweepServiceText(const std::string& program)
{
    return "[Unit]\n"
           "Description=Daily sweep by Dustrel\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart="
           + SystemdExecValue(program, {"--sweep", "--trash", "--yes"}) + "\n";
}

std::string SweepTimerText()
{
    return "[Unit]\n"
           "Description=Daily sweep by Dustrel\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=daily\n"
           "Persistent=true\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

void WriteSweepUnits(const std::string& program)
{
    const std::string folder = UserUnitFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        ThrowFileError(SweepServicePath(), ec.value());
    // The service first: a timer is never left pointing at nothing.
    ReplaceFile(SweepServicePath(), SweepServiceText(program));
    ReplaceFile(SweepTimerPath(), SweepTimerText());
}

void RemoveSweepUnits()
{
    // The reverse of the writing order: the timer goes first, so it is not left behind without its
    // service.
    unlink(SweepTimerPath().c_str());
    unlink(SweepServicePath().c_str());
}

bool SweepTimerWritten()
{
    // lstat looks at the entry itself, so a symbolic link counts as written even when its target
    // is gone.
    struct stat status {};
    return lstat(SweepTimerPath().c_str(), &status) == 0;
}

SystemctlRun RunUserSystemctl(const std::vector<std::string>& arguments)
{
    SystemctlRun run;
    std::vector<std::string> words{"systemctl", "--user", "--quiet", "--no-ask-password"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the loop below would never see the end of
    // the output.
    close(errors[1]);
    if (spawned != 0) {
        close(errors[0]);
        return run;
    }
    char buffer[512];
    for (;;) {
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Past the limit the output is still read but dropped, since a child facing a full pipe
        // would block and never exit. The test comes before the append, so at most 4095 + 512 =
        // 4607 bytes are kept.
        if (run.errors.size() < 4096)
            run.errors.append(buffer, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by signal 9 gives 128 + 9 = 137, as a shell would report it; -1 stays reserved
    // for a command that never started.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    while (!run.errors.empty() && (run.errors.back() == '\n' || run.errors.back() == ' '))
        run.errors.pop_back();
    return run;
}

bool UserManagerRuns()
{
    // Answered only by a manager that is reachable, by its private socket
    // or on the user's bus.
    return RunUserSystemctl({"show", "--property=Version"}).status == 0;
}

} // namespace platform
