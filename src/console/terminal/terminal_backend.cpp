#include "console/terminal/terminal_backend.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "errors/errors.hpp"
#include "console/screen.hpp"
#include "console/terminal/crash_rescue.hpp"
#include "console/terminal/key_decoder.hpp"
#include "console/screen_image.hpp"
#include "console/system_clock.hpp"
#include "console/terminal/signal_pipe.hpp"
#include "console/terminal/terminal_codes.hpp"
#include "console/terminal/terminal_modes.hpp"
#include "console/terminal/terminal_output.hpp"
#include "console/terminal/terminal_painter.hpp"

namespace kelvoran {

namespace {

constexpr int neededRows = Screen::rows;
constexpr int neededColumns = Screen::columns;

// What gives the terminal back when the process dies of an uncaught exception.
TerminalPainter* activePainter = nullptr;
TerminalModes* activeModes = nullptr;
CrashRescue* activeRescue = nullptr;
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void restoreAndTerminate() {
    if (activeRescue != nullptr) activeRescue->forget();  // given back here, not again at the abort
    if (activePainter != nullptr) activePainter->handBack();
    if (activeModes != nullptr) activeModes->giveBack();
    activePainter = nullptr;
    activeModes = nullptr;
    activeRescue = nullptr;
    if (previousTerminate) previousTerminate();
    std::abort();
}

// The glyphs go out as UTF-8; a process started without a locale (the "C"
// default of a bare environment) would have none to send them in.
void useUtf8Characters() {
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) return;
    }
}

double monotonicNow() { return systemMonotonicSeconds(); }

// Milliseconds for poll() until `when`, rounded up so that the wait never ends early.
int millisecondsUntil(double when, double now) {
    const double milliseconds = std::ceil((when - now) * 1000.0);
    if (milliseconds <= 0) return 0;
    return milliseconds > 86400000 ? 86400000 : static_cast<int>(milliseconds);
}

// A variable that is set and not empty (the no-colour convention's reading).
bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool switchedOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// KELVORAN_FULL_REPAINT draws every picture whole, for a terminal that shows a
// damaged picture otherwise.
PainterOptions painterOptions(const TerminalModes& modes) {
    PainterOptions options;
    options.noColour = environmentSet("NO_COLOR");
    options.repaintEveryShow = switchedOn("KELVORAN_FULL_REPAINT");
    options.lineFeedReturns = modes.lineFeedReturns();
    return options;
}

// The screen is drawn by moving the cursor: a terminal type that cannot (a
// printing terminal, "dumb") is refused.
void requireCursorAddressing(const TerminalCodes& codes) {
    if (codes.canAddress()) return;
    throw std::runtime_error("kelvoran: the terminal type \"" + codes.name() +
                             "\" cannot move the cursor, which this full-screen program needs; "
                             "set TERM to the terminal in use.");
}

}  // namespace

struct TerminalBackend::State {
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool pump(int timeoutMilliseconds, pollfd device = {-1, 0, 0});
    void handleSignals();
    void suspend(bool wholeGroup);
    void resume();
    void keepRescue();
    void forgetRescue();
    void readKeys();
    void applySize();
    void redraw();
    bool keyReady() const { return !tooSmall && decoder.hasKey(); }

    SignalPipe signals;
    TerminalCodes codes;
    TerminalModes modes{STDIN_FILENO};
    CrashRescue rescue{STDIN_FILENO, STDOUT_FILENO};
    std::string rescueBytes;  // as the rescue keeps them
    std::unique_ptr<TerminalPainter> painter;
    KeyDecoder decoder{escapeDelaySeconds(std::getenv("ESCDELAY"))};
    ScreenImage model;
    int rows = neededRows;
    int columns = neededColumns;
    bool tooSmall = false;
    bool presented = false;  // the first picture is drawn when the program presents it
    int endingSignal = 0;
    std::vector<std::string> messages;
};

// The terminal type is read first (a type without an entry, or one that cannot
// move the cursor, is refused before anything changes), then the modes set;
// the painter's first write sets up the screen.
TerminalBackend::State::State() : codes(nullptr, STDOUT_FILENO) {
    requireCursorAddressing(codes);
    modes.takeOver();
    if (const termios* kept = modes.kept()) rescue.keep(*kept, {});  // the modes at least, from now on
    painter = std::make_unique<TerminalPainter>(codes, painterOptions(modes), writeToTerminal);
    activePainter = painter.get();
    activeModes = &modes;
    activeRescue = &rescue;
    previousTerminate = std::set_terminate(restoreAndTerminate);
    for (const auto& [sequence, scanCode] : codes.keys()) decoder.addSequence(sequence, keys::extended(scanCode));
    painter->takeOver();
    applySize();
}

TerminalBackend::State::~State() {
    forgetRescue();
    painter->handBack();
    modes.giveBack();
    activePainter = nullptr;
    activeModes = nullptr;
    activeRescue = nullptr;
    if (previousTerminate) std::set_terminate(previousTerminate);
}

// Also watches a device when given one; true when it is ready.
bool TerminalBackend::State::pump(int timeoutMilliseconds, pollfd device) {
    pollfd watched[3] = {{signals.descriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, device};
    const int ready = ::poll(watched, 3, timeoutMilliseconds);
    handleSignals();
    if (ready > 0 && watched[1].revents != 0) readKeys();
    decoder.advance(monotonicNow());
    if (decoder.takeSuspend() && signals.canStop()) suspend(true);
    if (decoder.takeRedraw()) redraw();
    // Keys typed while the size message hides the screen never act on it.
    if (tooSmall) decoder.dropKeys();
    return ready > 0 && watched[2].revents != 0;
}

void TerminalBackend::State::handleSignals() {
    bool resized = false;
    bool stopped = false;
    bool continued = false;
    for (int signal : signals.take()) {
        if (signal == SIGWINCH) {
            resized = true;
        } else if (signal == SIGTSTP) {
            stopped = true;
        } else if (signal == SIGCONT) {
            continued = true;
        } else if (endingSignal == 0) {
            endingSignal = signal;
        }
    }
    // Every later wait ends the program too, whoever catches the first end.
    if (endingSignal != 0) throw ProgramEnd::bySignal(endingSignal);
    if (stopped) {
        suspend(false);
    } else if (continued) {
        resume();
    } else if (resized) {
        applySize();
    }
}

// The terminal given back as at an end, the process stopped, and once it is
// continued the terminal taken again (its modes as the shell left them kept
// anew) and the whole screen drawn from the model. The size may have changed
// meanwhile.
void TerminalBackend::State::suspend(bool wholeGroup) {
    forgetRescue();
    painter->handBack();
    modes.giveBack();
    signals.stopUntilContinued(wholeGroup);
    modes.takeOver();
    painter->takeOver();
    applySize();
}

// Continued after a stop that gave nothing back (SIGSTOP, SIGTTIN): the shell
// may have set its own modes and written over the screen, and the keys'
// forms and the paste marks are as it left them. The modes kept at the start
// stay the ones to give back.
void TerminalBackend::State::resume() {
    modes.setAgain();
    painter->takeOver();
    applySize();
}

// A crash gives back what an end would: the bytes change with the size and
// the cursor's shape.
void TerminalBackend::State::keepRescue() {
    const termios* kept = modes.kept();
    if (kept == nullptr) return;
    std::string bytes = painter->handBackBytes();
    if (bytes == rescueBytes && !rescueBytes.empty()) return;
    rescueBytes = std::move(bytes);
    rescue.keep(*kept, rescueBytes);
}

void TerminalBackend::State::forgetRescue() {
    rescue.forget();
    rescueBytes.clear();
}

void TerminalBackend::State::readKeys() {
    char bytes[4096];
    const auto count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        decoder.feed(std::string_view(bytes, static_cast<std::size_t>(count)), monotonicNow());
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal has gone (end of input or an error): as if it had hung up.
    endingSignal = SIGHUP;
    throw ProgramEnd::bySignal(SIGHUP);
}

// The size as the terminal reports it, or as its entry gives it where it cannot.
void TerminalBackend::State::applySize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = codes.entryRows();
        columns = codes.entryColumns();
    }
    painter->setSize(rows, columns);
    tooSmall = rows < neededRows || columns < neededColumns;
    redraw();
    keepRescue();
}

// What the terminal should show, drawn whole.
void TerminalBackend::State::redraw() {
    painter->repaintAll();
    if (tooSmall) {
        painter->showSizeMessage();
    } else if (presented) {
        painter->show(model);
    }
}

TerminalBackend::TerminalBackend() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw std::runtime_error(
            "kelvoran: this program needs a terminal: standard input and standard output must be a terminal.");
    }
    useUtf8Characters();
    state_ = std::make_unique<State>();
}

TerminalBackend::~TerminalBackend() {
    const std::vector<std::string> messages = std::move(state_->messages);
    state_.reset();
    for (const std::string& line : messages) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void TerminalBackend::present(const Screen& screen) {
    state_->handleSignals();
    state_->model = ScreenImage::of(screen);
    state_->presented = true;
    if (!state_->tooSmall) state_->painter->show(state_->model);
    state_->keepRescue();
}

std::string TerminalBackend::pollKey() {
    state_->pump(0);
    if (!state_->keyReady()) return {};
    return state_->decoder.takeKey();
}

bool TerminalBackend::waitForKey(std::optional<double> timeoutSeconds) {
    State& s = *state_;
    const std::optional<double> deadline =
        timeoutSeconds ? std::optional<double>(monotonicNow() + *timeoutSeconds) : std::nullopt;
    s.pump(0);
    for (;;) {
        if (s.keyReady()) return true;
        const double now = monotonicNow();
        if (deadline && now >= *deadline) return false;
        // Wake for the deadline, or to settle a lone Escape, or not at all.
        int timeout = -1;
        if (deadline) timeout = millisecondsUntil(*deadline, now);
        if (auto settle = s.decoder.deadline()) {
            const int settleIn = millisecondsUntil(*settle, now);
            timeout = timeout < 0 ? settleIn : std::min(timeout, settleIn);
        }
        s.pump(timeout);
    }
}

void TerminalBackend::discardKeys() {
    state_->pump(0);
    state_->decoder.clear();
}

bool TerminalBackend::waitForDevice(int fd, short events, double seconds) {
    const double end = monotonicNow() + seconds;
    for (double now = monotonicNow();; now = monotonicNow()) {
        if (state_->pump(millisecondsUntil(end, now), {fd, events, 0})) return true;
        if (monotonicNow() >= end) return false;
    }
}

void TerminalBackend::beep() { startTone(0, 0); }

// The bell, at the pitch and for the length asked where the terminal sets
// them; a flash of the screen where it has no bell.
void TerminalBackend::startTone(int hertz, double seconds) {
    const TerminalCodes::Strings& s = state_->codes.strings();
    std::string tone;
    if (state_->codes.tunedBell() && hertz > 0) {
        const long milliseconds = std::lround(std::max(seconds, 0.0) * 1000.0);
        tone = "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(milliseconds) + "]";
    }
    tone += s.audibleBell.empty() ? s.visibleBell : s.audibleBell;
    if (!tone.empty()) state_->painter->sendNow(tone);
}

double TerminalBackend::timeOfDay() { return systemTimeOfDay(); }

double TerminalBackend::monotonicSeconds() { return monotonicNow(); }

void TerminalBackend::sleepSeconds(double seconds) {
    const double end = monotonicNow() + seconds;
    state_->pump(0);
    for (double now = monotonicNow(); now < end; now = monotonicNow()) state_->pump(millisecondsUntil(end, now));
}

Date TerminalBackend::today() { return systemToday(); }

void TerminalBackend::leaveMessage(const std::string& line) { state_->messages.push_back(line); }

}  // namespace kelvoran
