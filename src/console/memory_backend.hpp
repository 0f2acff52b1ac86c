// A backend in memory for tests: scripted keys, a fixed clock and date,
// recorded tones, and the presented cells to assert on.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace kelvoran {

// Thrown when the program waits for a key and the script has none left.
struct KeysExhausted {};

struct RecordedTone {
    int hertz;
    double seconds;
    bool operator==(const RecordedTone&) const = default;
};

// Key texts of the extended keys, for scripts.
namespace keys {
std::string extended(int scanCode);
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
extern const std::string f1, f2, f3, f4, f5, f6, f7, f8, f9, f10;
extern const std::string up, down, left, right, home, end, insert, del, ctrlLeft, ctrlRight, ctrlEnd;
}  // namespace keys

class MemoryBackend : public Backend {
public:
    MemoryBackend();

    // Scripted keys: each string is one key text.
    void press(const std::string& keyText);
    // Each character becomes one key.
    void type(const std::string& text);
    // A key that arrives once the clock has reached the given second.
    void pressAt(double seconds, const std::string& keyText);
    // A key typed after everything else has happened: it outlives a discard,
    // as the answer to the end-of-program prompt does.
    void pressLater(const std::string& keyText) { pressAt(1e9, keyText); }
    std::size_t keysLeft() const { return keys_.size(); }

    void present(const Screen& screen) override;
    std::string pollKey() override;
    bool waitForKey(std::optional<double> timeoutSeconds) override;
    void discardKeys() override;
    void beep() override { ++beeps; }
    void startTone(int hertz, double seconds) override { tones.push_back({hertz, seconds}); }
    double timeOfDay() override;
    double monotonicSeconds() override { return clock_; }
    void sleepSeconds(double seconds) override;
    Date today() override { return date; }
    void leaveMessage(const std::string& line) override { leftMessages.push_back(line); }

    // The last presented screen, or the live one when set with watch().
    void watch(const Screen& screen) { watched_ = &screen; }
    // Row text of the live screen (80 characters), and cells.
    std::string rowText(int row) const;
    std::string rowText(int row, int column, int length) const;
    const Cell& cell(int row, int column) const;

    Date date{1990, 3, 5};
    double midnightOffset = 12 * 3600;  // time of day when the clock is 0
    int beeps = 0;
    int presents = 0;
    int discards = 0;  // how often the keys typed so far were dropped
    std::vector<RecordedTone> tones;
    std::vector<std::string> leftMessages;

private:
    struct ScriptedKey {
        double at;
        std::string text;
    };
    std::deque<ScriptedKey> keys_;
    double clock_ = 0;
    const Screen* watched_ = nullptr;
};

}  // namespace kelvoran
