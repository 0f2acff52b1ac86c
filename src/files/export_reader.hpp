// Other trackers' exports, and this program's own CSV, read as the services
// and odometer readings they hold. The format is told by the exact header row:
// each tracker writes its own, and a file with any other is no export.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/export_records.hpp"
#include "text/export_values.hpp"

namespace kelvoran {

enum class ExportFormat { lubelogger, lubeloggerOdometer, fuelly, spritmonitor, kelvoran };

// As --from names it: "lubelogger", "lubelogger-odometer", "fuelly",
// "spritmonitor", "kelvoran".
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
const char* exportFormatName(ExportFormat format);
// Every name, for a message: "lubelogger, lubelogger-odometer, ...".
std::string exportFormatNames();

struct ExportRow {
    enum class Kind {
        service,     // of an item that matching tells, or that the export names
        reading,     // an odometer reading
        other,       // neither (a car added, an item never serviced): text says what
        unreadable,  // text says why
    };
    int line = 0;
    Kind kind = Kind::other;
    // A service's text for matching: its description, or its notes where the
    // description is empty. What the row is, or why it cannot be read.
    std::string text;
    ExportDate date;
    Units distance = 0;  // the odometer, before any factor
    std::optional<Money> cost;
    int item = 0;                      // 1 to 17 where the export names the item
    std::optional<std::string> place;  // where the export has a place
    std::string car;                   // where the export names the car (its file, or make, model and year)
};

class ExportReader {
public:
    // With no format, the header tells it. Each row is handed to row as it is
    // read; a blank line is no row.
    ExportReader(std::optional<ExportFormat> format, DateOrder order, std::function<void(ExportRow&)> row);

    // ExportTrouble for a file that is no export of the format (or of any
    // known one), cannot be read as CSV, or has a date that reads two ways
    // where no order is given: then nothing of it is to be taken.
    void feed(std::string_view block) { records_.feed(block); }
    void finish();

    // Once the header is read.
    ExportFormat format() const { return format_; }
    // What the file is, for the plan ("LubeLogger service records").
    std::string title() const;
    // Distances in kilometres, as the header says (Fuelly's metric export).
    bool inKilometres() const { return kilometres_; }

private:
    char header(std::string_view line);
    void record(ExportRecords::Record& record);
    ExportRow row(ExportRecords::Record& record);

    std::optional<ExportFormat> wanted_;
    DateOrder order_;
    std::function<void(ExportRow&)> row_;
    ExportRecords records_;
    ExportFormat format_ = ExportFormat::kelvoran;
    bool scheduleExport_ = false;  // kelvoran: the schedule export, not the history
    bool kilometres_ = false;
    std::size_t columns_ = 0;
    bool headerRead_ = false;
};

}  // namespace kelvoran
