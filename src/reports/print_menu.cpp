#include "reports/print_menu.hpp"

#include <vector>

#include "console/keys.hpp"
#include "core/car_identity.hpp"
#include "core/invalid_key_tones.hpp"
#include "core/screen_text.hpp"
#include "core/status_screen.hpp"
#include "reports/printer_dialogue.hpp"
#include "reports/report_destination.hpp"
#include "reports/report_frame.hpp"
#include "reports/reports.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view menuLine = "{F3}=Extended   {F5}=Config    {F7}=OverDue   {F9}=All   {ESC}=Quit";
static_assert(menuLine.size() == 67);

// The reports an extended key runs; none for a key that is not on the menu.
std::vector<Report> reportsOf(int scanCode) {
    switch (scanCode) {
    case scan::f3: return {extendedReport};
    case scan::f5: return {configurationReport};
    case scan::f7: return {overdueReport};
    case scan::f9: return allReports;
    default: return {};
    }
}

// One opening of the report channel for the whole set. Escape in the printer
// dialogue gives the printer up: the rest of the set is dropped unsent. A report
// file that fails keeps the earlier one, as the channel is left unfinished.
void runReports(ProgramContext& program, const std::vector<Report>& reports, std::string_view carFile) {
    const std::string destination = chooseReportDestination(program, carFile);
    Channels& channels = program.channels;
    try {
        retrying(program, printerRecovery, [&] { channels.open(destination, reportChannel, ChannelMode::writing); });
        OpenChannel channel(channels, reportChannel);
        for (const Report report : reports) report(program);
        // A spooler that failed, refused the job or did not finish it says so
        // only here: the dialogue tells the user, and the retried close hands
        // the whole job to a new spooler.
        retrying(program, printerRecovery, [&] { channel.close(); });
    } catch (const PrinterGivenUp&) {
    }
}

}  // namespace

void printMenu(ProgramContext& program) {
    const std::string carFile = carFileNameOf(program.state.car);
    Screen& screen = program.screen;
    drawKeyLine(screen, 24, 1, blanks(7) + std::string(menuLine) + blanks(6));
    for (;;) {
        const std::string key = program.console.waitKey();
        if (key == keys::escape) return;
        if (!keys::isExtended(key)) {
            invalidKeyTones(program);
            continue;
        }
        const std::vector<Report> reports = reportsOf(keys::scanCodeOf(key));
        if (!reports.empty()) runReports(program, reports, carFile);
        screen.setTextWindow(1, 25);
        showStatusScreen(program);
        // After a key that is not on the menu it waits on, under the redrawn screen.
        if (!reports.empty()) return;
    }
}

}  // namespace kelvoran
