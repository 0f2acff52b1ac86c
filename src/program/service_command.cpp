/*
 * Records one service of one item from shell options, without a screen. The options become a
 * checked ServiceAsked before the lock is taken or a file is read, so a bad argument changes
 * nothing. Then the car is loaded, its mileage brought up to the latest reading in the history,
 * the service stored in the program state, and the car file and after it the history written.
 * Failures leave as exceptions, except a refused lock, which returns 1.
 */
#include "program/service_command.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/car_identity.hpp"
#include "directory/car_file.hpp"
#include "directory/car_history.hpp"
#include "directory/mileage_entry.hpp"
#include "editing/maintenance_update.hpp"
#include "program/command_intervals.hpp"
#include "program/command_runner.hpp"
#include "text/cost_text.hpp"
#include "text/cp437.hpp"
#include "text/date.hpp"

namespace kelvoran {

namespace {

// What was asked, checked before anything is read.
struct ServiceAsked {
    int item = 0;
    std::optional<std::int32_t> mileage;
    std::optional<Date> date;
    std::string place;  // code page 437
    // Empty without --cost, which is not the same as an amount of 0: '--cost 0' passes the check
    // below and reaches storeService as a paid amount.
    std::optional<Money> paid;
};

ServiceAsked serviceAsked(const CommandArguments& arguments) {
    ServiceAsked asked;
    const std::optional<int> item = arguments.number("item");
    if (!item) throw UsageError{"'service' needs '--item K', the item serviced (1 to 17)"};
    if (*item < 1 || *item > itemCount)
        throw ValueRefused{"there is no item " + std::to_string(*item) + " (items are 1 to 17)"};
    asked.item = *item;
    if (const std::optional<int> mileage = arguments.number("mileage")) {
        if (*mileage < 0) throw ValueRefused{"--mileage takes a reading, 0 or more"};
        asked.mileage = *mileage;
    }
    asked.date = dateArgument(arguments, "date");
    // The check runs on the UTF-8 bytes as unsigned values, since a signed char would make bytes
    // from 0x80 up negative and refuse accented letters.
    const std::string place = arguments.text("place").value_or("");
    // The place goes into the car file and the history's line: no control characters.
    if (std::any_of(place.begin(), place.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        throw ValueRefused{"--place takes no control characters"};
    asked.place = utf8ToCp437(place);
    if (const std::optional<std::string> cost = arguments.text("cost")) {
        // One leading dollar sign is dropped, so $412.50 reads as 412.50, while $-3 becomes -3 and
        // is refused. The message quotes the text as typed.
        const std::string amount = cost->starts_with('$') ? cost->substr(1) : *cost;
        asked.paid = readCost(amount);
        if (!asked.paid || *asked.paid < Money())
            throw UsageError{"invalid cost '" + *cost + "' for '--cost' (an amount such as 412.50)"};
    }
    return asked;
}

int runService(CommandData& data, const CommandArguments& arguments) {
    const ServiceAsked asked = serviceAsked(arguments);
    // Held by this local until the return, so the load and both writes happen under one lock.
    const std::optional<DataLock> lock = lockForWriting(data);
    if (!lock) return 1;
    ProgramContext& program = data.program();
    ProgramState& state = program.state;
    data.loadCar(data.car(arguments.number("car").value_or(1)));
    // Where F5 takes the mileage entered on loading, the car is at its latest known one.
    std::int32_t current = lastKnownMileage(state);
    // The higher of the two wins: 41000 in the state and 42500 in the history give 42500, but a
    // history reading of 40000 leaves 41000.
    if (const std::optional<std::int32_t> reading = latestOdometer(program.files, historyCarFile(state.car)))
        current = std::max(current, *reading);
    setCurrentMileage(state, current);
    storeService(program, asked.item, asked.mileage.value_or(current),
                 dateText(asked.date.value_or(program.console.today())), asked.place, asked.paid);
    // As F5 is left: the car file, then the history's record of what it holds.
    saveCarFile(program);
    // Comes after the save because a throw there skips this line, and the history then gains no
    // record of a service the car file lacks.
    state.history.append(program.files, state.history.takeSavedServices());
    return 0;
}

}  // namespace

const Command serviceCommand{
    "service", "", 0,
    "records a service of an item as F5 does",
    {"its cost what was paid, else the configured one"},
    {{"car", OptionValue::number, "N", "of entry N of the directory (default 1)"},
     {"item", OptionValue::number, "K", "item K (1 to 17) was serviced"},
     {"mileage", OptionValue::number, "M", "at M (default: the latest known reading)"},
     {"date", OptionValue::text, "DATE", "on DATE, mm-dd-yyyy or yyyy-mm-dd (default: today)"},
     {"place", OptionValue::text, "P", "at place P (default: none)"},
     {"cost", OptionValue::text, "C", "C was paid, such as 412.50 (default: the\nitem's configured cost, recorded as such)"}},
    runService,
    "Exit status: 0 recorded; 1 a car the directory does not list, a missing,\n"
    "damaged or unreadable data file, a car file or history that cannot be\n"
    "written, or the data directory in use by the screen program; 2 wrong\n"
    "arguments or a data directory that cannot be entered.\n"};

}  // namespace kelvoran
