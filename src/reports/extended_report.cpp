// The extended report: last, next and miles to go, last date and place of every item.
#include "reports/extended_report.hpp"

#include "reports/report_frame.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// The place fits the line: it starts at column 64 and ends by column 79.
constexpr int placeWidth = 16;

void writeItem(ReportFrame& frame, const MaintenanceItem& item, std::int32_t currentMileage) {
    frame.step([&] { frame.write(item.partName); });
    frame.step([&] {
        frame.pad(23);
        frame.number(item.lastMileage);
    });
    frame.step([&] {
        frame.pad(32);
        frame.number(nextServiceMileage(item));
    });
    frame.step([&] {
        frame.pad(42);
        frame.number(milesToGo(item, currentMileage));
    });
    frame.step([&] {
        frame.pad(52);
        frame.write(item.lastDate);
    });
    frame.step([&] {
        frame.pad(64);
        frame.write(leftPart(item.place, placeWidth));
        frame.endLine();
    });
    frame.step([&] { frame.endLine(); });
    frame.itemWritten();
}

}  // namespace

void extendedReport(ProgramContext& program) {
    ReportFrame frame(program);
    frame.begin("Extended Report: ");
    frame.headingLine({{1, "Maintenance"}, {24, "Last"}, {33, "Next"}, {43, "Miles"}, {52, "Last Date"}, {64, "Place"}});
    frame.headingLine({{1, "Item/Parts"}, {24, "Update"}, {33, "Update"}, {43, "to go"}, {52, "Updated "}, {64, "Updated"}});
    frame.ruleWithLineEnd();
    frame.startItems();
    for (const MaintenanceItem& item : program.state.schedule) writeItem(frame, item, program.state.car.currentMileage);
    frame.footer();
}

}  // namespace kelvoran
