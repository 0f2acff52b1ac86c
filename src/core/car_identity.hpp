// Who a car is to the files: the name of the file that holds its schedule,
// made from its make, model and year, and the directory entry that lists the
// car of a file. Plain functions: the texts they are given stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.hpp"

namespace kelvoran {

// The first text with every occurrence of the first character of the second
// removed; an empty second text becomes a single blank.
std::string removeAllOf(std::string_view text, std::string& what);

// A make or model as the file name takes it: upper case, no blanks, padded
// with "_" to at least four characters.
std::string normalisedCarText(std::string_view text);

// Four characters of the make and of the model, a point and the year's last
// two: "Ford", "Taurus", "1990" gives "FORDTAUR.90".
std::string carFileNameOf(std::string_view make, std::string_view model, std::string_view year);
std::string carFileNameOf(const DirectoryEntry& entry);
std::string carFileNameOf(const CurrentCar& car);

// The car's file name as the history's Car file field holds it (UTF-8).
std::string historyCarFile(const CurrentCar& car);

// How two file names are compared: the file system does not tell letter case
// apart; the history's texts do.
enum class NameMatch { exact, anyCase };

// The number of the first entry, of the first `entries` of the directory,
// whose car has this file; none when no such car is listed. Several cars may
// share one file when their texts reduce to one name.
std::optional<int> entryHolding(const CarDirectory& directory, int entries, std::string_view carFile, NameMatch match);

}  // namespace kelvoran
