#include "console/terminal/terminal_keys.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>

namespace kelvoran {

namespace {

struct NamedKey {
    const char* capability;
    int scanCode;
};

constexpr std::array<NamedKey, 29> namedKeys = {{
    {"kf1", scan::f1},          {"kf2", scan::f1 + 1},      {"kf3", scan::f1 + 2},
    {"kf4", scan::f1 + 3},      {"kf5", scan::f1 + 4},      {"kf6", scan::f1 + 5},
    {"kf7", scan::f1 + 6},      {"kf8", scan::f1 + 7},      {"kf9", scan::f1 + 8},
    {"kf10", scan::f1 + 9},     {"kf11", scan::f11},        {"kf12", scan::f12},
    {"kcuu1", scan::up},        {"kcud1", scan::down},      {"kcub1", scan::left},
    {"kcuf1", scan::right},     {"khome", scan::home},      {"kend", scan::end},
    {"kpp", scan::pageUp},      {"knp", scan::pageDown},    {"kich1", scan::insert},
    {"kdch1", scan::del},       {"kcbt", scan::shiftTab},   {"kLFT5", scan::ctrlLeft},
    {"kRIT5", scan::ctrlRight}, {"kEND5", scan::ctrlEnd},   {"kHOM5", scan::ctrlHome},
    {"kPRV5", scan::ctrlPageUp}, {"kNXT5", scan::ctrlPageDown},
}};

}  // namespace

void addTerminfoKeys(KeyDecoder& decoder) {
    for (const NamedKey& key : namedKeys) {
        const char* sequence = tigetstr(key.capability);
        if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
        decoder.addSequence(sequence, keys::extended(key.scanCode));
    }
}

}  // namespace kelvoran
