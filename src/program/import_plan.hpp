// What an import does to one car: the rows of an export sorted into services
// of items, odometer readings, rows already in the history, rows no rule
// matches and rows that cannot be read; and the last services of the car file
// that the newest imported ones move on. Nothing here touches a file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "directory/import_rules.hpp"
#include "files/export_reader.hpp"

namespace kelvoran {

// One service or reading to be: kept small, as an export may have many.
struct PlannedRecord {
    std::int64_t costUnits = 0;
    std::int32_t line = 0;
    std::int32_t mileage = 0;
    std::int32_t date = 0;   // ExportDate::key
    std::int32_t place = -1; // into ImportPlan::places; -1 where the export has none
    std::int16_t car = 0;    // into ImportPlan::cars
    std::int8_t item = 0;    // 1 to 17 for a service, 0 for a reading
    bool hasCost = false;
    bool repeated = false;   // in the history already, or earlier in the file
};

ExportDate dateOfKey(std::int32_t key);

// The key a record is known by in the history: event, item, mileage and date.
std::uint64_t recordKey(bool service, int item, std::int32_t mileage, std::int32_t date);

// What the car file's item becomes.
struct ItemUpdate {
    int item;
    std::int32_t mileage;
    std::string date;   // mm-dd-yyyy
    std::string place;  // code page 437
};

struct ImportPlan {
    std::string title;  // what the file is
    long rows = 0;      // every row but blank lines
    bool kilometres = false;
    std::vector<PlannedRecord> records;  // in file order
    std::vector<std::string> places;
    std::vector<std::string> cars;       // the cars the export names
    std::array<long, itemCount + 1> services{};  // new ones, by item
    long readings = 0;                           // new ones
    std::optional<PlannedRecord> firstReading, lastReading;  // of the new ones, by date and mileage
    long repeated = 0;
    long otherCar = 0;
    // Texts no rule matches, in the order first met, with their lines.
    std::vector<std::pair<std::string, std::vector<int>>> unmatched;
    std::vector<std::pair<int, std::string>> unreadable;
    std::map<std::string, long> others;  // rows of neither kind, by what they are
    std::vector<ItemUpdate> carUpdates;
    std::size_t replaced = 0;  // characters folded for the car file

    long newRecords() const;
};

// The rows, as the reader hands them, into the plan.
class ImportPlanner {
public:
    // factor: billionths (readFactor's).
    ImportPlanner(const std::vector<ItemRule>& rules, std::int64_t factor) : rules_(rules), factor_(factor) {}
    void take(ExportRow& row);
    ImportPlan& plan() { return plan_; }

private:
    const std::vector<ItemRule>& rules_;
    std::int64_t factor_;
    ImportPlan plan_;
    std::map<std::string, std::size_t> unmatchedAt_;
};

// A trouble with the export that stops the import (status 2).
struct ImportRefused {
    std::string message;
};

// The rows of one car of the export: where it names several, those of the car
// imported into (known by its car file, or by make, model and year); an
// ImportRefused naming them when none is. Then every record that the history
// (the keys of its records of this car, sorted) or an earlier row holds is
// marked repeated, the new ones counted, and the car file's items whose
// newest imported service is later than their last one are planned.
void completePlan(ImportPlan& plan, const std::vector<std::uint64_t>& historyKeys, const ProgramState& state,
                  const std::string& carFileUtf8, const std::string& carNameUtf8);

// The plan as the command prints it (UTF-8, LF).
std::string planText(const ImportPlan& plan, const std::string& file, int car, const std::string& carName,
                     const std::string& carFile, const ProgramState& state);

}  // namespace kelvoran
