// A backend in memory for tests: scripted keys, a fixed clock and date,
// recorded tones, and an image of the screen as last presented to assert on
// (with every screen presented, when asked).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/screen_image.hpp"

namespace kelvoran {

// Thrown when the program waits for a key and the script has none left.
struct KeysExhausted {};

struct RecordedTone {
    int hertz;
    double seconds;
    bool operator==(const RecordedTone&) const = default;
};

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
    // A signal that arrives in the script's turn (or once the clock has reached
    // the given second): the wait that reaches it ends the program, as the
    // terminal's waits do.
    void sendSignal(int signalNumber, double at = 0) { keys_.push_back({at, "", signalNumber}); }
    std::size_t keysLeft() const { return keys_.size(); }
    // When set, each key is taken only after the screen has been presented since
    // the key before, as a user looks before pressing: what the tests read is
    // then the screen the user saw when pressing the last key.
    bool keysAfterRender = false;

    void present(const Screen& screen) override;
    std::string pollKey() override;
    bool waitForKey(std::optional<double> timeoutSeconds) override;
    void discardKeys() override;
    // A real wait for the device; the clock moves on by the time given when it
    // was not ready. A signal set in signalInWait ends the program from there
    // instead, as the terminal's waits do.
    bool waitForDevice(int fd, short events, double seconds) override;
    int signalInWait = 0;
    void beep() override { ++beeps; }
    void startTone(int hertz, double seconds) override { tones.push_back({hertz, seconds}); }
    double timeOfDay() override;
    double monotonicSeconds() override { return clock_; }
    void sleepSeconds(double seconds) override;
    Date today() override { return date; }
    void leaveMessage(const std::string& line) override { leftMessages.push_back(line); }

    // What the user saw: the screen as of the last render point.
    const ScreenImage& shown() const { return shown_; }
    // A screen the user was shown, with the clock at that moment.
    struct Frame {
        double at;
        ScreenImage image;
        std::string row(int r) const;
    };
    // When set, every screen presented from then on is kept in frames.
    bool recordFrames = false;
    std::vector<Frame> frames;
    // Row text of the shown screen (80 characters), and cells.
    std::string rowText(int row) const { return rowText(row, 1, Screen::columns); }
    std::string rowText(int row, int column, int length) const;
    const Cell& cell(int row, int column) const { return shown_.at(row, column); }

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
        int signal = 0;
    };
    std::deque<ScriptedKey> keys_;
    bool renderedSinceKey_ = false;
    double clock_ = 0;
    ScreenImage shown_;
};

}  // namespace kelvoran
