/*
 * Removes a car's distance unit by its UTF-8 file name, and tells of a UnitsError on the message
 * screen the intervals use.
 */
#include "core/car_units.hpp"

#include "core/car_intervals.hpp"
#include "files/units_file.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

void forgetCarUnit(ProgramContext& program, const std::string& carFile) {
    try {
        removeCarUnit(program.files, cp437ToUtf8(carFile));
    } catch (const UnitsError& error) {
        tellTableTrouble(program, error.what(), "The distance units are left as they are.");
    }
}

}  // namespace kelvoran
