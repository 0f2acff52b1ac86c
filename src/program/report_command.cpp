/*
 * Prints one report or all of them on standard output for a chosen car. The kind is settled first,
 * then the car is loaded, its mileage set and the destination named, as the report functions take
 * nothing but the program context and draw on what was put there before.
 */
#include "program/report_command.hpp"

#include <memory>

#include "directory/car_history.hpp"
#include "directory/mileage_entry.hpp"
#include "files/history_file.hpp"
#include "files/output_stream.hpp"
#include "program/command_runner.hpp"
#include "reports/report_destination.hpp"
#include "reports/report_frame.hpp"
#include "reports/reports.hpp"

namespace kelvoran {

namespace {

// An unknown kind throws before any car is loaded.
std::vector<Report> reportsNamed(const std::string& kind) {
    if (kind == "extended") return {extendedReport};
    if (kind == "configuration") return {configurationReport};
    if (kind == "overdue") return {overdueReport};
    if (kind == "all") return allReports;
    throw UsageError{"unknown report kind '" + kind + "' (extended, configuration, overdue or all)"};
}

// The current car's latest odometer reading in the history, 0 when it has
// none; a history that cannot be read leaves the report at the last known
// mileage, with a warning.
std::int32_t odometerReading(CommandData& data) {
    // Needs the car loaded already, as the history is searched by the key of the car in the state.
    try {
        return latestOdometer(data.program().files, historyCarFile(data.program().state.car)).value_or(0);
    } catch (const HistoryError& error) {
        tellUser(data.location().fileName(error.file()) + ": " + error.reason() +
                 "; the report is at the last known mileage");
        return 0;
    }
}

int runReport(CommandData& data, const CommandArguments& arguments) {
    const std::vector<Report> reports = reportsNamed(arguments.operands().front());
    ProgramContext& program = data.program();
    const std::string carFile = data.loadCar(data.car(arguments.number("car").value_or(1)));
    // A history that cannot be read is warned of with --mileage given too.
    const std::int32_t reading = odometerReading(data);
    // A mileage given on the command line goes before the reading from the history.
    setCurrentMileage(program.state, arguments.number("mileage").value_or(reading));
    program.state.reportDestination = reportFileName(carFile);
    data.writeOut([&] {
        // Attached once for the whole list, so that with "all" the reports follow one another in
        // one output; the channel is closed after the last.
        program.channels.attach(reportChannel, std::make_unique<OutputStream>(program.files, 1));
        for (const Report report : reports) report(program);
        program.channels.close(reportChannel);
    });
    return 0;
}

}  // namespace

// The kinds stand here, in the help line and in reportsNamed with its message; a new one has to be
// added to each.
const Command reportCommand{
    "report", "KIND", 1,
    "a report on standard output, as in the report file",
    {"KIND is extended, configuration, overdue or all"},
    {{"car", OptionValue::number, "N", "for entry N of the directory (default 1)"},
     {"mileage", OptionValue::number, "M", "at mileage M (default: the latest odometer reading)"}},
    runReport,
    nullptr,
    1,
    {"extended", "configuration", "overdue", "all"}};

}  // namespace kelvoran
