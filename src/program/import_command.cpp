/*
 * Turns another tracker's export into a plan for one car, prints the plan, and with --apply
 * carries it out. runImport checks the arguments, claims the data directory if it is to write,
 * loads the car, streams the export through the reader into the planner and compares the result
 * with the keys of the history. Refusals of the arguments, the map or the export come before the
 * first write. The history is then appended, the car file saved after it, and the text written out
 * last.
 */
#include "program/import_command.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/history_recording.hpp"
#include "directory/car_file.hpp"
#include "directory/import_rules.hpp"
#include "errors/errors.hpp"
#include "files/export_reader.hpp"
#include "files/history_file.hpp"
#include "files/host_files.hpp"
#include "program/command_runner.hpp"
#include "program/import_plan.hpp"
#include "program/run_program.hpp"
#include "reports/money_text.hpp"
#include "text/cp437.hpp"
#include "text/csv.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// A map is a few lines: far more than any is refused unread.
constexpr std::size_t longestMap = 1024 * 1024;

// The defaults describe a run that only plans: distances taken as they are, no map, nothing
// applied. The car's 0 is a placeholder, since optionsOf refuses a command line without --car.
struct ImportOptions {
    int car = 0;
    std::optional<ExportFormat> format;  // none: the header tells
    std::string file;                    // as the user gave it
    std::optional<std::string> map;
    DateOrder order = DateOrder::unknown;
    // factorOne also stands for "no factor given": readExport compares with it to decide whether
    // the kilometre hint is due.
    std::int64_t factor = factorOne;
    bool apply = false;
};

// Checks the arguments before a file is opened, so a mistyped option costs no reading. A missing
// car is a UsageError; a value that cannot be understood is a ValueRefused that quotes it.
ImportOptions optionsOf(const CommandArguments& arguments) {
    ImportOptions options;
    const std::optional<int> car = arguments.number("car");
    if (!car) throw UsageError{"import needs the car: --car N"};
    options.car = *car;
    options.file = arguments.operands().at(0);
    // "auto" and an absent --from end the same way, with no format set, which leaves the choice to
    // the reader.
    const std::string from = arguments.text("from").value_or("auto");
    if (from != "auto") {
        options.format = exportFormatNamed(from);
        if (!options.format) throw ValueRefused{"there is no format '" + from + "' for --from (auto, " + exportFormatNames() + ")"};
    }
    options.map = arguments.text("map");
    if (const std::optional<std::string> order = arguments.text("date-order")) {
        const std::optional<DateOrder> named = dateOrderNamed(*order);
        if (!named) throw ValueRefused{"--date-order takes mdy, dmy or ymd, not '" + *order + "'"};
        options.order = *named;
    }
    if (const std::optional<std::string> factor = arguments.text("distance-factor")) {
        const std::optional<std::int64_t> read = readFactor(*factor);
        if (!read) throw ValueRefused{"--distance-factor takes a number above 0 such as 0.621371, not '" + *factor + "'"};
        options.factor = *read;
    }
    options.apply = arguments.flag("apply");
    return options;
}

// Why a file the user named cannot be read, as a refusal naming it (status 2).
[[noreturn]] void refuseFile(const std::string& name, int error) {
    std::string why = std::strerror(error);
    // The system's own wording is the fallback; these codes get words that fit a file named on the
    // command line.
    if (error == ENOENT) why = "not found";
    if (error == EINVAL || error == EISDIR || error == ELOOP) why = "not a regular file (a FIFO, a device or a folder)";
    throw ValueRefused{name + ": " + why};
}

// The file's blocks to consume until it says stop; what stops the reading is
// kept and raised once the file is closed.
void readUserFile(CommandData& data, const std::string& name,
                  const std::function<void(std::string_view)>& consume) {
    std::optional<std::string> trouble;
    // The two refusals are caught inside the callback, so they do not unwind through readBlocks
    // while it has the file open. True asks for the next block, false ends the reading.
    const int error = data.program().files.readBlocks(data.location().userPath(name), [&](std::string_view block) {
        try {
            consume(block);
            return true;
        } catch (const ExportTrouble& stop) {
            trouble = stop.message;
        } catch (const ImportRefused& stop) {
            trouble = stop.message;
        }
        return false;
    });
    // The consumer's own reason is raised ahead of the error code, because it tells what was wrong
    // with the contents, whatever readBlocks returns after being stopped.
    if (trouble) throw ValueRefused{name + ": " + *trouble};
    if (error != 0) refuseFile(name, error);
}

// The rules in the order they are tried: the user's map first, then the built-in ones, so that a
// line of the map can override a built-in rule. Without --map only the built-in rules are
// returned.
std::vector<ItemRule> rulesOf(CommandData& data, const ImportOptions& options) {
    std::vector<ItemRule> rules;
    if (options.map) {
        std::string bytes;
        readUserFile(data, *options.map, [&](std::string_view block) {
            // Tested before the block is added, so the text held never passes longestMap; a map of
            // exactly that size is still accepted. readUserFile turns this throw into a refusal
            // with the map's name.
            if (bytes.size() + block.size() > longestMap) throw ExportTrouble{"longer than a map of rules can be"};
            bytes += block;
        });
        // The parsing happens after the file is read, outside readUserFile's own handlers, so its
        // trouble has to be given the map's name here.
        try {
            rules = readItemMap(bytes, data.state());
        } catch (const ExportTrouble& trouble) {
            throw ValueRefused{*options.map + ": " + trouble.message};
        }
    }
    rules.insert(rules.end(), builtInRules().begin(), builtInRules().end());
    return rules;
}

// Blocks go to the reader, which hands each row it completes to the planner; the export is never
// held whole as text. The plan returned is still raw: completePlan has to run before its counts
// and car updates mean anything.
ImportPlan readExport(CommandData& data, const ImportOptions& options, const std::vector<ItemRule>& rules) {
    ImportPlanner planner(rules, options.factor);
    ExportReader reader(options.format, options.order, [&](ExportRow& row) { planner.take(row); });
    readUserFile(data, options.file, [&](std::string_view block) { reader.feed(block); });
    try {
        // The end of the input can raise trouble too, and this call is outside readUserFile, hence
        // a handler of its own with the same wording.
        reader.finish();
    } catch (const ExportTrouble& trouble) {
        throw ValueRefused{options.file + ": " + trouble.message};
    }
    ImportPlan& plan = planner.plan();
    plan.title = reader.title();
    // Set only when no factor changes the distances. With --distance-factor 0.621371 the values
    // are converted already, and planText's advice to convert them would mislead.
    plan.kilometres = reader.inKilometres() && options.factor == factorOne;
    // The plan belongs to the local planner, which ends here, so its records are moved out instead
    // of copied.
    return std::move(plan);
}

// The keys of the car's services and readings in the history, sorted.
struct HistoryKeys {
    // Sorted because completePlan looks keys up by binary search.
    std::vector<std::uint64_t> keys;
    // Whether there was a history to read; runImport writes the header first when there was none.
    bool exists = false;
};

// Reduces the car's past services and readings to the same keys that markRepeated builds for the
// export's rows. Events of other kinds are passed over.
HistoryKeys historyKeys(CommandData& data, const std::string& carFile) {
    std::vector<std::uint64_t> keys;
    const bool exists = readHistory(data.program().files, [&](const HistoryRecord& record, std::string_view) {
        // Still needed beside the list of car files passed below: that list is empty for a name
        // with a quotation mark, and then this comparison alone picks the car's records.
        if (record.carFile != carFile) return;
        const bool service = record.event == historyEvent::service;
        if (!service && record.event != historyEvent::odometer) return;
        const std::optional<std::int32_t> mileage = record.mileageValue();
        const DateReading date = readExportDate(record.date, DateOrder::mdy);
        // Without a readable mileage and date there is no key, so such a record cannot mark a row
        // of the export as a repeat.
        if (!mileage || !std::holds_alternative<ExportDate>(date)) return;
        // A reading has item 0, as in the plan. A service's item text of more than two characters
        // also becomes 0 instead of being converted.
        const int item = service && record.item.size() <= 2 ? std::atoi(record.item.c_str()) : 0;
        keys.push_back(recordKey(service, item, *mileage, std::get<ExportDate>(date).key()));
    }, carFile.find('"') == std::string::npos ? std::vector<std::string>{carFile} : std::vector<std::string>{});
    std::sort(keys.begin(), keys.end());
    return {std::move(keys), exists};
}

// A new record's line in the history.
std::string historyLineOf(const ProgramState& state, const ImportPlan& plan, const PlannedRecord& planned,
                          const HistoryRecord& service, const HistoryRecord& reading) {
    // Begins with a copy of the template for its kind, then overwrites what differs from record to
    // record. Item 0 means an odometer reading.
    HistoryRecord record = planned.item != 0 ? service : reading;
    record.mileage = std::to_string(planned.mileage);
    record.date = dateOfKey(planned.date).text();
    // A negative index means the row named no place. A reading then keeps the template's place,
    // while a service gets "imported" below.
    if (planned.place >= 0) record.place = plan.places.at(static_cast<std::size_t>(planned.place));
    if (planned.item != 0) {
        const MaintenanceItem& item = state.item(planned.item);
        record.item = std::to_string(planned.item);
        record.partName = cp437ToUtf8(trimRight(item.partName));
        if (planned.place < 0) record.place = "imported";
        // A cost given in the export is used even when it is zero; only a row without one takes
        // the item's cost from the car file.
        record.cost = csvCost(planned.hasCost ? Money::fromUnits(planned.costUnits) : item.cost);
    }
    return historyLine(record);
}

// The new records as the history's lines, in the order of the file: measured
// first, so that the one string holding them all is never grown by copying.
std::string historyLines(CommandData& data, const ImportPlan& plan) {
    // The templates are made once for the whole import, since the fields that vary are filled in
    // per record.
    const HistoryRecord service = carHistoryRecord(data.program(), historyEvent::service);
    const HistoryRecord reading = carHistoryRecord(data.program(), historyEvent::odometer);
    std::size_t size = 0;
    // This loop and the one below must skip the same records and build the same lines, or the
    // reserved size no longer fits. Each line is built twice to spare a second large buffer.
    for (const PlannedRecord& planned : plan.records)
        if (!planned.repeated) size += historyLineOf(data.state(), plan, planned, service, reading).size();
    std::string lines;
    lines.reserve(size);
    for (const PlannedRecord& planned : plan.records)
        if (!planned.repeated) lines += historyLineOf(data.state(), plan, planned, service, reading);
    return lines;
}

// Changes the loaded car in memory first and saves it once for all items. An empty list leaves the
// car file untouched, and an item's cost and part name are not changed.
void updateCarFile(CommandData& data, const ImportPlan& plan) {
    if (plan.carUpdates.empty()) return;
    for (const ItemUpdate& update : plan.carUpdates) {
        MaintenanceItem& item = data.state().item(update.item);
        item.lastMileage = update.mileage;
        item.lastDate = update.date;
        item.place = update.place;
    }
    saveCarFile(data.program());
}

int runImport(CommandData& data, const CommandArguments& arguments) {
    const ImportOptions options = optionsOf(arguments);
    // A writer keeps the screen program's saves from being overwritten with stale data.
    const std::optional<DataLock> lock =
        options.apply ? claimDataDirectory(data.program().files, data.location()) : std::optional<DataLock>();
    // Without --apply no claim is made, so planning goes on while another program holds the
    // directory. When claimed, the lock lives until this function returns and so covers the
    // reading of the car and the history as well as both writes.
    if (options.apply && !lock) return 1;
    data.car(options.car);
    const std::string carFile = data.loadCar(options.car);
    const DirectoryEntry& entry = data.state().entry(options.car);
    // Make, model and year joined with blanks and converted to UTF-8, the form in which chooseCar
    // compares it with the car names in the export.
    const std::string carName = cp437ToUtf8(entry.make + " " + entry.model + " " + entry.year);
    const std::string carFileUtf8 = cp437ToUtf8(carFile);

    const std::vector<ItemRule> rules = rulesOf(data, options);
    ImportPlan plan = readExport(data, options, rules);
    const HistoryKeys history = historyKeys(data, carFileUtf8);
    // The last point at which the export can be refused; nothing has been written up to here.
    try {
        completePlan(plan, history.keys, data.state(), carFileUtf8, carName);
    } catch (const ImportRefused& refused) {
        throw ValueRefused{options.file + ": " + refused.message};
    }
    std::string text = planText(plan, options.file, options.car, carName, carFileUtf8, data.state());
    if (options.apply) {
        // The history first: a kill before the car file is saved leaves
        // records that a second run finds there, and that run saves it.
        HostFiles& files = data.program().files;
        // A new history gets its header first, so that the records' one
        // write needs no copy of them joined to it.
        if (!history.exists && plan.newRecords() > 0)
            if (const int error = files.appendRecords(historyFileIn(files), std::string(historyHeader) + "\r\n", ""))
                throw HistoryError(historyFileIn(files), errorMessage(errorNumberForErrno(error, FileAction::writing)));
        // Only records not marked as repeated are in these lines, so running the same import again
        // adds none of them twice.
        appendHistoryLines(files, historyLines(data, plan));
        updateCarFile(data, plan);
        text += "Written: " + std::to_string(plan.newRecords()) + " records to " + historyFileIn(data.program().files) +
                ", " + std::to_string(plan.carUpdates.size()) + " items of " + carFileUtf8 + ".\n";
    } else {
        text += "Nothing written: --apply imports these.\n";
    }
    // One write for the plan and its outcome. If it fails after --apply, the records are already
    // in the history and a second run reports them as skipped.
    data.writeOut(text);
    return 0;
}

}  // namespace

// The option names here must match the strings that optionsOf asks for, and the single operand
// declared is the one it takes with at(0).
const Command importCommand{
    "import", "FILE", 1,
    "another tracker's export into the history of car N",
    {"prints its plan; with --apply appends it to HISTORY.CSV",
     "and moves the car file's last services on"},
    {{"car", OptionValue::number, "N", "into entry N of the directory (needed)"},
     {"from", OptionValue::text, "FORMAT", "auto (the header tells), lubelogger,\nlubelogger-odometer, fuelly, spritmonitor or kelvoran"},
     {"map", OptionValue::text, "RULES", "a CSV of Pattern,Item tried before the built-in rules"},
     {"date-order", OptionValue::text, "ORDER", "mdy, dmy or ymd, for dates such as 3/4/2026"},
     {"distance-factor", OptionValue::text, "F", "times every odometer value (km to miles: 0.621371)"},
     {"apply", OptionValue::none, nullptr, "import what the plan says (else nothing is written)"}},
    runImport,
    "Exit status: 0 planned or imported; 1 a missing, damaged or unreadable data\n"
    "file, a car the directory does not list, the data directory in use by the\n"
    "screen program (--apply), or standard output that cannot be written; 2 wrong\n"
    "arguments, or an export or map that cannot be read (named, nothing written).\n"};

}  // namespace kelvoran
