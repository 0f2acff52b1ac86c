/*
 * Runs one command with a text on its standard input and reports how it ended, all under a single
 * deadline. deliverTo starts the process through spawn, opens a pidfd to watch it, and lets feed
 * write the text while poll observes both the pipe and the pidfd. It then closes the pipe, waits
 * for the end, and signals the process group if the time runs out. The process is reaped last, so
 * that its number stays its own while signals may still be sent.
 */
#include "files/delivery_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "files/spawn_attributes.hpp"
#include "files/sigpipe_held.hpp"

extern char** environ;

namespace kelvoran {

namespace {

double monotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Rounded up, so that 0.4 ms left waits 1 ms instead of polling with 0 in a tight loop; a deadline
// already passed gives 0, a check without waiting.
int millisecondsUntil(double deadline) {
    const double left = deadline - monotonicNow();
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000));
}

// Started with its input on a pipe whose writing end is `input` (not blocking).
int spawn(const std::vector<std::string>& argv, pid_t& pid, int& input) {
    int ends[2];
    // Close-on-exec keeps the writing end out of the command, which would otherwise hold its own
    // input open and not see it end; the dup2 onto standard input is the copy it keeps.
    if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    const OwnGroupAttributes attributes;
    // posix_spawnp takes writable char pointers, so the words are copied; the pointers lead into
    // those copies, which must stay unchanged until the call returns.
    std::vector<std::string> words = argv;
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    const int error = ::posix_spawnp(&pid, pointers[0], &actions, attributes.get(), pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        return error;
    }
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    input = ends[1];
    return 0;
}

// Waits until the process has ended or the deadline passes: true when it ended.
bool waitForEnd(int watch, double deadline) {
    pollfd ended{watch, POLLIN, 0};
    for (;;) {
        // The time left is worked out anew each round, so that interrupting signals do not
        // lengthen the wait.
        const int ready = ::poll(&ended, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Writes the text while the process reads it, until it is all written, the
// reader has gone, the process has ended or the deadline passes: true when
// the process has ended by then.
bool feed(int input, int watch, std::string_view text, double deadline) {
    const SigpipeHeld held;
    while (!text.empty()) {
        pollfd both[2] = {{input, POLLOUT, 0}, {watch, POLLIN, 0}};
        const int ready = ::poll(both, 2, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // Checked before writing: a child of the ended command may still hold the pipe open
        // unread, and waiting for room there would last until the deadline.
        if (both[1].revents != 0) return true;
        const ssize_t written = ::write(input, text.data(), text.size());
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;  // EPIPE: it reads no more; its status tells
        }
        // A write may take only part: of 100000 bytes, an empty pipe of 65536 leaves 34464 for the
        // next round.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return false;
}

std::string statusText(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "" : "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
    return "ended without a status";
}

// Gives -1 when waitpid fails, which no real status equals.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %s", seconds, seconds == 1 ? "second" : "seconds");
    return text;
}

}  // namespace

std::string deliverTo(const std::vector<std::string>& argv, std::string_view text, const DeliveryLimits& limits) {
    if (argv.empty()) return "is missing";
    const double deadline = monotonicNow() + limits.seconds;
    pid_t pid = 0;
    int input = -1;
    if (const int error = spawn(argv, pid, input)) return std::string("cannot be started: ") + std::strerror(error);
    // Its end is watched as the printer's spooler is (a pidfd), beside its input.
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec
    if (watch < 0) {
        // Kept first, since the calls below may change errno.
        const int error = errno;
        ::close(input);
        ::killpg(pid, SIGKILL);
        reap(pid);
        return std::string("cannot be watched: ") + std::strerror(error);
    }
    bool ended = feed(input, watch, text, deadline);
    ::close(input);
    // The input is closed before this wait, because a command that reads to the end of its input
    // does not finish until then.
    ended = ended || waitForEnd(watch, deadline);
    if (!ended) {
        ::killpg(pid, SIGTERM);
        if (!waitForEnd(watch, monotonicNow() + limits.grace)) ::killpg(pid, SIGKILL);
        reap(pid);
        ::close(watch);
        return "did not end within " + secondsText(limits.seconds) + " and was stopped";
    }
    ::close(watch);
    const int status = reap(pid);
    return status < 0 ? "could not be waited for" : statusText(status);
}

}  // namespace kelvoran
