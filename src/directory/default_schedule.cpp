// The schedule a new car starts with.
#include "directory/default_schedule.hpp"

namespace kelvoran {

// Position decides the item number: the first entry becomes item 1. Leaving an entry out still
// compiles and gives the last item an empty name and interval 0; one too many does not compile.
const std::array<DefaultItem, itemCount> defaultSchedule{{
    {"Air Filter", 30000},
    {"PCV Filter", 50000},
    {"PCV Valve", 30000},
    {"Power Steering", 7500},
    {"Belt Tension", 15000},
    {"Engine Oil/Filter", 7500},
    {"Fuel Filter", 15000},
    {"Transaxle check", 7500},
    {"Transaxle Filter", 100000},
    {"Engine Coolant check", 250},
    {"Engine Coolant change", 30000},
    {"Chassis Lubrication", 7500},
    {"Rotate Tires", 7500},
    {"Brake fluid", 7500},
    {"Spark Plugs and Wires", 30000},
    {"Ignition Timing", 30000},
    {"Idle Speed", 30000},
}};

}  // namespace kelvoran
