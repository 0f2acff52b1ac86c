// Putting records into the history once what they tell of is saved. A history
// that cannot be written never stops the program: its records wait for the
// next append, and the user is told once a run, in the look of the program's
// refusals (window cleared, bell, two centred lines, a key to go on).
#pragma once

#include <string>
#include <vector>

#include "core/program_context.hpp"
#include "files/history_file.hpp"

namespace kelvoran {

// Now, as the Recorded field holds it.
std::string recordedNow(Console& console);

// Appends the records after those still waiting. True when the notice was
// shown, so that the caller draws its screen again; quiet: never shown (the
// program is ending).
bool recordInHistory(ProgramContext& program, std::vector<HistoryRecord> records, bool quiet = false);

// The notice for a history that cannot be read or written, once a run; true
// when it was shown now.
bool tellHistoryTrouble(ProgramContext& program, const HistoryError& error);

}  // namespace kelvoran
