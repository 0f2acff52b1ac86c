/*
 * Plays a script of timed keys and signals against a simulated clock, which moves only when the
 * program waits or sleeps. waitForKey moves the clock to the front entry's time but leaves the
 * entry queued; pollKey then takes it. Only the front entry is ever examined, so a later time
 * queued first holds back everything behind it.
 */
#include "support/memory_backend.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "errors/errors.hpp"
#include "files/device_wait.hpp"
#include "support/row_text.hpp"

namespace kelvoran {

MemoryBackend::MemoryBackend() = default;

void MemoryBackend::press(const std::string& keyText) { keys_.push_back({0, keyText}); }

void MemoryBackend::type(const std::string& text) {
    for (const char c : text) press(std::string(1, c));
}

void MemoryBackend::pressAt(double seconds, const std::string& keyText) { keys_.push_back({seconds, keyText}); }

void MemoryBackend::present(const Screen& screen) {
    shown_ = ScreenImage::of(screen);
    ++presents;
    renderedSinceKey_ = true;
    if (recordFrames) frames.push_back({clock_, shown_});
}

std::string MemoryBackend::pollKey() {
    if (keys_.empty() || keys_.front().at > clock_) return "";
    // waitForKey ignores this condition, so it can return true while this still yields no key.
    if (keysAfterRender && !renderedSinceKey_) return "";
    const ScriptedKey key = keys_.front();
    keys_.pop_front();
    renderedSinceKey_ = false;
    // The entry is already off the queue, so one signal throws once.
    if (key.signal != 0) throw ProgramEnd::bySignal(key.signal);
    return key.text;
}

bool MemoryBackend::waitForKey(std::optional<double> timeoutSeconds) {
    if (keys_.empty()) {
        if (!timeoutSeconds) throw KeysExhausted{};
        clock_ += *timeoutSeconds;
        return false;
    }
    // From clock 10 with timeout 5, a key due at 12 stops the clock at 12; one due at 20 leaves it
    // at 15. A key due at 0 must not turn it back.
    const double due = keys_.front().at;
    if (!timeoutSeconds || due <= clock_ + *timeoutSeconds) {
        clock_ = std::max(clock_, due);
        return true;
    }
    clock_ += *timeoutSeconds;
    return false;
}

void MemoryBackend::discardKeys() {
    ++discards;
    while (!keys_.empty() && keys_.front().at <= clock_) keys_.pop_front();
}

bool MemoryBackend::waitForDevice(int fd, short events, double seconds) {
    // The exchange clears the signal before the throw, so a later wait proceeds normally.
    if (signalInWait != 0) throw ProgramEnd::bySignal(std::exchange(signalInWait, 0));
    if (plainDeviceWait().waitForDevice(fd, events, seconds)) return true;
    clock_ += seconds;
    return false;
}

// Wraps at midnight: offset 43200 plus clock 50000 gives 6800.
double MemoryBackend::timeOfDay() { return std::fmod(midnightOffset + clock_, 86400.0); }

void MemoryBackend::sleepSeconds(double seconds) { clock_ += seconds; }

std::string MemoryBackend::rowText(int row, int column, int length) const {
    return testing::rowText(shown_, row, column, length);
}

std::string MemoryBackend::Frame::row(int r) const { return testing::rowText(image, r); }

}  // namespace kelvoran
