// The floor of an update: the fewest bytes of xterm's sequences that turn what
// the terminal showed before into what it shows after, worked out from the
// cells that changed. For the benchmarks; never a test.
//
// Row by row, left to right, a shortest path over (column reached, cursor,
// rendition), where every changed cell is reached and made right by one of:
//   - a glyph written in its rendition (its UTF-8 bytes), after the cheapest
//     cursor move there (CUP, CHA, VPA, CUU/CUD/CUF/CUB, CR, LF, BS, HT, RI,
//     or rewriting the unchanged cells between, whichever is least) and the
//     one SGR that changes only what differs (or resets and sets), a blank's
//     foreground left as it is or set as the next glyph needs;
//   - REP of the glyph just written over identical cells after it;
//   - ECH or EL over blanks of the current background.
// Then the cursor moved to its place if it is shown, DECTCEM if it was shown
// or hidden, DECSCUSR if its shape changed. Nothing the terminal already shows
// is counted; a bell or a mode sent in passing is not counted either.
#pragma once

#include <string>

#include "support/terminal_emulator.hpp"

namespace bench {

using namespace kelvoran::emulator;

// With `trace`, the steps of the cheapest way are left in it.
long long updateFloor(const TerminalState& before, const TerminalState& after, std::string* trace = nullptr);

// The cells that differ.
int changedCells(const Grid& before, const Grid& after);

}  // namespace bench
