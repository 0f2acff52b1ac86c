// The configuration report: every item's interval and cost, and the total cost.
#include "reports/configuration_report.hpp"

#include "reports/money_text.hpp"
#include "reports/report_frame.hpp"

namespace kelvoran {

namespace {

// The cost has a step of its own, so a printer fault there repeats the amount and not the part
// name. The first step ends with the pad to column 39, where the amount begins.
void writeItem(ReportFrame& frame, const MaintenanceItem& item) {
    frame.step([&] {
        frame.write(item.partName);
        frame.pad(23);
        frame.number(item.interval);
        frame.pad(39);
    });
    frame.step([&] {
        frame.write(moneyText(item.cost));
        frame.endLine();
    });
    frame.step([&] { frame.endLine(); });
    // Counted outside the steps, so a retried step cannot count the item twice.
    frame.itemWritten();
}

void writeTotal(ReportFrame& frame, Money total) {
    frame.step([&] {
        frame.pad(39);
        frame.write("======");
        frame.endLine();
    });
    frame.step([&] {
        frame.write("Total");
        frame.pad(39);
    });
    frame.step([&] {
        frame.write(moneyText(total));
        frame.endLine();
    });
    frame.step([&] { frame.endLine(); });
}

}  // namespace

void configurationReport(ProgramContext& program) {
    ReportFrame frame(program);
    frame.begin("Configuration Report: ");
    frame.headingLine({{1, "Maintenance"}, {24, "Mileage"}, {39, "Item"}});
    frame.headingLine({{1, "Item/Parts"}, {24, "Interval"}, {39, "Cost"}});
    frame.ruleWithoutLineEnd();
    // Five title lines, two heading lines and the rule take rows 1 to 8, so the item window is set
    // only after they are written.
    frame.startItems();
    Money total;
    for (const MaintenanceItem& item : program.state.schedule) {
        writeItem(frame, item);
        total += item.cost;
    }
    // An empty schedule still gets its total line, with $0.00.
    writeTotal(frame, total);
    frame.footer();
}

}  // namespace kelvoran
