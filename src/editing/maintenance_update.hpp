// The maintenance update on F5: a highlighted row of the status screen's table
// chosen with Up and Down, and for it a form taking the mileage, date and place
// of the service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_context.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

// Needs the status screen on display; draws it again after each form. The caller
// saves the car file. F2 shows the history of the highlighted item.
void updateSelection(ProgramContext& program);

// Takes the service of item number (1 to 17) and stores it in the item; leaves
// the form on the screen.
void updateForm(ProgramContext& program, int number);

// Stores a service of item number as the form does: its mileage, date and
// place (code page 437) in the item, and its record on its way to the
// history once the car file holding it is saved. The record's cost is what
// was paid when given, else the item's configured price.
void storeService(ProgramContext& program, int number, std::int32_t mileage, std::string date, std::string place,
                  std::optional<Money> paid = std::nullopt);

}  // namespace kelvoran
