// The maintenance update on F5: a highlighted row of the status screen's table
// chosen with Up and Down, and for it a form taking the mileage, date and place
// of the service.
#pragma once

#include <string_view>

#include "core/program_context.hpp"

namespace kelvoran {

// Needs the status screen on display; draws it again after each form. The caller
// saves the car file. F2 shows the history of the highlighted item.
void updateSelection(ProgramContext& program);

// Takes the service of item number (1 to 17) and stores it in the item; leaves
// the form on the screen.
void updateForm(ProgramContext& program, int number);

}  // namespace kelvoran
