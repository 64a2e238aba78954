#pragma once
// Runs a built program with an exact argument vector and collects its exit
// status and both output streams separately.

#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#define SGP4ECEF_CAN_SPAWN 1
#endif

namespace sgp4ecef::testing {

struct ProgramRun {
    bool started = false;
    int exit_status = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

#ifdef SGP4ECEF_CAN_SPAWN

// Runs the program at path with the exact argument vector (element 0
// included, so an empty vector gives the program no arguments at all), with
// no standard input and an empty environment, and collects both output
// streams separately.
inline ProgramRun run_program_at(const std::string& path, const std::vector<std::string>& argv_words) {
    ProgramRun run;
    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0) {
        return run;
    }
    if (pipe(err_pipe) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }

    std::vector<char*> argv;
    std::vector<std::string> words = argv_words;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    char* envp[] = {nullptr};

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (spawned == 0) {
        run.started = true;
        // Both streams are drained together so that neither pipe can fill up
        // and stall the program.
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        std::string* sinks[2] = {&run.out, &run.err};
        int open_streams = 2;
        while (open_streams > 0) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (int k = 0; k < 2; ++k) {
                if (fds[k].fd < 0 || fds[k].revents == 0) {
                    continue;
                }
                char chunk[4096];
                const ssize_t got = read(fds[k].fd, chunk, sizeof chunk);
                if (got > 0) {
                    sinks[k]->append(chunk, static_cast<std::size_t>(got));
                } else if (got == 0 || errno != EINTR) {
                    fds[k].fd = -1;
                    --open_streams;
                }
            }
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    return run;
}

// Runs the console program under test.
inline ProgramRun run_program(const std::vector<std::string>& argv_words) {
    return run_program_at(SGP4ECEF_EXECUTABLE, argv_words);
}

#endif

}  // namespace sgp4ecef::testing
