#include "console/console.hpp"

#include <algorithm>

#include "errors/errors.hpp"

namespace kelvoran {

namespace {
constexpr double ticksPerSecond = 18.2;
// Keys typed just before the end-of-program prompt must not answer it.
constexpr double promptPause = 0.5;
}  // namespace

Console::Console(Backend& backend) : backend_(backend) {
    screen_.setBellHandler([this] { backend_.beep(); });
}

std::string Console::readKey() { return backend_.pollKey(); }

std::string Console::waitKey() {
    for (;;) {
        if (std::string key = backend_.pollKey(); !key.empty()) return key;
        backend_.present(screen_);
        backend_.waitForKey(std::nullopt);
    }
}

bool Console::waitForKey(double seconds) {
    backend_.present(screen_);
    return backend_.waitForKey(std::max(seconds, 0.0));
}

void Console::sleep(double seconds) {
    backend_.present(screen_);
    if (seconds > 0) backend_.sleepSeconds(seconds);
}

bool Console::waitForDevice(int fd, short events, double seconds) {
    backend_.present(screen_);
    return backend_.waitForDevice(fd, events, seconds);
}

void Console::showNow() { backend_.present(screen_); }

void Console::beep() { backend_.beep(); }

// A tone waits for the one before to end, but never while a key waits: that
// key is handled at once, and the tone is dropped, so that tones piled up by
// keys typed ahead or pasted cost no time.
void Console::playTone(int hertz, double ticks) {
    const double seconds = std::max(ticks, 0.0) / ticksPerSecond;
    double now = backend_.monotonicSeconds();
    if (now < toneEnd_) {
        backend_.present(screen_);
        if (backend_.waitForKey(toneEnd_ - now)) return;
        now = backend_.monotonicSeconds();
    }
    backend_.startTone(hertz, seconds);
    toneEnd_ = std::max(now, toneEnd_) + seconds;
}

double Console::timeOfDay() { return backend_.timeOfDay(); }

Date Console::today() { return backend_.today(); }

void Console::endOfProgramPrompt() {
    screen_.consoleLineEnd();
    screen_.consoleWrite("Hit any key to return to system");
    sleep(promptPause);
    backend_.discardKeys();
    waitKey();
    screen_.consoleLineEnd();
    backend_.present(screen_);
}

}  // namespace kelvoran
