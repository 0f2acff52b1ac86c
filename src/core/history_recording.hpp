// Putting records into the history once what they tell of is saved. A history
// that cannot be written never stops the program: its records wait for the
// next append, and the user is told once a run, in the look of the program's
// refusals (window cleared, bell, two centred lines, a key to go on).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program_context.hpp"
#include "files/history_file.hpp"

namespace kelvoran {

// Now, as the Recorded field holds it.
std::string recordedNow(Console& console);

// A record of the event for the current car, recorded now: its car file,
// and make, model and year as the directory lists it (the loaded car's
// normalised ones when the directory no longer lists it).
HistoryRecord carHistoryRecord(ProgramContext& program, std::string_view event);

// Whether the notice may be shown: never when the program is ending.
enum class HistoryNotice { once, never };

// What putting records into the history came to, for the screen that asked.
enum class HistoryOutcome {
    kept,     // the history holds them, and every record that waited before
    waiting,  // the history refused them: they wait for the next append
    toldNow,  // as waiting, and the notice was shown now: the caller's screen is to be drawn again
};

// Appends the records after those still waiting.
HistoryOutcome recordInHistory(ProgramContext& program, std::vector<HistoryRecord> records,
                               HistoryNotice notice = HistoryNotice::once);

// The services stored on F5, now that the car file holding them is saved.
// Kept, touching no file, when none were stored.
HistoryOutcome recordSavedServices(ProgramContext& program, HistoryNotice notice = HistoryNotice::once);

// The notice for a history that cannot be read or written, once a run; true
// when it was shown now.
bool tellHistoryTrouble(ProgramContext& program, const HistoryError& error);

}  // namespace kelvoran
