/*
 * Reports what cars have cost and what their coming services will cost, as a table with bars or as
 * CSV. runCosts() sums the history for all the cars asked for, then loads them one after another
 * as the current car and copies what the report needs into a CarReport. The sums are keyed by car
 * file name in UTF-8, which ties a history record to its directory entry. Output starts only when
 * every car has been worked out, so a data file that fails on the way leaves no half report
 * behind.
 */
#include "program/costs_command.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/car_identity.hpp"
#include "core/cost_summary.hpp"
#include "core/due_dates.hpp"
#include "directory/mileage_entry.hpp"
#include "files/intervals_file.hpp"
#include "program/command_runner.hpp"
#include "program/unit_command.hpp"
#include "reports/money_text.hpp"
#include "text/cp437.hpp"
#include "text/csv.hpp"
#include "text/text_ops.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// The window of "ahead" when neither --within nor --days is given.
constexpr int defaultWithin = 3000;
constexpr int barRoom = 40;

// The request after checking. At least one of within and days is set once costsOptions() returns,
// and withinText() relies on it to have something to say.
struct CostsOptions {
    std::optional<int> car;
    CostGrouping grouping = CostGrouping::year;
    std::optional<Date> since;
    std::optional<int> within;
    std::optional<int> days;
    bool csv = false;
};

// Runs before any data file is asked for, so a wrong value is refused before a file can cause
// trouble.
CostsOptions costsOptions(const CommandArguments& arguments) {
    CostsOptions options;
    options.car = arguments.number("car");
    const std::string by = arguments.text("by").value_or("year");
    if (by == "year")
        options.grouping = CostGrouping::year;
    else if (by == "month")
        options.grouping = CostGrouping::month;
    else if (by == "item")
        options.grouping = CostGrouping::item;
    else
        throw UsageError{"invalid grouping '" + by + "' for '--by' (year, month or item)"};
    options.since = dateArgument(arguments, "since");
    options.within = arguments.number("within");
    options.days = arguments.number("days");
    if (options.within && *options.within < 0) throw ValueRefused{"--within takes a distance, 0 or more"};
    if (options.days && *options.days < 0) throw ValueRefused{"--days takes a number of days, 0 or more"};
    // The default stands in only when both are missing. With "--days 30" alone, within stays empty
    // and no distance is applied.
    if (!options.within && !options.days) options.within = defaultWithin;
    options.csv = arguments.flag("csv");
    return options;
}

// One car as the command shows it.
struct CarReport {
    std::string name;  // make, model and year (UTF-8)
    DistanceUnit unit = DistanceUnit::miles;
    CarCosts costs;
    std::vector<CostGroup> groups;
    // Item 1 is at index 0, so an item's key is lowered by one to look up its name.
    std::vector<std::string> partNames;  // of the items 1 to 17 (UTF-8)
    Ahead ahead;
};

// Bars in block characters where the locale is UTF-8, else in ASCII: the
// locale as setlocale would choose it from the environment.
struct BarGlyphs {
    std::string paid, configured;
};

BarGlyphs barGlyphs() {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string locale;
    for (const char* name : names) {
        // The first variable that is set and not empty decides, even against a later one: LC_ALL=C
        // gives ASCII bars although LANG names UTF-8.
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // Lower case lets "UTF-8" and "utf8" both match below. The parameter is unsigned char because
    // tolower is undefined for negative values.
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool utf8 = locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
    return utf8 ? BarGlyphs{"\u2588", "\u2592"} : BarGlyphs{"#", "="};
}

std::string repeated(const std::string& glyph, int count) {
    std::string text;
    // Whole strings are appended, since a block character takes several bytes in UTF-8. A count of
    // 0 gives an empty text.
    for (int i = 0; i < count; ++i) text += glyph;
    return text;
}

std::string groupName(const CarReport& car, CostGrouping grouping, int key) {
    if (grouping == CostGrouping::year) return std::to_string(key);
    if (grouping == CostGrouping::month) {
        // A month's key is the year times 100 plus the month: 202403 gives 3 and 2024, written as
        // "2024-03".
        const std::string month = std::to_string(key % 100);
        return std::to_string(key / 100) + "-" + (month.size() == 1 ? "0" : "") + month;
    }
    return std::to_string(key) + " " + car.partNames[static_cast<std::size_t>(key - 1)];
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    // Counts columns on the screen, not bytes, so names with accents line up. The min keeps the
    // unsigned subtraction from wrapping when the text is wider than the column; it then gets no
    // padding.
    const std::string pad(width - std::min(width, displayWidth(text)), ' ');
    return right ? pad + text : text + pad;
}

std::string withinText(const CostsOptions& options, DistanceUnit unit) {
    // With both limits the text reads as a distance "or" a number of days, in the car's own unit.
    std::string text;
    if (options.within) text = std::to_string(*options.within) + " " + std::string(distanceWord(unit));
    if (options.within && options.days) text += " or ";
    if (options.days) text += std::to_string(*options.days) + (*options.days == 1 ? " day" : " days");
    return text;
}

// barsDrawn is shared by all the cars of a table: it is set when a bar is drawn and not cleared
// here, and tableText() adds the legend if it ends up true.
std::string carText(const CarReport& car, const CostsOptions& options, const BarGlyphs& glyphs, bool& barsDrawn) {
    static constexpr const char* headings[] = {"Year", "Month", "Item"};
    // Indexed by the enumerator's value, so the headings must keep the order of CostGrouping.
    const std::string heading = headings[static_cast<int>(options.grouping)];
    std::string text = car.name + "\n";
    if (car.groups.empty()) {
        text += "  No service in the history" + std::string(options.since ? " since then" : "") + ".\n";
    } else {
        std::size_t nameWidth = displayWidth(heading), moneyWidth = displayWidth("Spent");
        Money largest;
        // A pass of its own, as no line can be laid out before the widest name, the widest amount
        // and the largest total are known. The largest is this car's, so bars compare the groups
        // of one car and not one car with another.
        for (const CostGroup& group : car.groups) {
            nameWidth = std::max(nameWidth, displayWidth(groupName(car, options.grouping, group.key)));
            moneyWidth = std::max(moneyWidth, moneyText(group.amount.total()).size());
            largest = std::max(largest, group.amount.total());
        }
        text += "  " + padded(heading, nameWidth, false) + "  " + padded("Spent", moneyWidth, true) + "\n";
        for (const CostGroup& group : car.groups) {
            const BarCells cells = barOf(group.amount, largest, barRoom);
            const std::string bar = repeated(glyphs.paid, cells.paid) + repeated(glyphs.configured, cells.configured);
            barsDrawn = barsDrawn || !bar.empty();
            std::string line = "  " + padded(groupName(car, options.grouping, group.key), nameWidth, false) + "  " +
                               padded(moneyText(group.amount.total()), moneyWidth, true);
            // Without a bar the line ends at the amount, with no trailing spaces.
            if (!bar.empty()) line += "  " + bar;
            text += line + "\n";
        }
    }
    const CostAmount& total = car.costs.total();
    text += "  Total " + moneyText(total.total()) + ", of which " + moneyText(total.configured) + " configured prices\n";
    const std::string word(distanceWord(car.unit));
    // The span is read without a check of its own, on the rule that a cost per thousand exists
    // only where there is an odometer span.
    if (const std::optional<Money> per = car.costs.perThousand())
        text += "  Per 1,000 " + word + ": " + moneyText(*per) + " over " + std::to_string(*car.costs.span()) + " " +
                word + "\n";
    else
        text += "  Per 1,000 " + word + ": no odometer span in the history\n";
    text += "  Ahead: " + moneyText(car.ahead.configured) + " at configured prices for " +
            std::to_string(car.ahead.items) + (car.ahead.items == 1 ? " item" : " items") +
            " overdue or due within " + withinText(options, car.unit) + "\n";
    return text;
}

std::string tableText(const std::vector<CarReport>& cars, const CostsOptions& options) {
    const BarGlyphs glyphs = barGlyphs();
    std::string text;
    bool barsDrawn = false;
    // The blank line goes between cars, not before the first; no cars at all give an empty text.
    for (std::size_t i = 0; i < cars.size(); ++i) text += (i == 0 ? "" : "\n") + carText(cars[i], options, glyphs, barsDrawn);
    if (barsDrawn) text += "\n" + glyphs.paid + " paid  " + glyphs.configured + " configured prices\n";
    return text;
}

std::string csvText(const std::vector<CarReport>& cars, const CostsOptions& options) {
    // Each record below fills the same seven fields, with empty ones where a column does not
    // apply. The header is written even when there are no cars.
    std::string text = csvRecord({"Car", "Unit", "Row", "Part name", "Spent", "Paid", "Configured"});
    for (const CarReport& car : cars) {
        const std::string unit(unitName(car.unit));
        for (const CostGroup& group : car.groups) {
            const bool item = options.grouping == CostGrouping::item;
            const std::string name = groupName(car, options.grouping, group.key);
            // By item, groupName() joins number and part name; here they go into separate columns,
            // so the row holds the number alone.
            const std::string key = item ? std::to_string(group.key) : name;
            const std::string part = item ? car.partNames[static_cast<std::size_t>(group.key - 1)] : "";
            text += csvRecord({car.name, unit, key, part, csvCost(group.amount.total()), csvCost(group.amount.paid),
                               csvCost(group.amount.configured)});
        }
        const CostAmount& total = car.costs.total();
        text += csvRecord({car.name, unit, "total", "", csvCost(total.total()), csvCost(total.paid), csvCost(total.configured)});
        const std::optional<Money> per = car.costs.perThousand();
        // Without an odometer span the field stays empty, which differs from a cost of zero.
        text += csvRecord({car.name, unit, "per 1000", "", per ? csvCost(*per) : "", "", ""});
        // Nothing ahead has been paid, so paid is zero and the whole amount is at configured
        // prices.
        text += csvRecord({car.name, unit, "ahead", "", csvCost(car.ahead.configured), csvCost(Money()),
                           csvCost(car.ahead.configured)});
    }
    return text;
}

// The records that count for each car, summed in one pair of passes.
std::map<std::string, CarCosts> costsOfCars(CommandData& data, const std::vector<int>& cars, const CostsOptions& options) {
    std::map<std::string, CarCosts> costs;
    // Every car gets its sum before the history is read, so one without records still has an entry
    // for runCosts() to find. Two directory entries with the same car file share one sum.
    for (const int number : cars) costs.emplace(cp437ToUtf8(data.carFile(number)), CarCosts(options.since));
    data.readCountingRecords(cars, [&](const HistoryRecord& record, std::string_view) {
        const auto found = costs.find(record.carFile);
        if (found != costs.end()) found->second.add(record);
    });
    return costs;
}

// The current car's schedule at its latest known mileage, and what is due ahead.
Ahead carAhead(CommandData& data, const CarCosts& costs, const CostsOptions& options) {
    // Works on the current car, so loadCar() must have run for it. A car without an odometer
    // reading in the history is taken to be at 0.
    setCurrentMileage(data.state(), costs.lastReading().value_or(0));
    std::optional<std::int64_t> within;
    if (options.within) within = *options.within;
    try {
        return loadAhead(data.program(), within, options.days);
    } catch (const IntervalsError& error) {
        // runCommand() has no handler of its own for an IntervalsError; as a CommandFailure it
        // names its file and ends with the trouble status.
        throw CommandFailure{data.location().fileName(error.file()) + ": " + error.reason()};
    }
}

int runCosts(CommandData& data, const CommandArguments& arguments) {
    const CostsOptions options = costsOptions(arguments);
    const std::vector<int> numbers = data.cars(options.car);
    // Done once for all the cars, ahead of the loop, so the history is not read again for each of
    // them.
    std::map<std::string, CarCosts> costs = costsOfCars(data, numbers, options);
    const std::optional<CarUnits> units = readCommandUnits(data);
    std::vector<CarReport> cars;
    for (const int number : numbers) {
        // Must come first in the loop: the part names and carAhead() below use whichever car is
        // current.
        const std::string carFile = cp437ToUtf8(data.loadCar(number));
        const ProgramState& state = data.state();
        const DirectoryEntry& entry = data.state().entry(number);
        // The name is converted just as in costsOfCars(), so at() finds the car's sum. Without a
        // units record, every car counts in miles.
        CarReport car{cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year),
                      units ? units->of(carFile).unit : DistanceUnit::miles, costs.at(carFile), {}, {}, {}};
        car.groups = car.costs.groups(options.grouping);
        for (int i = 1; i <= itemCount; ++i) car.partNames.push_back(cp437ToUtf8(trimRight(state.item(i).partName)));
        car.ahead = carAhead(data, car.costs, options);
        cars.push_back(std::move(car));
    }
    data.writeOut(options.csv ? csvText(cars, options) : tableText(cars, options));
    return 0;
}

}  // namespace

// The option names must match those costsOptions() asks for. Completion reads them from here as
// well, and offers the directory's entry numbers for the one named "car". The 3000 in the help
// repeats defaultWithin and has to change with it.
const Command costsCommand{
    "costs", "", 0,
    "what each car cost per year, month or item",
    {"paid costs told apart from configured prices, with bars",
     "then the cost per 1,000 miles and of what is due ahead"},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"by", OptionValue::text, "GROUP", "per year (the default), month or item"},
     {"since", OptionValue::text, "DATE", "the services on or after DATE only"},
     {"within", OptionValue::number, "MILES", "ahead: what is due within MILES (default 3000)"},
     {"days", OptionValue::number, "D", "ahead: and what is due by date within D days"},
     {"csv", OptionValue::none, nullptr, "the same figures as CSV (UTF-8, CR LF)"}},
    runCosts};

}  // namespace kelvoran
