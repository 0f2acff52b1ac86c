#include "program/history_command.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "program/command_runner.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

struct Column {
    const char* heading;
    std::string HistoryRecord::*field;
    bool right;  // numbers stand right-aligned
};

const Column tableColumns[] = {
    {"Recorded", &HistoryRecord::recorded, false}, {"Car file", &HistoryRecord::carFile, false},
    {"Event", &HistoryRecord::event, false},       {"Item", &HistoryRecord::item, true},
    {"Part name", &HistoryRecord::partName, false}, {"Mileage", &HistoryRecord::mileage, true},
    {"Date", &HistoryRecord::date, false},         {"Place", &HistoryRecord::place, false},
    {"Cost", &HistoryRecord::cost, true},
};

std::string table(const std::vector<HistoryRecord>& records) {
    std::vector<std::size_t> widths;
    for (const Column& column : tableColumns) {
        std::size_t width = displayWidth(column.heading);
        for (const HistoryRecord& record : records) width = std::max(width, displayWidth(record.*column.field));
        widths.push_back(width);
    }
    const auto line = [&](const auto& textOf) {
        std::string text;
        for (std::size_t i = 0; i < std::size(tableColumns); ++i) {
            const std::string cell = textOf(tableColumns[i]);
            const std::string pad(widths[i] - displayWidth(cell), ' ');
            text += (i == 0 ? "" : "  ") + (tableColumns[i].right ? pad + cell : cell + pad);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text + "\n";
    };
    std::string text = line([](const Column& column) { return std::string(column.heading); });
    for (const HistoryRecord& record : records) text += line([&](const Column& column) { return record.*column.field; });
    return text;
}

}  // namespace

int writeHistory(CommandData& data, const HistoryOptions& options) {
    if (options.item && (*options.item < 1 || *options.item > itemCount))
        throw ValueRefused{"there is no item " + std::to_string(*options.item) + " (items are 1 to 17)"};
    std::optional<std::string> carFile;
    if (options.car) carFile = cp437ToUtf8(data.carFile(*options.car));
    const std::string item = options.item ? std::to_string(*options.item) : "";
    std::string csv = std::string(historyHeader) + "\r\n";
    std::vector<HistoryRecord> records;
    data.readHistory([&](const HistoryRecord& record, std::string_view line) {
        if (carFile && record.carFile != *carFile) return;
        if (!item.empty() && record.item != item) return;
        if (options.csv)
            csv.append(line).append("\r\n");
        else
            records.push_back(record);
    }, carFile && carFile->find('"') == std::string::npos ? std::vector<std::string>{*carFile} : std::vector<std::string>{});
    data.writeOut(options.csv ? csv : table(records));
    return 0;
}

const Command historyCommand{
    "history", "", 0,
    "the history, oldest first, as a table (UTF-8, LF)",
    {},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"item", OptionValue::number, "K", "of item K (1 to 17) only"},
     {"csv", OptionValue::none, nullptr, "as the lines of HISTORY.CSV, with its header"}},
    [](CommandData& data, const CommandArguments& arguments) {
        return writeHistory(data, {arguments.number("car"), arguments.number("item"), arguments.flag("csv")});
    }};

}  // namespace kelvoran
