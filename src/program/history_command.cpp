#include "program/history_command.hpp"

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "directory/car_file.hpp"
#include "directory/directory_file.hpp"
#include "errors/errors.hpp"
#include "files/history_file.hpp"
#include "files/output_stream.hpp"
#include "program/command_line.hpp"
#include "program/headless_program.hpp"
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

int historyCommand(const HistoryOptions& options) {
    if (options.item && (*options.item < 1 || *options.item > itemCount)) return commandFailure("there is no item " + std::to_string(*options.item) + " (items are 1 to 17)", 2);
    HeadlessProgram headless;
    ProgramContext& program = headless.program;
    std::optional<std::string> carFile;
    if (options.car) {
        try {
            loadDirectory(program);
        } catch (const RunError& error) {
            return commandFailure(dataFileName(directoryFileName) + ": " +
                                      (error.number() == err::fileNotFound ? "not found" : "damaged: " + errorMessage(error.number())),
                                  1);
        }
        const int count = program.state.directory.count;
        if (*options.car < 1 || *options.car > count)
            return commandFailure("there is no car " + std::to_string(*options.car) + " in the directory (it lists " +
                                      std::to_string(count) + ")",
                                  1);
        carFile = cp437ToUtf8(carFileNameOf(program.state.entry(*options.car)));
    }
    const std::string item = options.item ? std::to_string(*options.item) : "";
    std::string csv = std::string(historyHeader) + "\r\n";
    std::vector<HistoryRecord> records;
    try {
        readHistory(program.files, [&](const HistoryRecord& record, std::string_view line) {
            if (carFile && record.carFile != *carFile) return;
            if (!item.empty() && record.item != item) return;
            if (options.csv)
                csv.append(line).append("\r\n");
            else
                records.push_back(record);
        }, carFile && carFile->find('"') == std::string::npos ? std::vector<std::string>{*carFile} : std::vector<std::string>{});
    } catch (const HistoryError& error) {
        return commandFailure(dataFileName(error.file()) + ": " + error.reason(), 1);
    }
    try {
        std::fflush(stdout);
        OutputStream(program.files, 1).write(options.csv ? csv : table(records), false);
    } catch (const OutputClosed&) {
        return 128 + SIGPIPE;
    } catch (const RunError& error) {
        return commandFailure("standard output: " + errorMessage(error.number()), 1);
    }
    return 0;
}

}  // namespace kelvoran
