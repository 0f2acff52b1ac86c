/*
 * Lists the cars' time intervals as a table or CSV, or sets or clears the interval of one item.
 * runInterval chooses the path: with --item, setInterval checks the arguments, takes the write
 * lock, loads the car and writes the changed intervals back; without it, listed loads the cars in
 * turn and collects rows of finished UTF-8 text, which table or csv lays out. Both paths find a
 * car's intervals by the key historyCarFile makes of the loaded car, so loadCar has to come first.
 */
#include "program/interval_command.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/car_identity.hpp"
#include "program/command_intervals.hpp"
#include "text/cp437.hpp"
#include "text/csv.hpp"
#include "text/text_ops.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// What one listed interval shows.
struct ListedInterval {
    // partName is the item's name in the car file now, setFor the name stored with the interval;
    // they differ once the item is renamed.
    std::string car, item, partName, months, setFor;
};

// The right trim comes before the conversion; setInterval stores the name in this same form, so
// that table can compare the two with ==.
std::string partNameOf(const ProgramState& state, int item) { return cp437ToUtf8(trimRight(state.item(item).partName)); }

std::vector<ListedInterval> listed(CommandData& data, const TimeIntervals& intervals, std::optional<int> car) {
    std::vector<ListedInterval> rows;
    for (const int number : data.cars(car)) {
        // Replaces the car held in the state: the key and the part names read below are those of
        // this entry.
        data.loadCar(number);
        ProgramState& state = data.state();
        const DirectoryEntry& entry = state.entry(number);
        const std::string name = cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year);
        for (const IntervalRow& row : intervals.rowsOf(historyCarFile(state.car)))
            rows.push_back({name, std::to_string(row.item), partNameOf(state, row.item), std::to_string(row.months),
                            row.partName});
    }
    return rows;
}

// Aligned as `history` aligns its table; an item renamed since its interval
// was set shows the name it was set for.
std::string table(const std::vector<ListedInterval>& rows) {
    const auto partText = [](const ListedInterval& row) {
        return row.partName == row.setFor ? row.partName : row.partName + " (set for " + row.setFor + ")";
    };
    // The headings give the least widths, so an empty list still prints its heading line.
    std::size_t carWidth = displayWidth("Car");
    std::size_t partWidth = displayWidth("Part name");
    for (const ListedInterval& row : rows) {
        carWidth = std::max(carWidth, displayWidth(row.car));
        // Measured with the "(set for ...)" suffix, or a renamed item would be wider than its
        // column and the subtraction in line would wrap.
        partWidth = std::max(partWidth, displayWidth(partText(row)));
    }
    const auto line = [&](const std::string& car, const std::string& item, const std::string& part,
                          const std::string& months) {
        // Car and part are padded by display width, not by bytes, as an accented letter takes two
        // bytes in UTF-8 but one column. Item and months are set to the right: item 7 gets 3
        // spaces before it, item 12 gets 2. The min keeps the unsigned subtraction from wrapping
        // when a text is longer than its column.
        std::string text = car + std::string(carWidth - displayWidth(car), ' ') + "  " +
                           std::string(4 - std::min<std::size_t>(4, item.size()), ' ') + item + "  " + part +
                           std::string(partWidth - displayWidth(part), ' ') + "  " +
                           std::string(6 - std::min<std::size_t>(6, months.size()), ' ') + months;
        return text + "\n";
    };
    std::string text = line("Car", "Item", "Part name", "Months");
    for (const ListedInterval& row : rows) text += line(row.car, row.item, partText(row), row.months);
    return text;
}

// Keeps the two names in columns of their own, where table joins them; without rows the heading
// record stands alone.
std::string csv(const std::vector<ListedInterval>& rows) {
    std::string text = csvRecord({"Car", "Item", "Part name", "Months", "Set for part name"});
    for (const ListedInterval& row : rows) text += csvRecord({row.car, row.item, row.partName, row.months, row.setFor});
    return text;
}

// --months M or --clear, checked before anything is read.
int monthsAsked(const CommandArguments& arguments) {
    const std::optional<int> months = arguments.number("months");
    const bool clear = arguments.flag("clear");
    if (months && clear) throw ValueRefused{"--months and --clear go apart"};
    if (!months && !clear) throw ValueRefused{"--item takes --months M or --clear"};
    // --clear and --months 0 both come to 0, by which setInterval knows a clear.
    if (clear) return 0;
    if (*months < 0 || *months > mostMonths) throw ValueRefused{"--months takes 1 to 120 (0 clears)"};
    return *months;
}

int setInterval(CommandData& data, const CommandArguments& arguments, int item) {
    const int months = monthsAsked(arguments);
    // Checked before the lock is taken and before the number is used to look up the item's name.
    if (item < 1 || item > itemCount)
        throw ValueRefused{"there is no item " + std::to_string(item) + " (items are 1 to 17)"};
    // Held until the return, over the reading, the change and the writing, so that another run
    // taking the lock cannot write in between and have its change lost.
    const std::optional<DataLock> lock = lockForWriting(data);
    if (!lock) return 1;
    data.loadCar(data.car(arguments.number("car").value_or(1)));
    const ProgramState& state = data.state();
    const std::string carFile = historyCarFile(state.car);
    std::optional<TimeIntervals> intervals = readCommandIntervals(data);
    // Clearing what is not there changes nothing, and makes no file.
    if (months == 0 && (!intervals || intervals->find(carFile, item) == nullptr)) return 0;
    // Reached only with months above 0, so the intervals are first begun by a set.
    if (!intervals) intervals.emplace();
    intervals->set(carFile, item, partNameOf(state, item), months);
    writeCommandIntervals(data, *intervals);
    return 0;
}

int runInterval(CommandData& data, const CommandArguments& arguments) {
    // The optional is tested, not the number: --item 0 goes this way too and is refused there.
    if (const std::optional<int> item = arguments.number("item")) return setInterval(data, arguments, *item);
    // Without --item these options would otherwise pass unnoticed and a list be printed.
    if (arguments.number("months") || arguments.flag("clear")) throw ValueRefused{"--months and --clear take --item K"};
    const TimeIntervals intervals = readCommandIntervals(data).value_or(TimeIntervals{});
    const std::vector<ListedInterval> rows = listed(data, intervals, arguments.number("car"));
    data.writeOut(arguments.flag("csv") ? csv(rows) : table(rows));
    return 0;
}

}  // namespace

// The limits 17 and 120 are written out in these texts and in the refusals above; a change of
// itemCount or mostMonths has to be made there too.
const Command intervalCommand{
    "interval", "", 0,
    "the time intervals in months: listed, set or cleared",
    {"an item is due by date once its months have passed", "since its last service"},
    {{"car", OptionValue::number, "N", "of entry N (default: every car; with --item, 1)"},
     {"item", OptionValue::number, "K", "sets or clears the interval of item K (1 to 17)"},
     {"months", OptionValue::number, "M", "with --item: every M months (1 to 120; 0 clears)"},
     {"clear", OptionValue::none, nullptr, "with --item: no time interval"},
     {"csv", OptionValue::none, nullptr, "the list as CSV (UTF-8, CR LF)"}},
    runInterval,
    "Exit status: 0 done; 1 a missing, damaged or unreadable data file, a car the\n"
    "directory does not list, INTERVALS.CSV that cannot be written, standard output\n"
    "that cannot be written, or the data directory in use by the screen program;\n"
    "2 wrong arguments or a data directory that cannot be entered.\n"};

}  // namespace kelvoran
