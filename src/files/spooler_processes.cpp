#include "files/spooler_processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "files/spawn_attributes.hpp"

extern char** environ;

namespace kelvoran {

int SpoolerProcesses::spawn(const std::string& command, int& fd, int& errors, pid_t& pid) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
    // What it says of a failure is shown by the printer dialogue; our end
    // never waits for it. A spooler that says more than the pipe holds waits
    // on it, and is stopped as one that does not finish.
    int said[2];
    if (::pipe2(said, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return error;
    }
    ::fcntl(said[0], F_SETFL, ::fcntl(said[0], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // What it prints would land in the middle of the full-screen display.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    const OwnGroupAttributes attributes;
    std::string program = command;
    char* argv[] = {program.data(), nullptr};
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, attributes.get(), argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    ::close(said[1]);
    if (error != 0) {
        ::close(ends[1]);
        ::close(said[0]);
        return error;
    }
    errors = said[0];
    // The spooler's end stays blocking; ours waits in the program's own waits.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    fd = ends[1];
    return 0;
}

int SpoolerProcesses::watch(pid_t pid, int& fd) {
    // The call itself: the C library's declaration of it lacks C linkage here.
    fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec
    return fd < 0 ? errno : 0;
}

int SpoolerProcesses::wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return errno;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

void SpoolerProcesses::stop(pid_t pid) {
    ::killpg(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace kelvoran
