// Turns the bytes a terminal sends into key texts: one code page 437 character
// for an ordinary key, code 0 and the scan code for function and cursor keys.
// Pure: the caller supplies the bytes and the time they were read.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.hpp"

namespace kelvoran {

// The delay after which an Escape with nothing behind it is a key of its own:
// the milliseconds of an ESCDELAY value when it holds a sane number, else 25 ms.
double escapeDelaySeconds(const char* escdelay);

class KeyDecoder {
public:
    explicit KeyDecoder(double escapeDelay = 0.025);

    // A sequence this terminal sends for a key, beside the common built-in forms.
    // Only sequences starting with Escape are used.
    void addSequence(std::string bytes, std::string keyText);

    // Bytes read at time `now` (seconds on a clock that never goes back).
    void feed(std::string_view bytes, double now);
    // Settles what waits for more bytes once the escape delay has passed.
    void advance(double now);

    bool hasKey() const { return !keys_.empty(); }
    // The oldest decoded key; "" when there is none.
    std::string takeKey();
    // When advance() next has something to settle; none when no bytes wait.
    std::optional<double> deadline() const;
    // Drops every decoded key and every byte still waiting.
    void clear();

private:
    void process(double now);

    double escapeDelay_;
    std::vector<std::pair<std::string, std::string>> sequences_;
    std::string pending_;
    double lastByteTime_ = 0;
    std::deque<std::string> keys_;
};

}  // namespace kelvoran
