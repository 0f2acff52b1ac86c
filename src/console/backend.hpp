// What shows the screen model and supplies keys, tones and the clock: the
// terminal in real use, memory in tests.
#pragma once

#include <optional>
#include <string>

#include "text/date.hpp"

namespace kelvoran {

class Screen;

class Backend {
public:
    virtual ~Backend() = default;

    // The one render point: called just before the program waits.
    virtual void present(const Screen& screen) = 0;

    // The next key text, "" at once when none is waiting.
    virtual std::string pollKey() = 0;
    // Blocks until a key is waiting (it stays waiting) or the timeout passes;
    // true when a key waits. No timeout: waits as long as it takes.
    virtual bool waitForKey(std::optional<double> timeoutSeconds) = 0;
    // Drops every key typed so far.
    virtual void discardKeys() = 0;
    // Blocks until the device's descriptor has one of the poll events or the
    // time passes; true when it has. Keys typed meanwhile stay waiting.
    virtual bool waitForDevice(int fd, short events, double seconds) = 0;

    virtual void beep() = 0;
    // Starts a tone and returns at once; the console keeps successive tones apart.
    virtual void startTone(int hertz, double seconds) = 0;

    // Seconds since midnight, local time.
    virtual double timeOfDay() = 0;
    // A clock that never goes back, for timed waits.
    virtual double monotonicSeconds() = 0;
    virtual void sleepSeconds(double seconds) = 0;
    virtual Date today() = 0;

    // Text that stays readable in the user's terminal after the program has gone.
    virtual void leaveMessage(const std::string& line) = 0;
};

}  // namespace kelvoran
