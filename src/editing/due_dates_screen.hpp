// The due dates of the current car (F4 on the main menu): for each item its
// months, its last service date and where that came from, its due date by
// months, its estimated date by miles, and which comes first. Up and Down move
// a highlight, Enter edits the months, Escape goes back and saves
// INTERVALS.CSV when they changed. INTERVALS.CSV and the history are read
// once, when the screen is entered.
#pragma once

#include "core/program_context.hpp"

namespace kelvoran {

// Needs the status screen on display; gives it back drawn again, row 25 as
// it was.
void dueDatesScreen(ProgramContext& program);

}  // namespace kelvoran
