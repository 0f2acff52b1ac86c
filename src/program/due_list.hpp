// What is due, worked out once for due, notify, calendar and their JSON: every
// item of each car asked for, at the car's latest known mileage, with its
// miles to go, its dates and the rules by which it is due now. Each form the
// commands write is a rendering of this list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/command.hpp"
#include "program/command_runner.hpp"
#include "files/units_file.hpp"
#include "text/date.hpp"

namespace kelvoran {

struct DueOptions {
    std::optional<int> within;  // miles; only the overdue items when none
    std::optional<int> days;    // and the items due by a date within so many days
    std::optional<int> car;     // entry of the directory; every car when none
};

// --within, --days and --car as given; ValueRefused for a negative one.
DueOptions dueOptions(const CommandArguments& arguments);

// The rules an item is due by, in the order a line names them.
enum class DueRule { miles, date, estimate };
// "miles", "date" or "estimate".
const char* dueRuleName(DueRule rule);

// A car of the directory, its texts in UTF-8.
struct DueCar {
    int number = 0;  // its entry in the directory
    std::string make, model, year;
    std::string file;  // its car file, as the history names it
    DistanceUnit unit = DistanceUnit::miles;  // what its odometer counts

    // "FORD TAURUS 1990".
    std::string name() const;
};

struct DueItem {
    DueCar car;
    int number = 0;               // 1 to 17
    std::string part;             // its part name, UTF-8, without trailing blanks
    std::int64_t milesToGo = 0;
    std::int32_t lastMileage = 0;
    std::optional<Date> lastDate;   // of its last service, where one is known
    std::optional<Date> dueDate;    // by its time interval
    std::optional<Date> estimated;  // its next service mileage at the driving rate
    std::string basis;              // what the estimate stands on
    bool overdue = false;           // by miles or by date
    std::vector<DueRule> rules;     // why it is due now; none: it is not
};

struct DueList {
    DueOptions options;
    Date today;
    std::vector<DueItem> items;  // every item of every car, in directory order

    long overdueCount() const;
    long dueSoonCount() const;  // due now and not overdue
};

// The list for the cars the options ask for. Dates are worked out where a car
// has a time interval or --days asks for estimates, or for every car with
// everyDate (the calendar, the JSON form); without them the command reads no
// more than it did before the time intervals. A missing or damaged file ends
// the command, named.
DueList workOutDue(CommandData& data, const DueOptions& options, bool everyDate);

}  // namespace kelvoran
