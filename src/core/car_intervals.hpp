// The screen program's side of INTERVALS.CSV: a car's rows go when the car is
// deleted or added, and a file that cannot be read or written is told of.
#pragma once

#include <string>

#include "core/program_context.hpp"
#include "files/intervals_file.hpp"

namespace kelvoran {

// Takes the rows of the car file (code page 437, as the directory names it)
// out of INTERVALS.CSV, so that a car added later under its name never
// inherits them. Without the file nothing is made; a file that cannot be
// read or written, or is damaged, stays as it is, and the user is told.
void forgetCarIntervals(ProgramContext& program, const std::string& carFile);

// In the look of the program's refusals: the window cleared, a bell, the file
// and what is wrong with it, and a key to go on.
void tellIntervalsTrouble(ProgramContext& program, const IntervalsError& error);
// The same for any table beside the car files: what is wrong (UTF-8) on row
// 10, what stays as it was on row 11.
void tellTableTrouble(ProgramContext& program, const std::string& trouble, const std::string& outcome);

}  // namespace kelvoran
