// A whole program on the status screen of one car, ready for F3 or F5: Ford
// Taurus 1990, never serviced since 900 miles, a current mileage of 1500 (so
// the 250-mile coolant check, item 10, is overdue by 350).
#pragma once

#include <string>
#include <vector>

#include "support/program_fixture.hpp"

namespace kelvoran::testing {

inline const std::string carFile = "FORDTAUR.90";

// A run of cells on one row, first to last column.
struct Span {
    int row = 0, first = 0, last = 0;
    bool operator==(const Span&) const = default;
};

class OnStatusScreen : public ProgramFixture {
protected:
    OnStatusScreen() {
        haveCars({{"FORD", "TAURUS", "1990"}});
        pressAll({" ", keys::enter});  // welcome, the only car
        backend.type("1500");
        backend.press(keys::enter);
    }

    // The lines of the car file, each without its CR LF.
    static std::vector<std::string> carFileLines() { return linesOf(readFile(carFile)); }
    // The default car file with some of its lines (0-based) replaced.
    static std::string carFileWith(std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = linesOf(carFileBytes(900));
        for (const auto& [index, text] : changes) lines.at(static_cast<std::size_t>(index)) = text;
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return bytes;
    }
    // Line index of a field of item n (1-based): 0 name, 1 interval, 2 date, 3 mileage, 4 place, 5 cost.
    static int lineOf(int item, int field) { return 6 * (item - 1) + field; }

    // The cells of rows 6 to 22 shown in the attribute, run by run.
    std::vector<Span> spansOf(std::uint8_t wanted) const {
        std::vector<Span> spans;
        for (int r = 6; r <= 22; ++r)
            for (int c = 1; c <= 80; ++c) {
                if (attribute(r, c) != wanted) continue;
                if (!spans.empty() && spans.back().row == r && spans.back().last == c - 1)
                    spans.back().last = c;
                else
                    spans.push_back({r, c, c});
            }
        return spans;
    }
    long tones(int hertz) const {
        long count = 0;
        for (const RecordedTone& tone : backend.tones) count += tone.hertz == hertz ? 1 : 0;
        return count;
    }
};

}  // namespace kelvoran::testing
