// The schedule a new car starts with: each item's part name and interval.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/program_state.hpp"

namespace kelvoran {

struct DefaultItem {
    std::string_view partName;
    std::int32_t interval;
};

extern const std::array<DefaultItem, itemCount> defaultSchedule;

}  // namespace kelvoran
