/*
 * Looks up a fixed table of key names in the current terminfo entry and hands the decoder the byte
 * sequence of each one found, paired with its scan code as an extended key.
 */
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

// The size must match the rows: a spare entry would pass a null name to tigetstr.
constexpr std::array<NamedKey, 29> namedKeys = {{
    {"kf1", scan::f1},          {"kf2", scan::f2},          {"kf3", scan::f3},
    {"kf4", scan::f4},          {"kf5", scan::f5},          {"kf6", scan::f6},
    {"kf7", scan::f7},          {"kf8", scan::f8},          {"kf9", scan::f9},
    {"kf10", scan::f10},        {"kf11", scan::f11},        {"kf12", scan::f12},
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
        // Null means the entry lacks the capability, -1 that the name is no string capability;
        // neither is a sequence to register.
        if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
        decoder.addSequence(sequence, keys::extended(key.scanCode));
    }
}

}  // namespace kelvoran
