/*
 * Runs a key script on a simulated clock that moves only when the program sleeps or waits, so no
 * real time passes. Keys queue with the second they fall due. The cell readers look through a
 * pointer at the screen last given to present or watch, so they see later drawing too, and one of
 * those calls must come first.
 */
#include "console/memory_backend.hpp"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace keys {
// The count keeps the leading zero code, which a plain "\0" literal would lose.
std::string extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }
const std::string f1 = extended(59), f2 = extended(60), f3 = extended(61), f4 = extended(62),
                  f5 = extended(63), f6 = extended(64), f7 = extended(65), f8 = extended(66),
                  f9 = extended(67), f10 = extended(68);
const std::string up = extended(72), down = extended(80), left = extended(75), right = extended(77),
                  home = extended(71), end = extended(79), insert = extended(82), del = extended(83),
                  ctrlLeft = extended(115), ctrlRight = extended(116), ctrlEnd = extended(117);
}  // namespace keys

MemoryBackend::MemoryBackend() = default;

void MemoryBackend::press(const std::string& keyText) { keys_.push_back({0, keyText}); }

void MemoryBackend::type(const std::string& text) {
    for (const char c : text) press(std::string(1, c));
}

// Keys are taken in the order scripted, not by time: a key due later holds back those queued
// behind it.
void MemoryBackend::pressAt(double seconds, const std::string& keyText) { keys_.push_back({seconds, keyText}); }

void MemoryBackend::present(const Screen& screen) {
    watched_ = &screen;
    ++presents;
}

std::string MemoryBackend::pollKey() {
    if (keys_.empty() || keys_.front().at > clock_) return "";
    std::string key = keys_.front().text;
    keys_.pop_front();
    return key;
}

// With the clock at 2 and a key due at 5, a timeout of 1 gives false at 3, and a timeout of 4
// gives true at 5.
bool MemoryBackend::waitForKey(std::optional<double> timeoutSeconds) {
    if (keys_.empty()) {
        // No key can come any more, so throwing ends what would be an endless wait.
        if (!timeoutSeconds) throw KeysExhausted{};
        clock_ += *timeoutSeconds;
        return false;
    }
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

double MemoryBackend::timeOfDay() { return std::fmod(midnightOffset + clock_, 86400.0); }

void MemoryBackend::sleepSeconds(double seconds) { clock_ += seconds; }

const Cell& MemoryBackend::cell(int row, int column) const { return watched_->cell(row, column); }

std::string MemoryBackend::rowText(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= Screen::columns; ++c)
        text += static_cast<char>(watched_->cell(row, c).code);
    return text;
}

std::string MemoryBackend::rowText(int row) const { return rowText(row, 1, Screen::columns); }

}  // namespace kelvoran
