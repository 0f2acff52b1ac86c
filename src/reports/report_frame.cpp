#include "reports/report_frame.hpp"

#include <string>

#include "core/screen_text.hpp"
#include "text/date.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view pauseText = "Press any key to continue . . .";
constexpr std::string_view endText = "End of Report";
constexpr int itemsTop = 9;
constexpr int itemsBottom = 23;
// Seven items of two lines each fill rows 9 to 22.
constexpr int fullPage = 22;
const std::string rule(80, '=');
const std::string formFeed(1, '\f');

}  // namespace

void ReportFrame::centredLine(const std::string& text) {
    step([&] {
        pad(centreColumn(text));
        write(text);
        endLine();
    });
}

void ReportFrame::begin(std::string_view title) {
    if (onScreen()) {
        program_.screen.setTextWindow(1, itemsBottom);
        program_.screen.clearWindow();
    }
    const CurrentCar& car = program_.state.car;
    step([&] { endLine(); });
    centredLine("Car: " + car.make + ", " + car.model + ", " + car.year);
    // Wide arithmetic: a difference beyond 32 bits is written whole, as on the status screen.
    centredLine("Current Mileage:" + numberText(std::int64_t{car.currentMileage}) +
                "  Last Mileage:" + numberText(std::int64_t{car.lastKnownMileage}) +
                "  Miles Traveled:" + numberText(milesSince(car.currentMileage, car.lastKnownMileage)));
    centredLine(std::string(title) + dateText(program_.console.today()));
    step([&] { endLine(); });
}

void ReportFrame::headingLine(std::initializer_list<HeadingText> texts) {
    step([&] {
        bool first = true;
        for (const HeadingText& heading : texts) {
            if (!first) pad(heading.column);
            write(heading.text);
            first = false;
        }
        endLine();
    });
}

void ReportFrame::ruleWithLineEnd() {
    step([&] {
        write(rule);
        endLine();
    });
}

void ReportFrame::writeRuleWithoutLineEnd() {
    const std::string& destination = program_.state.reportDestination;
    write(rule);
    if (destination != screenDestination && destination != printerDestination) endLine();
}

void ReportFrame::ruleWithoutLineEnd() {
    step([&] { writeRuleWithoutLineEnd(); });
}

void ReportFrame::startItems() {
    if (onScreen()) program_.screen.setTextWindow(itemsTop, itemsBottom);
    lineCount_ = 8;
}

void ReportFrame::itemWritten() {
    lineCount_ += 2;
    if (lineCount_ == fullPage && onScreen()) {
        lineCount_ = 8;
        pause();
    }
}

// One step: after a printer fault the whole footer comes again from its rule.
void ReportFrame::footer() {
    step([&] {
        writeRuleWithoutLineEnd();
        program_.channels.write(reportChannel, endText, true);
        if (!onScreen()) program_.channels.write(reportChannel, formFeed, true);
    });
    if (onScreen()) pause();
}

// The line end comes after the key: ended at once on the window's bottom row it
// would scroll the page's first item away before anyone saw it.
void ReportFrame::pause() {
    Screen& screen = program_.screen;
    screen.moveCursor(screen.cursorRow(), centreColumn(pauseText));
    screen.writeText(pauseText);
    program_.console.waitKey();
    screen.endLine();
}

}  // namespace kelvoran
