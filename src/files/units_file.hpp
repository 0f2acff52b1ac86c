// UNITS.CSV: the distance unit of the cars that count kilometres, beside
// their car files. A car without a row counts miles. The numbers of the car
// files and the history never change meaning: the unit is the word the
// outputs beyond the original screens and reports put beside them. A table
// replaced whole as the car files are (a temporary file, synced, renamed over
// it, links followed); CSV as HISTORY.CSV is: a header row, CR LF, UTF-8.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

class HostFiles;

inline constexpr const char* unitsFileName = "UNITS.CSV";
inline constexpr std::string_view unitsHeader = "Car file,Unit,Intervals converted";

enum class DistanceUnit { miles, kilometres };

// "miles" or "km": the word after a distance in every output that knows the unit.
std::string_view distanceWord(DistanceUnit unit);
// "Miles" or "Km": the same at the start of a heading.
std::string_view distanceHeading(DistanceUnit unit);
// "mi" or "km", as UNITS.CSV and `kelvoran unit` spell them; none for another text.
std::string_view unitName(DistanceUnit unit);
std::optional<DistanceUnit> unitNamed(std::string_view name);

struct UnitRow {
    std::string carFile;  // as the history's Car file field holds it (UTF-8)
    DistanceUnit unit = DistanceUnit::miles;
    // The car's intervals were converted to kilometres, which is done once.
    bool intervalsConverted = false;
    bool operator==(const UnitRow&) const = default;
};

// Every row, ordered by car file, each car once.
class CarUnits {
public:
    // The car's row; miles, not converted, for a car without one.
    UnitRow of(std::string_view carFile) const;
    // Sets the car's row; a car in miles whose intervals were never converted
    // needs none and has its row taken away.
    void set(UnitRow row);
    const std::vector<UnitRow>& rows() const { return rows_; }

private:
    std::vector<UnitRow> rows_;
};

// UNITS.CSV cannot be read or written, or is damaged; what() names the file and why.
class UnitsError : public std::runtime_error {
public:
    UnitsError(const std::string& file, const std::string& reason)
        : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, reason_;
};

// The rows of the file's bytes. A byte-order mark, LF line ends and a last
// line without its line end are taken; blank lines are passed over. UnitsError
// (under the name given) for a first line that is not the header, a row that
// is not a car file, mi or km and yes or no, or a car given twice.
CarUnits unitsFromBytes(const std::string& name, std::string_view bytes);
std::string unitsBytes(const CarUnits& units);

// The table of the file; none when there is no file. UnitsError when it
// cannot be read or is damaged.
std::optional<CarUnits> readUnits(HostFiles& files);
// Replaces the file with the table; UnitsError when that fails, and the file
// is then as it was.
void writeUnits(HostFiles& files, const CarUnits& units);

// Takes the car's row out, so that a car added later under its file name
// (UTF-8) counts miles and may convert its intervals. Without the file or the
// row nothing is written. UnitsError as readUnits and writeUnits.
void removeCarUnit(HostFiles& files, std::string_view carFile);

// The unit of the car of this file (UTF-8): miles without the file or a row.
// UnitsError as readUnits.
DistanceUnit carUnit(HostFiles& files, std::string_view carFile);
// The same for a screen, which shows the words it always showed where the
// file cannot be read or is damaged (the commands name the trouble).
DistanceUnit shownUnit(HostFiles& files, std::string_view carFile);

}  // namespace kelvoran
