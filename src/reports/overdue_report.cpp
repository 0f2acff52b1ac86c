// The overdue report: the items past due at the current mileage, or by date
// where the car has time intervals, with their costs and total, or the line
// that all maintenance is up to date.
#include "reports/overdue_report.hpp"

#include "core/schedule_dates.hpp"
#include "reports/money_text.hpp"
#include "reports/report_frame.hpp"
#include "text/cp437.hpp"
#include "text/date.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// From column 64, 16 characters end at column 79, within the 80-column line.
constexpr int placeWidth = 16;

// The line under the item, empty unless it is due by date: then that date
// stands under its last date.
void writeDueByDate(ReportFrame& frame, const ItemDueDates* dates) {
    frame.step([&] {
        if (dates && dates->overdueByDate) {
            frame.pad(52);
            frame.write("due by date " + dateText(*dates->dueDate));
        }
        frame.endLine();
    });
}

void writeItem(ReportFrame& frame, const MaintenanceItem& item, std::int64_t toGo, const ItemDueDates* dates) {
    frame.step([&] {
        frame.write(item.partName);
        frame.pad(23);
        frame.number(item.lastMileage);
        frame.pad(32);
    });
    frame.step([&] { frame.write(moneyText(item.cost)); });
    frame.step([&] {
        frame.pad(42);
        frame.number(toGo);
    });
    frame.step([&] {
        frame.pad(52);
        frame.write(item.lastDate);
        frame.pad(64);
        frame.write(leftPart(item.place, placeWidth));
        frame.endLine();
    });
    writeDueByDate(frame, dates);
    frame.itemWritten();
}

void writeUpToDate(ReportFrame& frame, const Date& today) {
    frame.step([&] { frame.endLine(); });
    frame.step([&] {
        frame.pad(5);
        frame.write("All Maintenance up to date as of ");
        frame.write(dateText(today));
        frame.write(".");
        frame.endLine();
    });
    frame.step([&] { frame.endLine(); });
}

// The amount stands below the costs at column 32. No empty line follows it, so the footer's rule
// comes directly underneath.
void writeTotal(ReportFrame& frame, Money total) {
    frame.step([&] {
        frame.pad(32);
        frame.write("======");
        frame.endLine();
    });
    frame.step([&] { frame.write("Total"); });
    frame.step([&] {
        frame.pad(32);
        frame.write(moneyText(total));
        frame.endLine();
    });
}

// After the total or the line that all is up to date: the time intervals
// that could not be counted.
void writeTrouble(ReportFrame& frame, const std::string& trouble) {
    frame.step([&] {
        frame.write(utf8ToCp437(trouble) + "; the time intervals are not counted.");
        frame.endLine();
    });
}

}  // namespace

void overdueReport(ProgramContext& program) {
    ReportFrame frame(program);
    frame.begin("Overdue Report: ");
    frame.headingLine({{1, "Maintenance"}, {24, "Last"}, {33, "Part"}, {43, "Miles"}, {52, "Last Date"}, {64, "Place"}});
    frame.headingLine({{1, "Item/Parts"}, {24, "Update"}, {33, "Cost  "}, {43, "to go"}, {52, "Updated "}, {64, "Updated"}});
    frame.ruleWithoutLineEnd();
    frame.startItems();
    const ScheduleDates dates = loadScheduleDates(program);
    Money total;
    bool anyOverdue = false;
    for (int number = 1; number <= itemCount; ++number) {
        const MaintenanceItem& item = program.state.item(number);
        // Due exactly at the current mileage is not yet overdue.
        const std::int64_t toGo = milesToGo(item, program.state.car.currentMileage);
        if (toGo >= 0 && !dates.overdueByDate(number)) continue;
        writeItem(frame, item, toGo, dates.item(number));
        total += item.cost;
        anyOverdue = true;
    }
    if (anyOverdue)
        writeTotal(frame, total);
    else
        writeUpToDate(frame, program.console.today());
    if (dates.trouble) writeTrouble(frame, *dates.trouble);
    frame.footer();
}

}  // namespace kelvoran
