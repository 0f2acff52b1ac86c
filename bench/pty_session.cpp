// Runs a program in a pseudo-terminal of 80x25 that it controls, types the keys
// of a script and measures what each one costs: the bytes the program sends,
// the cells they change on a small emulated screen, the time to the last byte,
// and the program's own CPU time. For the benchmarks; never a test.
//
// Usage: pty_session [--log=FILE] [NAME=VALUE ...] -- program [arguments]   (script on stdin)
//        pty_session --time-to-exit [NAME=VALUE ...] -- program   (one run, timed)
//
// Script lines (bytes written with \e, \r, \n, \t, \\ and \xNN escapes):
//   expect TEXT          wait until a row shows TEXT and the program is idle
//   type BYTES           send, wait until idle
//   key LABEL BYTES      send, wait until idle, print the figures of the key
//   keyuntil LABEL TEXT|BYTES   the same, again and again until a row shows TEXT
//   mark LABEL           print the time from the start to the last byte so far
//   idle LABEL SECONDS   print the CPU the program uses over that time
//   end LABEL BYTES      send, wait for the program to end, print the time
//   screen               print the emulated screen
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int rows = 25, columns = 80;
constexpr double quietSeconds = 0.08;  // no output for this long: the update is over
constexpr double deadlineSeconds = 20;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --- a terminal just large enough for what ncurses sends to xterm-256color ---

struct Cell {
    char32_t glyph = U' ';
    unsigned style = 0;  // foreground, background and flags packed
    // A blank shows no foreground colour.
    bool operator==(const Cell& other) const {
        const unsigned mask = glyph == U' ' ? ~0xFFu : ~0u;
        return glyph == other.glyph && (style & mask) == (other.style & mask);
    }
};

class Emulator {
public:
    using Grid = std::array<std::array<Cell, columns>, rows>;

    void feed(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) take(static_cast<unsigned char>(bytes[i]));
    }
    const Grid& grid() const { return grid_; }
    std::string rowText(int row) const {
        std::string text;
        for (const Cell& cell : grid_[row]) appendUtf8(text, cell.glyph);
        return text;
    }

private:
    enum class Mode { text, escape, csi, charset, osc };

    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    void take(unsigned char byte) {
        switch (mode_) {
            case Mode::text: return text(byte);
            case Mode::escape: return escape(byte);
            case Mode::csi: return csi(byte);
            case Mode::charset: mode_ = Mode::text; return;
            case Mode::osc:
                if (byte == 7 || byte == 0x9C) mode_ = Mode::text;
                if (byte == '\\' && lastByte_ == 0x1B) mode_ = Mode::text;
                lastByte_ = byte;
                return;
        }
    }

    void text(unsigned char byte) {
        if (pendingBytes_ > 0 && (byte & 0xC0) == 0x80) {
            code_ = (code_ << 6) | (byte & 0x3F);
            if (--pendingBytes_ == 0) put(code_);
            return;
        }
        pendingBytes_ = 0;
        if (byte == 0x1B) { mode_ = Mode::escape; return; }
        if (byte == '\r') { column_ = 0; wrapPending_ = false; return; }
        if (byte == '\n') { lineFeed(); return; }
        if (byte == '\b') { if (column_ > 0) --column_; wrapPending_ = false; return; }
        if (byte < 0x20) return;
        if (byte >= 0xF0) { code_ = byte & 0x07; pendingBytes_ = 3; return; }
        if (byte >= 0xE0) { code_ = byte & 0x0F; pendingBytes_ = 2; return; }
        if (byte >= 0xC0) { code_ = byte & 0x1F; pendingBytes_ = 1; return; }
        put(byte);
    }

    void put(char32_t glyph) {
        if (wrapPending_) {
            column_ = 0;
            lineFeed();
        }
        grid_[row_][column_] = Cell{glyph, style_};
        last_ = glyph;
        if (column_ == columns - 1) wrapPending_ = true; else ++column_;
    }

    void lineFeed() {
        wrapPending_ = false;
        if (row_ == bottom_) scrollUp(top_, bottom_, 1);
        else if (row_ < rows - 1) ++row_;
    }

    Cell blank() const { return Cell{U' ', style_ & 0xFF00u}; }  // erased cells keep the background

    void scrollUp(int top, int bottom, int count) {
        for (int n = 0; n < count; ++n) {
            for (int r = top; r < bottom; ++r) grid_[r] = grid_[r + 1];
            grid_[bottom].fill(blank());
        }
    }
    void scrollDown(int top, int bottom, int count) {
        for (int n = 0; n < count; ++n) {
            for (int r = bottom; r > top; --r) grid_[r] = grid_[r - 1];
            grid_[top].fill(blank());
        }
    }

    void escape(unsigned char byte) {
        mode_ = Mode::text;
        if (byte == '[') { mode_ = Mode::csi; params_.clear(); return; }
        if (byte == '(' || byte == ')' || byte == '*' || byte == '+') { mode_ = Mode::charset; return; }
        if (byte == ']' || byte == 'P') { mode_ = Mode::osc; return; }
        if (byte == 'M') { if (row_ == top_) scrollDown(top_, bottom_, 1); else if (row_ > 0) --row_; }
        if (byte == '7') { savedRow_ = row_; savedColumn_ = column_; }
        if (byte == '8') { row_ = savedRow_; column_ = savedColumn_; wrapPending_ = false; }
        if (byte == 'c') *this = Emulator{};
    }

    void csi(unsigned char byte) {
        if (byte < 0x40 || byte > 0x7E) { params_ += static_cast<char>(byte); return; }
        mode_ = Mode::text;
        if (!params_.empty() && (params_[0] == '?' || params_[0] == '>' || params_[0] == '=')) return;  // modes
        if (params_.find(' ') != std::string::npos) return;  // cursor shape
        std::vector<int> p;
        std::stringstream in(params_);
        for (std::string part; std::getline(in, part, ';');) p.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
        auto arg = [&](std::size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; };
        const int n = arg(0, 1);
        wrapPending_ = false;
        auto& line = grid_[row_];
        switch (byte) {
            case 'H': case 'f': row_ = std::min(arg(0, 1), rows) - 1; column_ = std::min(arg(1, 1), columns) - 1; break;
            case 'A': row_ = std::max(row_ - n, 0); break;
            case 'B': row_ = std::min(row_ + n, rows - 1); break;
            case 'C': column_ = std::min(column_ + n, columns - 1); break;
            case 'D': column_ = std::max(column_ - n, 0); break;
            case 'G': case '`': column_ = std::min(n, columns) - 1; break;
            case 'd': row_ = std::min(n, rows) - 1; break;
            case 'K': {
                const int mode = p.empty() ? 0 : p[0];
                const int from = mode == 0 ? column_ : 0, to = mode == 1 ? column_ : columns - 1;
                for (int c = from; c <= to; ++c) line[c] = blank();
                break;
            }
            case 'J': {
                const int mode = p.empty() ? 0 : p[0];
                if (mode == 0) { for (int c = column_; c < columns; ++c) line[c] = blank(); for (int r = row_ + 1; r < rows; ++r) grid_[r].fill(blank()); }
                if (mode == 1) { for (int c = 0; c <= column_; ++c) line[c] = blank(); for (int r = 0; r < row_; ++r) grid_[r].fill(blank()); }
                if (mode == 2 || mode == 3) for (auto& r : grid_) r.fill(blank());
                break;
            }
            case 'X': for (int c = column_; c < std::min(column_ + n, columns); ++c) line[c] = blank(); break;
            case 'b': for (int i = 0; i < n; ++i) put(last_); break;
            case '@': for (int i = 0; i < n; ++i) { std::copy_backward(line.begin() + column_, line.end() - 1, line.end()); line[column_] = blank(); } break;
            case 'P': for (int i = 0; i < n; ++i) { std::copy(line.begin() + column_ + 1, line.end(), line.begin() + column_); line[columns - 1] = blank(); } break;
            case 'L': if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n); break;
            case 'M': if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n); break;
            case 'S': scrollUp(top_, bottom_, n); break;
            case 'T': scrollDown(top_, bottom_, n); break;
            case 'r': top_ = arg(0, 1) - 1; bottom_ = std::min(arg(1, rows), rows) - 1; row_ = 0; column_ = 0; break;
            case 'm': style(p); break;
            default: break;
        }
    }

    // style_: foreground in bits 0-7, background in 8-15 (255 default), flags above.
    void style(const std::vector<int>& p) {
        unsigned fg = style_ & 0xFF, bg = (style_ >> 8) & 0xFF, flags = style_ >> 16;
        if (p.empty()) { fg = bg = 255; flags = 0; }
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int v = p[i];
            if (v == 0) { fg = bg = 255; flags = 0; }
            else if (v >= 1 && v <= 9) flags |= 1u << v;
            else if (v >= 21 && v <= 29) flags &= ~(1u << (v - 20));
            else if (v >= 30 && v <= 37) fg = v - 30;
            else if (v == 39) fg = 255;
            else if (v >= 40 && v <= 47) bg = v - 40;
            else if (v == 49) bg = 255;
            else if (v >= 90 && v <= 97) fg = v - 90 + 8;
            else if (v >= 100 && v <= 107) bg = v - 100 + 8;
            else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (v == 38 ? fg : bg) = static_cast<unsigned>(p[i + 2]);
                i += 2;
            }
        }
        style_ = fg | (bg << 8) | (flags << 16);
    }

    Grid grid_{[] { Grid g; for (auto& r : g) r.fill(Cell{U' ', 0xFFFFu}); return g; }()};
    Mode mode_ = Mode::text;
    std::string params_;
    int row_ = 0, column_ = 0, savedRow_ = 0, savedColumn_ = 0, top_ = 0, bottom_ = rows - 1;
    bool wrapPending_ = false;
    unsigned style_ = 0xFFFFu;
    char32_t last_ = U' ', code_ = 0;
    int pendingBytes_ = 0;
    unsigned char lastByte_ = 0;
};

// --- the program in the pseudo-terminal --------------------------------------

struct Session {
    int master = -1;
    pid_t pid = -1;
    int pidDescriptor = -1;
    double started = 0, lastByte = 0;
    long long bytes = 0;
    Emulator screen;
    std::FILE* log = nullptr;  // every byte received, each key's after a line naming it
    bool ended = false;
    int status = 0;
    rusage usage{};
};

void start(Session& s, char** command, const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    s.started = now();
    s.pid = forkpty(&s.master, nullptr, nullptr, &size);
    if (s.pid < 0) { std::perror("forkpty"); std::exit(2); }
    if (s.pid == 0) {
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        execvp(command[0], command);
        std::perror("exec");
        _exit(127);
    }
    s.pidDescriptor = static_cast<int>(syscall(SYS_pidfd_open, s.pid, 0));
}

// Reads what is there within `seconds`; false once the program has ended.
bool pump(Session& s, double seconds) {
    if (s.ended) return false;
    pollfd watched[2] = {{s.master, POLLIN, 0}, {s.pidDescriptor, POLLIN, 0}};
    const int ready = poll(watched, 2, static_cast<int>(std::max(seconds, 0.0) * 1000));
    if (ready > 0 && (watched[0].revents & POLLIN)) {
        char buffer[65536];
        const auto count = read(s.master, buffer, sizeof buffer);
        if (count > 0) {
            s.lastByte = now();
            s.bytes += count;
            s.screen.feed(buffer, static_cast<std::size_t>(count));
            if (s.log) std::fwrite(buffer, 1, static_cast<std::size_t>(count), s.log);
            return true;
        }
    }
    if (ready > 0 && (watched[1].revents & POLLIN)) {
        // Whatever it wrote before ending is still to be read.
        char buffer[65536];
        int flags = fcntl(s.master, F_GETFL);
        fcntl(s.master, F_SETFL, flags | O_NONBLOCK);
        for (ssize_t count; (count = read(s.master, buffer, sizeof buffer)) > 0;) {
            s.bytes += count;
            s.screen.feed(buffer, static_cast<std::size_t>(count));
        }
        wait4(s.pid, &s.status, 0, &s.usage);
        s.ended = true;
        return false;
    }
    return true;
}

char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

long long cpuNanoseconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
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

bool shows(const Session& s, const std::string& text) {
    for (int r = 0; r < rows; ++r)
        if (s.screen.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

void dump(const Session& s) {
    for (int r = 0; r < rows; ++r) std::fprintf(stderr, "|%s|\n", s.screen.rowText(r).c_str());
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

int changedCells(const Emulator::Grid& before, const Emulator::Grid& after) {
    int changed = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) changed += before[r][c] == after[r][c] ? 0 : 1;
    return changed;
}

// Sends the escaped bytes, waits until the program is idle again, and prints
// what the key cost when asked.
void press(Session& s, const std::string& label, const std::string& escaped, bool print) {
    const auto before = s.screen.grid();
    const long long bytesBefore = s.bytes, cpuBefore = cpuNanoseconds(s.pid);
    const double sent = now();
    s.lastByte = 0;
    if (s.log) std::fprintf(s.log, "\n== %s\n", label.c_str());
    send(s, unescape(escaped));
    waitIdle(s, sent);
    if (!print) return;
    const double latency = s.lastByte > 0 ? s.lastByte - sent : 0;
    std::printf("key %s bytes=%lld cells=%d latency_us=%.0f cpu_us=%.0f\n", label.c_str(), s.bytes - bytesBefore,
                changedCells(before, s.screen.grid()), latency * 1e6, (cpuNanoseconds(s.pid) - cpuBefore) / 1e3);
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
            std::printf("mark %s us=%.0f cpu_us=%.0f\n", rest.c_str(), (s.lastByte - s.started) * 1e6,
                        cpuNanoseconds(s.pid) / 1e3);
        } else if (command == "idle") {
            double seconds = 0;
            std::istringstream(rest) >> label >> seconds;
            const long long cpuBefore = cpuNanoseconds(s.pid);
            const double until = now() + seconds;
            while (now() < until && pump(s, until - now())) {}
            std::printf("idle %s seconds=%.1f cpu_us=%.0f\n", label.c_str(), seconds,
                        (cpuNanoseconds(s.pid) - cpuBefore) / 1e3);
        } else if (command == "end") {
            std::istringstream words(rest);
            words >> label;
            std::getline(words >> std::ws, rest);
            const long long cpuBefore = cpuNanoseconds(s.pid);
            const double sent = now();
            send(s, unescape(rest));
            const double deadline = sent + deadlineSeconds;
            while (!s.ended && now() < deadline) pump(s, deadline - now());
            std::printf("end %s exit_us=%.0f cpu_us=%.0f status=%d maxrss_kb=%ld\n", label.c_str(), (now() - sent) * 1e6,
                        cpuOf(s.usage) - cpuBefore / 1e3, WIFEXITED(s.status) ? WEXITSTATUS(s.status) : -1,
                        s.usage.ru_maxrss);
        } else if (command == "screen") {
            dump(s);
        } else {
            std::fprintf(stderr, "pty_session: unknown step \"%s\"\n", command.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    if (!s.ended) kill(s.pid, SIGTERM);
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
        else environment.emplace_back(argv[i]);
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: pty_session [--time-to-exit] [--log=FILE] [NAME=VALUE ...] -- program [arguments]\n");
        return 2;
    }
    start(session, argv + i + 1, environment);
    if (timeToExit) {
        while (pump(session, deadlineSeconds)) {}
        std::printf("exited us=%.0f cpu_us=%.0f maxrss_kb=%ld\n", (now() - session.started) * 1e6,
                    cpuOf(session.usage), session.usage.ru_maxrss);
        return 0;
    }
    return runScript(session);
}
