// An X server of a test's own (Xvfb), for a screen of another size or one
// the test may end or break.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// In an IPC namespace of its own it has MIT-SHM but cannot see our
// segments, so attaching fails as on a remote display.
class PrivateServer {
public:
    explicit PrivateServer(bool ownIpcNamespace, const char* screen = "1280x1024x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end first: it may be the 3 that the write end goes to.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<const char*> argv = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        if (ownIpcNamespace)
            argv.insert(argv.begin(), {"unshare", "--ipc"});
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes the display number it chose once it accepts clients;
        // on a few busy cores that may take many seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(StartSeconds);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1 || read(fds[0], &c, 1) != 1 ||
                c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateServer() { stop(); }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    const std::string& name() const { return name_; }

private:
    static constexpr int StartSeconds = 30;
    pid_t pid_ = -1;
    std::string name_;
};
