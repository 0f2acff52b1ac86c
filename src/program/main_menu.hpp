// The main menu loop under the status screen.
#pragma once

#include "core/history_recording.hpp"
#include "core/program_context.hpp"

namespace kelvoran {

// Dispatches one key at a time; returns only by ending the program.
[[noreturn]] void mainMenuLoop(ProgramContext& program);

// The save of what F3 or F5 recorded, as leaving them does it: the car file,
// then what follows a save that succeeded. The one place of it, so that the
// save before an end by a signal or Break does the same.
// When the program ends next, the notice is never: a history that cannot be
// written is not told.
void saveRecordedWork(ProgramContext& program, HistoryNotice notice = HistoryNotice::once);

}  // namespace kelvoran
