// What the three reports share: the report channel and its writing rules, the
// title block, the two kinds of rule, the pause rule and the footer. On the
// screen the report narrows the text window: rows 1 to 23 for the title block
// and headings, then rows 9 to 23 for the items while rows 1 to 8 stand still.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "reports/printer_dialogue.hpp"
#include "core/program_context.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

// Opened and closed by the print menu; the reports only write to it.
inline constexpr int reportChannel = 1;
inline constexpr std::string_view screenDestination = "SCRN:";
inline constexpr std::string_view printerDestination = "LPT1";
inline constexpr std::string_view nullDestination = "NUL";

// One text of a heading line and the column it stands at.
struct HeadingText {
    int column;
    std::string_view text;
};

class ReportFrame {
public:
    explicit ReportFrame(ProgramContext& program) : program_(program) {}

    // One write step, the unit the printer dialogue retries: every write of a
    // report runs inside one. After a printer fault and its dialogue it runs
    // again from its beginning, so what it had already printed comes out twice.
    template <class Step>
    void step(Step&& body) {
        retrying(program_, printerRecovery, body);
    }

    // The writing rules of the report channel.
    void write(std::string_view text) { program_.channels.write(reportChannel, text); }
    void number(std::int64_t value) { program_.channels.write(reportChannel, value); }
    void pad(int column) { program_.channels.padToColumn(reportChannel, column); }
    void endLine() { program_.channels.endLine(reportChannel); }

    // On the screen a cleared window of rows 1 to 23; then the five-line title
    // block with the car, its mileages and the title with today's date.
    void begin(std::string_view title);
    // One heading line as one step: the first text, then each further one padded to its column.
    void headingLine(std::initializer_list<HeadingText> texts);
    // 80 "=" and a line end: one line everywhere.
    void ruleWithLineEnd();
    // 80 "=" with no line end on the screen and the printer, where the next text
    // starts the next line by itself; in a file a line end follows.
    void ruleWithoutLineEnd();
    // On the screen the items scroll in rows 9 to 23 below the still headings.
    void startItems();
    // After an item's row and its empty line: on the screen a pause after every
    // seventh item.
    void itemWritten();
    // One step: the closing rule and "End of Report", then a form feed line; on
    // the screen the last pause follows.
    void footer();

private:
    bool onScreen() const { return program_.state.reportDestination == screenDestination; }
    void centredLine(const std::string& text);
    // The rule without line end, written inside the caller's step.
    void writeRuleWithoutLineEnd();
    // Written to the screen itself, not through the channel.
    void pause();

    ProgramContext& program_;
    int lineCount_ = 8;
};

}  // namespace kelvoran
