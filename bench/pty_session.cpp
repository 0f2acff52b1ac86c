// Runs a program in a pseudo-terminal of 80x25 that it controls, types the keys
// of a script and measures what each one costs: the bytes the program sends
// beside their floor (update_floor.hpp), the cells they change on an emulated
// screen, the writes it made for them, the time to the last byte, and the
// program's own CPU time. For the benchmarks; never a test.
//
// Usage: pty_session [--log=FILE] [--trace-floor] [NAME=VALUE ...] -- program [arguments]   (script on stdin)
//        pty_session --time-to-exit [NAME=VALUE ...] -- program [arguments]   (one run, timed)
// A program named with a slash is run as named, without a PATH search.
//
// Script lines (bytes written with \e, \r, \n, \t, \\ and \xNN escapes):
//   expect TEXT          wait until a row shows TEXT and the program is idle
//   type BYTES           send, wait until idle
//   key LABEL BYTES      send, wait until idle, print the figures of the key
//   keyuntil LABEL TEXT|BYTES   the same, again and again until a row shows TEXT
//   mark LABEL           print the time from the start to the last byte so far, and the faults that read the disk
//   idle LABEL SECONDS   once the program runs and sleeps, print the CPU it uses over that time
//   memory LABEL         print the program's resident memory now and its peak so far
//   end LABEL BYTES      send, wait for the program to end, print the time
//   screen               print the emulated screen
// At the end of the script a program still running is ended (SIGTERM) and
// waited for, so that it never runs beside the next measurement.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/terminal_emulator.hpp"
#include "update_floor.hpp"

namespace {

using bench::Emulator;

constexpr double quietSeconds = 0.08;  // no output for this long: the update is over
constexpr double deadlineSeconds = 20;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Session {
    int master = -1;
    pid_t pid = -1;
    int pidDescriptor = -1;
    double started = 0, lastByte = 0, exited = 0;
    long long bytes = 0;
    Emulator screen;
    std::FILE* log = nullptr;  // every byte received, each key's after a line naming it
    bool traceFloor = false;   // the steps of each key's floor printed too
    bool ended = false;
    int status = 0;
    rusage usage{};
};

void start(Session& s, char** command, const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = bench::rows;
    size.ws_col = bench::columns;
    s.started = now();
    s.pid = forkpty(&s.master, nullptr, nullptr, &size);
    if (s.pid < 0) { std::perror("forkpty"); std::exit(2); }
    if (s.pid == 0) {
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        if (std::strchr(command[0], '/') != nullptr) execv(command[0], command);
        else execvp(command[0], command);
        std::perror("exec");
        _exit(127);
    }
    s.pidDescriptor = static_cast<int>(syscall(SYS_pidfd_open, s.pid, 0));
}

void take(Session& s, const char* buffer, ssize_t count) {
    s.bytes += count;
    s.screen.feed(buffer, static_cast<std::size_t>(count));
    if (s.log) std::fwrite(buffer, 1, static_cast<std::size_t>(count), s.log);
}

// Reads what is there within `seconds`; false once the program has ended.
bool pump(Session& s, double seconds) {
    if (s.ended) return false;
    pollfd watched[2] = {{s.master, POLLIN, 0}, {s.pidDescriptor, POLLIN, 0}};
    const int ready = poll(watched, 2, static_cast<int>(std::max(seconds, 0.0) * 1000));
    const double at = now();
    if (ready > 0 && (watched[1].revents & POLLIN) && s.exited == 0) s.exited = at;
    char buffer[65536];
    if (ready > 0 && (watched[0].revents & POLLIN)) {
        const auto count = read(s.master, buffer, sizeof buffer);
        if (count > 0) {
            s.lastByte = at;
            take(s, buffer, count);
            return true;
        }
    }
    if (ready > 0 && (watched[1].revents & POLLIN)) {
        // Whatever it wrote before ending is still to be read.
        const int flags = fcntl(s.master, F_GETFL);
        fcntl(s.master, F_SETFL, flags | O_NONBLOCK);
        for (ssize_t count; (count = read(s.master, buffer, sizeof buffer)) > 0;) take(s, buffer, count);
        wait4(s.pid, &s.status, 0, &s.usage);
        s.ended = true;
        return false;
    }
    return true;
}

std::string procFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char processState(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// A "Name: value" line of a /proc file, as a number; -1 where it is missing.
long long procField(pid_t pid, const char* file, const char* name) {
    std::istringstream in(procFile(pid, file));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name, 0) == 0 && line.size() > std::strlen(name) && line[std::strlen(name)] == ':') {
            return std::atoll(line.c_str() + std::strlen(name) + 1);
        }
    }
    return -1;
}

// Page faults that had to read from the disk (the 12th field of stat).
long long majorFaults(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 12 && in >> field; ++i) {}
    return std::atoll(field.c_str());
}

long long writeCalls(pid_t pid) { return procField(pid, "io", "syscw"); }

long long cpuNanoseconds(pid_t pid) {
    std::istringstream in(procFile(pid, "schedstat"));
    long long running = 0;
    in >> running;
    return running;
}

double cpuOf(const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// Until nothing has come for a while and the program sleeps.
void waitIdle(Session& s, double since) {
    const double deadline = now() + deadlineSeconds;
    while (!s.ended && now() < deadline) {
        const double last = std::max(s.lastByte, since);
        const double left = last + quietSeconds - now();
        if (left <= 0 && processState(s.pid) == 'S') return;
        pump(s, left > 0 ? left : 0.005);
    }
}

// Until the program itself runs (the child has replaced this program) and is idle.
void waitStarted(Session& s) {
    char self[PATH_MAX] = {}, child[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0) return;
    const std::string childExe = "/proc/" + std::to_string(s.pid) + "/exe";
    const double deadline = now() + deadlineSeconds;
    while (!s.ended && now() < deadline) {
        std::fill(std::begin(child), std::end(child), '\0');
        if (readlink(childExe.c_str(), child, sizeof child - 1) > 0 && std::strcmp(self, child) != 0) break;
        pump(s, 0.002);
    }
    waitIdle(s, now());
}

bool shows(const Session& s, const std::string& text) {
    for (int r = 0; r < bench::rows; ++r)
        if (s.screen.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

void dump(const Session& s) {
    for (int r = 0; r < bench::rows; ++r) std::fprintf(stderr, "|%s|\n", s.screen.rowText(r).c_str());
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) { out += text[i]; continue; }
        const char c = text[++i];
        if (c == 'e') out += '\x1b';
        else if (c == 'r') out += '\r';
        else if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < text.size() + 1) { out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)); i += 2; }
        else out += c;
    }
    return out;
}

void send(Session& s, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const auto count = write(s.master, bytes.data() + sent, bytes.size() - sent);
        if (count <= 0) { std::perror("write"); std::exit(2); }
        sent += static_cast<std::size_t>(count);
    }
}

// Sends the escaped bytes, waits until the program is idle again, and prints
// what the key cost when asked.
void press(Session& s, const std::string& label, const std::string& escaped, bool print) {
    const bench::TerminalState before = s.screen.state();
    const long long bytesBefore = s.bytes, cpuBefore = cpuNanoseconds(s.pid), writesBefore = writeCalls(s.pid);
    const double sent = now();
    s.lastByte = 0;
    if (s.log) std::fprintf(s.log, "\n== %s\n", label.c_str());
    send(s, unescape(escaped));
    waitIdle(s, sent);
    if (!print) return;
    const double latency = s.lastByte > 0 ? s.lastByte - sent : 0;
    const long long cpu = cpuNanoseconds(s.pid) - cpuBefore, writes = writeCalls(s.pid) - writesBefore;
    const bench::TerminalState& after = s.screen.state();
    std::string trace;
    const long long floor = bench::updateFloor(before, after, s.traceFloor ? &trace : nullptr);
    std::printf("key %s bytes=%lld floor=%lld cells=%d writes=%lld latency_us=%.0f cpu_us=%.0f\n", label.c_str(),
                s.bytes - bytesBefore, floor, bench::changedCells(before.grid, after.grid), writes, latency * 1e6,
                cpu / 1e3);
    if (s.traceFloor) std::printf("  floor:%s\n", trace.c_str());
}

void finish(Session& s) {
    if (s.ended) return;
    kill(s.pid, SIGTERM);
    const double deadline = now() + 2;
    while (!s.ended && now() < deadline) pump(s, deadline - now());
    if (!s.ended) {
        kill(s.pid, SIGKILL);
        while (pump(s, 1)) {}
    }
}

int runScript(Session& s) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command, label;
        in >> command;
        if (command.empty() || command[0] == '#') continue;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (command == "expect") {
            const double deadline = now() + deadlineSeconds;
            while (!shows(s, rest) && now() < deadline && pump(s, 0.05)) {}
            if (!shows(s, rest)) {
                std::fprintf(stderr, "pty_session: \"%s\" never showed\n", rest.c_str());
                dump(s);
                finish(s);
                return 2;
            }
            waitIdle(s, now());
        } else if (command == "keyuntil") {
            std::istringstream words(rest);
            words >> label;
            std::string text;
            std::getline(words >> std::ws, text, '|');
            std::getline(words, rest);
            for (int round = 0; round < 100 && !shows(s, text) && !s.ended; ++round) press(s, label, rest, true);
            if (!shows(s, text)) {
                std::fprintf(stderr, "pty_session: \"%s\" never showed\n", text.c_str());
                dump(s);
                finish(s);
                return 2;
            }
        } else if (command == "type" || command == "key") {
            if (command == "key") {
                std::istringstream words(rest);
                words >> label;
                std::getline(words >> std::ws, rest);
            }
            press(s, label, rest, command == "key");
        } else if (command == "mark") {
            std::printf("mark %s us=%.0f cpu_us=%.0f major_faults=%lld\n", rest.c_str(), (s.lastByte - s.started) * 1e6,
                        cpuNanoseconds(s.pid) / 1e3, majorFaults(s.pid));
        } else if (command == "idle") {
            double seconds = 0;
            std::istringstream(rest) >> label >> seconds;
            waitStarted(s);
            const long long cpuBefore = cpuNanoseconds(s.pid);
            const double until = now() + seconds;
            while (now() < until && pump(s, until - now())) {}
            std::printf("idle %s seconds=%.1f cpu_us=%.0f\n", label.c_str(), seconds,
                        (cpuNanoseconds(s.pid) - cpuBefore) / 1e3);
        } else if (command == "memory") {
            std::printf("memory %s rss_kb=%lld anon_kb=%lld peak_kb=%lld\n", rest.c_str(),
                        procField(s.pid, "status", "VmRSS"), procField(s.pid, "status", "RssAnon"),
                        procField(s.pid, "status", "VmHWM"));
        } else if (command == "end") {
            std::istringstream words(rest);
            words >> label;
            std::getline(words >> std::ws, rest);
            const long long cpuBefore = cpuNanoseconds(s.pid);
            const double sent = now();
            send(s, unescape(rest));
            const double deadline = sent + deadlineSeconds;
            while (!s.ended && now() < deadline) pump(s, deadline - now());
            std::printf("end %s exit_us=%.0f cpu_us=%.0f status=%d maxrss_kb=%ld\n", label.c_str(),
                        ((s.exited > 0 ? s.exited : now()) - sent) * 1e6, cpuOf(s.usage) - cpuBefore / 1e3,
                        WIFEXITED(s.status) ? WEXITSTATUS(s.status) : -1, s.usage.ru_maxrss);
        } else if (command == "screen") {
            dump(s);
        } else {
            std::fprintf(stderr, "pty_session: unknown step \"%s\"\n", command.c_str());
            finish(s);
            return 2;
        }
        std::fflush(stdout);
    }
    finish(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool timeToExit = false;
    std::vector<std::string> environment;
    Session session;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--time-to-exit") == 0) timeToExit = true;
        else if (std::strncmp(argv[i], "--log=", 6) == 0) session.log = std::fopen(argv[i] + 6, "wb");
        else if (std::strcmp(argv[i], "--trace-floor") == 0) session.traceFloor = true;
        else environment.emplace_back(argv[i]);
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: pty_session [--time-to-exit] [--log=FILE] [NAME=VALUE ...] -- program [arguments]\n");
        return 2;
    }
    // This program's own reading and emulating paged in before the clock
    // starts: after a dropped page cache it would otherwise be timed too.
    {
        Emulator warm;
        const std::string sample = "\x1b[1;1H\x1b[;97;44m\x1b[2J\x1b[K ab\x1b[5b\xe2\x95\x91\r\n\x1b[?25l\x1b[2 q\x1b(B\x1b]0;x\x07";
        warm.feed(sample.data(), sample.size());
        (void)shows(session, warm.rowText(0));
        (void)processState(getpid());
        (void)cpuNanoseconds(getpid());
    }
    start(session, argv + i + 1, environment);
    if (timeToExit) {
        // Timed to its exit, as a program drawing a screen is timed to its last byte.
        while (pump(session, deadlineSeconds)) {}
        std::printf("exited us=%.0f cpu_us=%.0f maxrss_kb=%ld\n", (session.exited - session.started) * 1e6,
                    cpuOf(session.usage), session.usage.ru_maxrss);
        return 0;
    }
    return runScript(session);
}
