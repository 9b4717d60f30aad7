// The built program as a real process: a test starts it (behind an optional
// wrapper command such as setpriv or sh), its standard output and error go
// to files, and a run that outlives its deadline is killed and reported.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1; // exit status; -1 after a signal or a timeout
    bool timedOut = false;
};

struct StartedProcess {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// command[0] is looked up in PATH.
inline StartedProcess startProcess(const std::vector<std::string>& command, const std::string& outputStem)
{
    StartedProcess started{-1, outputStem + ".out", outputStem + ".err"};
    std::vector<std::string> copies(command);
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        started.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for the process until the deadline, then kills it.
inline ProcessResult finishProcess(const StartedProcess& started, std::chrono::steady_clock::time_point deadline)
{
    ProcessResult run;
    if (started.pid <= 0)
        return run;
    int wstatus = 0;
    while (::waitpid(started.pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(started.pid, SIGKILL);
            ::waitpid(started.pid, &wstatus, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = !run.timedOut && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = readWholeFile(started.outPath);
    run.err = readWholeFile(started.errPath);
    std::filesystem::remove(started.outPath);
    std::filesystem::remove(started.errPath);
    return run;
}

inline std::chrono::steady_clock::time_point secondsFromNow(int seconds)
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// The command prefix that runs a process without root's right to read and
// write every file: none for a user who is not root, else setpriv down to
// user 65534. Nothing when this machine cannot drop privileges; why then
// says what setpriv said. The stem names the probe's output files.
inline std::optional<std::vector<std::string>> unprivilegedPrefix(const std::string& stem, std::string& why)
{
    if (::geteuid() != 0)
        return std::vector<std::string>{};
    const std::vector<std::string> prefix{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> probe = prefix;
    probe.push_back("true");
    const ProcessResult result = finishProcess(startProcess(probe, stem), secondsFromNow(30));
    if (result.status == 0)
        return prefix;
    why = "setpriv cannot drop to user 65534: " + result.err;
    return std::nullopt;
}
