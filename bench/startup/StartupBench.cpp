// Start-up as the user waits for it, on a private Xvfb that this benchmark
// starts and ends:
//
//   - the real program (no argument, one rule) against bench_bare_window, a
//     Qt Widgets program of three lines linked to Qt Widgets alone, each
//     started the same way (spawned with a private home) and timed from the
//     spawn to its first top-level window mapped (the X server's MapNotify),
//     paired and interleaved, the ratio pair by pair: target at most 1.3x;
//   - the whole `Dustrel -a` with N rules (10,000 by default) on an empty
//     folder, the progress dialog on the X server, from spawn to exit,
//     against the same with no rule: target at most 300 ms.
//
//   bench_startup [folder] [--cpus N] [--runs N] [--keep] [--rules N]
//
// The home of the runs goes into a new folder below folder (default
// $TMPDIR, else /tmp). --cpus N pins everything, the X server too, to N
// processors. Exits 3 when a target is missed, 2 when a run fails.

#include "bench/scan/WholeProcess.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(2);
}

pid_t Spawn(const benchwhole::Process& process, int extraFd = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : process.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : process.env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), process.env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        Fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(failed));
    return pid;
}

class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            Fail("pipe");
        pid_ = Spawn({{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        pollfd wait{fds[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (number.empty())
            Fail("Xvfb did not start");
        display_ = ":" + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            Fail("cannot connect to Xvfb at " + display_);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServer()
    {
        xcb_disconnect(connection_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }

    // Drops every event so far.
    void Drain()
    {
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits for a top-level window to be mapped; its title goes to title.
    bool WaitForMap(double timeoutSeconds, std::string& title)
    {
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                                    && !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (mapped) {
                    title = Title(window);
                    return true;
                }
            }
            if (xcb_connection_has_error(connection_))
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left));
        }
    }

private:
    std::string Title(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        std::string title;
        if (reply) {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return title;
    }

    pid_t pid_ = -1;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// From the spawn to the first window mapped; the process is then ended.
double TimeToMap(XServer& x, const benchwhole::Process& process, std::string& title)
{
    x.Drain();
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(process);
    const bool mapped = x.WaitForMap(20, title);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!mapped)
        Fail("no window of " + process.argv[0] + " was mapped");
    return seconds;
}

dustrel::StoredSettings Rules(long count, const std::string& folder)
{
    dustrel::StoredSettings settings;
    settings.Confirm = false;
    settings.Save = false;
    for (long n = 1; n <= count; ++n)
        settings.Rules.push_back(
            {folder + "/", n % 3 ? "*.tmp" : "*.~*",
             n % 2 ? dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThanOrEqual, 7) : " ", " ",
             dustrel::FormatSubDirText(n % 2 != 0)});
    return settings;
}

} // namespace

int main(int argc, char** argv)
{
    // A line at a time, also into a file: a long run shows how far it is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    long ruleCount = 10000;
    const benchwhole::CommonOptions options =
        benchwhole::ParseCommon(argc, argv, 11, "[--rules N]", [&](const std::string& arg, int& i) {
            if (arg != "--rules")
                return false;
            ruleCount = benchwhole::NumberAfter(argc, argv, i);
            return true;
        });
    const int processors = benchwhole::PinToProcessors(options.cpus);
    std::printf("processors: %d (%s)\n", processors, benchwhole::AllowedProcessors().c_str());
    const std::string root = benchwhole::MakeTempFolder(options.parent, "dustrel-startup-bench");
    const std::string empty = root + "/empty";
    mkdir(empty.c_str(), 0755);

    XServer x;
    std::printf("Xvfb on %s\n", x.Display().c_str());
    const std::vector<std::string> windowEnv = benchwhole::PrivateEnvironment(root + "/home-window", x.Display());
    const std::vector<std::string> rulesEnv = benchwhole::PrivateEnvironment(root + "/home-rules", x.Display());
    const std::vector<std::string> noneEnv = benchwhole::PrivateEnvironment(root + "/home-none", x.Display());
    const auto write = [](const std::vector<std::string>& env, const dustrel::StoredSettings& settings) {
        benchwhole::ApplyEnvironment(env);
        dustrel::WriteSettings(settings, true);
    };
    const dustrel::StoredSettings oneRule = Rules(1, empty);
    const dustrel::StoredSettings manyRules = Rules(ruleCount, empty);
    const dustrel::StoredSettings noRule = Rules(0, empty);
    write(windowEnv, oneRule);

    const benchwhole::Process program{{DUSTREL_PROGRAM}, windowEnv};
    const benchwhole::Process bare{{BARE_WINDOW}, windowEnv};
    const benchwhole::Process sweepMany{{DUSTREL_PROGRAM, "-a"}, rulesEnv};
    const benchwhole::Process sweepNone{{DUSTREL_PROGRAM, "-a"}, noneEnv};

    // The untimed round: caches warm, and the windows are the expected ones.
    std::string programTitle;
    std::string bareTitle;
    TimeToMap(x, program, programTitle);
    TimeToMap(x, bare, bareTitle);
    std::printf("first windows mapped: \"%s\" and \"%s\"\n", programTitle.c_str(), bareTitle.c_str());
    const auto sweep = [&](const benchwhole::Process& process, const std::vector<std::string>& env,
                           const dustrel::StoredSettings& settings) {
        write(env, settings);
        const benchwhole::Outcome outcome = benchwhole::Run(process, false, true);
        if (outcome.status != 0)
            Fail("Dustrel -a ended with " + std::to_string(outcome.status));
        return outcome.seconds;
    };
    sweep(sweepMany, rulesEnv, manyRules);
    sweep(sweepNone, noneEnv, noRule);

    std::vector<double> programSeconds, bareSeconds, startRatios, manySeconds, noneSeconds;
    for (int run = 0; run < options.runs; ++run) {
        std::string title;
        const auto [programTime, bareTime] = benchwhole::InTurn(
            run, [&] { return TimeToMap(x, program, title); }, [&] { return TimeToMap(x, bare, title); });
        programSeconds.push_back(programTime);
        bareSeconds.push_back(bareTime);
        startRatios.push_back(programTime / bareTime);
        const auto [manyTime, noneTime] = benchwhole::InTurn(
            run, [&] { return sweep(sweepMany, rulesEnv, manyRules); },
            [&] { return sweep(sweepNone, noneEnv, noRule); });
        manySeconds.push_back(manyTime);
        noneSeconds.push_back(noneTime);
    }

    std::printf("\nwhole processes under Xvfb, warm, %d rounds on %d processors; median (min..max)\n", options.runs,
                processors);
    benchwhole::Line("Dustrel, spawn to main window mapped", benchwhole::Ms(programSeconds), "ms");
    benchwhole::Line("bare Qt Widgets window, spawn to mapped", benchwhole::Ms(bareSeconds), "ms");
    benchwhole::Line("start-up / bare window", startRatios, "x", 1.3);
    benchwhole::Line("Dustrel -a, " + std::to_string(ruleCount) + " rules, empty folder", benchwhole::Ms(manySeconds),
                     "ms", 300);
    benchwhole::Line("Dustrel -a, no rule", benchwhole::Ms(noneSeconds), "ms");
    std::vector<double> perRule;
    for (std::size_t i = 0; i < manySeconds.size(); ++i)
        perRule.push_back((manySeconds[i] - noneSeconds[i]) * 1e6 / static_cast<double>(std::max(1L, ruleCount)));
    benchwhole::Line("  a rule, beyond the run with none", perRule, "us");

    if (!options.keep)
        benchwhole::RemoveTree(root);
    else
        std::printf("kept %s\n", root.c_str());
    return benchwhole::AnyMissed() ? 3 : 0;
}
