/*
 * Turns a car's make, model and year into the name of its file, and finds the directory entry that
 * has a given name. The overloads for an entry and for the current car share one recipe, so both
 * sides agree whenever their texts do. The search builds each entry's name afresh and stops at the
 * first match.
 */
#include "core/car_identity.hpp"

#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

std::string removeAllOf(std::string_view text, std::string& what) {
    if (what.empty()) what = " ";
    std::string result(text);
    std::erase(result, what.front());
    return result;
}

std::string normalisedCarText(std::string_view text) {
    std::string blank = " ";
    std::string result = removeAllOf(upperCase(text), blank);
    if (result.size() < 4) result.append(4 - result.size(), '_');
    return result;
}

// The year is not normalised, only cut: "Geo", "Metro", "1995" gives "GEO_METR.95", the "_"
// keeping the make at four characters.
std::string carFileNameOf(std::string_view make, std::string_view model, std::string_view year) {
    return leftPart(normalisedCarText(make), 4) + leftPart(normalisedCarText(model), 4) + "." + rightPart(year, 2);
}

std::string carFileNameOf(const DirectoryEntry& entry) { return carFileNameOf(entry.make, entry.model, entry.year); }

std::string carFileNameOf(const CurrentCar& car) { return carFileNameOf(car.make, car.model, car.year); }

std::string historyCarFile(const CurrentCar& car) { return cp437ToUtf8(carFileNameOf(car)); }

std::optional<int> entryHolding(const CarDirectory& directory, int entries, std::string_view carFile, NameMatch match) {
    const std::string wanted = match == NameMatch::anyCase ? upperCase(carFile) : std::string(carFile);
    for (int number = 1; number <= entries; ++number) {
        const std::string name = carFileNameOf(directory.entries.at(number - 1));
        if ((match == NameMatch::anyCase ? upperCase(name) : name) == wanted) return number;
    }
    return std::nullopt;
}

}  // namespace kelvoran
