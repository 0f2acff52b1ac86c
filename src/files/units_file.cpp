/*
 * Keeps a distance unit and a conversion flag for each car file, and turns that table into CSV
 * bytes and back. Reading takes the file's bytes whole and checks each line before its row is set;
 * writing builds all the bytes first and replaces the file whole. A car in miles whose intervals
 * are not converted has no row, so a missing row is an ordinary answer and not an error.
 */
#include "files/units_file.hpp"

#include <algorithm>

#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/table_file.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The file's name as the directory spells it (UNITS.CSV when there is none yet).
std::string unitsFileIn(HostFiles& files) { return dataFileIn(files, unitsFileName); }

// Letter case counts: Yes gives none, and the parser then rejects the file.
std::optional<bool> yesOrNo(const std::string& text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

}  // namespace

std::string_view distanceWord(DistanceUnit unit) { return unit == DistanceUnit::kilometres ? "km" : "miles"; }
std::string_view distanceHeading(DistanceUnit unit) { return unit == DistanceUnit::kilometres ? "Km" : "Miles"; }
std::string_view unitName(DistanceUnit unit) { return unit == DistanceUnit::kilometres ? "km" : "mi"; }

std::optional<DistanceUnit> unitNamed(std::string_view name) {
    if (name == "mi") return DistanceUnit::miles;
    if (name == "km") return DistanceUnit::kilometres;
    return std::nullopt;
}

// The name must match byte for byte; a car without a row gets one holding just its name.
UnitRow CarUnits::of(std::string_view carFile) const {
    for (const UnitRow& row : rows_)
        if (row.carFile == carFile) return row;
    return UnitRow{std::string(carFile)};
}

void CarUnits::set(UnitRow row) {
    // The rows stay sorted by car file, which this search needs; inserting at the position found
    // keeps them so.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row.carFile,
                                     [](const UnitRow& each, const std::string& carFile) { return each.carFile < carFile; });
    const bool found = at != rows_.end() && at->carFile == row.carFile;
    // Miles with converted intervals still needs a row, or the flag would be lost.
    const bool needed = row.unit != DistanceUnit::miles || row.intervalsConverted;
    if (found && needed)
        *at = std::move(row);
    else if (found)
        rows_.erase(at);
    else if (needed)
        rows_.insert(at, std::move(row));
}

CarUnits unitsFromBytes(const std::string& name, std::string_view bytes) {
    // Left in place, the mark would make the first line differ from the header.
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    CarUnits units;
    std::vector<std::string> seen;
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // On a last line without a line feed, end is npos and end + 1 would wrap to 0, so nothing
        // would be removed and the loop would never finish.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Blank lines are counted too, so that the number in a message is the line's place in the
        // file. A file with no bytes never gets here and gives an empty table.
        if (++number == 1) {
            if (line != unitsHeader) throw UnitsError(name, "damaged: its first line is not the header");
            continue;
        }
        if (line.empty()) continue;
        const std::optional<std::vector<std::string>> fields = csvFields(line);
        std::optional<DistanceUnit> unit;
        std::optional<bool> converted;
        if (fields && fields->size() == 3) {
            unit = unitNamed((*fields)[1]);
            converted = yesOrNo((*fields)[2]);
        }
        const std::string where = "damaged: line " + std::to_string(number);
        // Fields that could not be parsed leave unit empty, so the test stops before it reads
        // through fields.
        if (!unit || !converted || (*fields)[0].empty())
            throw UnitsError(name, where + " is not a car file, mi or km, and yes or no");
        // Looked up in seen and not in units, because set() stores nothing for a line with mi and
        // no, and its repeat would go unnoticed.
        if (std::find(seen.begin(), seen.end(), (*fields)[0]) != seen.end())
            throw UnitsError(name, where + " gives " + (*fields)[0] + " again");
        seen.push_back((*fields)[0]);
        units.set({(*fields)[0], *unit, *converted});
    }
    return units;
}

std::string unitsBytes(const CarUnits& units) {
    std::string bytes = std::string(unitsHeader) + "\r\n";
    for (const UnitRow& row : units.rows())
        bytes += csvRecord({row.carFile, std::string(unitName(row.unit)), row.intervalsConverted ? "yes" : "no"});
    return bytes;
}

std::optional<CarUnits> readUnits(HostFiles& files) {
    const std::string name = unitsFileIn(files);
    const std::optional<std::string> bytes = readTable<UnitsError>(files, name);
    if (!bytes) return std::nullopt;
    return unitsFromBytes(name, *bytes);
}

void writeUnits(HostFiles& files, const CarUnits& units) {
    const std::string name = unitsFileIn(files);
    replaceTable<UnitsError>(files, name, unitsBytes(units));
}

void removeCarUnit(HostFiles& files, std::string_view carFile) {
    std::optional<CarUnits> units = readUnits(files);
    // With nothing to remove, the file is neither created nor rewritten.
    if (!units || units->of(carFile) == UnitRow{std::string(carFile)}) return;
    units->set(UnitRow{std::string(carFile)});
    writeUnits(files, *units);
}

DistanceUnit carUnit(HostFiles& files, std::string_view carFile) {
    const std::optional<CarUnits> units = readUnits(files);
    return units ? units->of(carFile).unit : DistanceUnit::miles;
}

// Unlike carUnit, answers miles where the table is damaged or cannot be read; exceptions other
// than UnitsError still pass through.
DistanceUnit shownUnit(HostFiles& files, std::string_view carFile) {
    try {
        return carUnit(files, carFile);
    } catch (const UnitsError&) {
        return DistanceUnit::miles;
    }
}

}  // namespace kelvoran
