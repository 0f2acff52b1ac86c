// A process that dies of a fault gives the terminal back first: the bytes kept
// ready reach it once, its modes are the ones kept, and the signal still ends
// the process (under a sanitizer, its own report ends it instead).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "console/terminal/crash_rescue.hpp"

namespace kelvoran {
namespace {

// A terminal of our own: the pseudo-terminal's side a program sits at.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
};

void writeToReadOnlyMemory() {
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

void crashWith(const std::string& how) {
    if (how == "fault") writeToReadOnlyMemory();
    if (how == "abort") std::abort();
}

TEST(CrashRescue, AFaultGivesTheTerminalBackAndStillEndsTheProcess) {
    for (const std::string how : {"fault", "abort"}) {
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        termios user{};
        ASSERT_EQ(::tcgetattr(pty.slave, &user), 0);
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(output[0]);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            CrashRescue rescue(pty.slave, output[1]);
            rescue.keep(user, "given back");
            termios raw = user;
            ::cfmakeraw(&raw);
            ::tcsetattr(pty.slave, TCSANOW, &raw);
            crashWith(how);
            ::_exit(0);
        }
        ::close(output[1]);
        std::string sent;
        char bytes[64];
        for (ssize_t count; (count = ::read(output[0], bytes, sizeof bytes)) > 0;) sent.append(bytes, count);
        ::close(output[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int expected = how == "fault" ? SIGSEGV : SIGABRT;
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == expected) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
            << how << ": status " << status;
        EXPECT_EQ(sent, "given back") << how;
        termios after{};
        ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
        EXPECT_EQ(after.c_lflag, user.c_lflag) << how;
        EXPECT_EQ(after.c_oflag, user.c_oflag) << how;
        EXPECT_EQ(after.c_iflag, user.c_iflag) << how;
    }
}

}  // namespace
}  // namespace kelvoran
