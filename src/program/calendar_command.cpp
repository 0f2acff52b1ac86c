#include "program/calendar_command.hpp"

#include <ctime>

#include "program/command_runner.hpp"
#include "program/due_calendar.hpp"
#include "program/due_list.hpp"

namespace kelvoran {

namespace {

// Now in UTC, as DTSTAMP takes it.
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

int runCalendar(CommandData& data, const CommandArguments& arguments) {
    DueOptions options = dueOptions(arguments);
    const std::optional<int> days = options.days;
    // The days choose the dates shown, not the rules: every date is worked out.
    options.days.reset();
    const DueList list = workOutDue(data, options, true);
    data.writeOut(dueCalendar(list, days, utcStamp()));
    return 0;
}

}  // namespace

const Command calendarCommand{
    "calendar", "", 0,
    "the due dates as an iCalendar file on standard output",
    {"an all-day event on each due date and estimated date",
     "each event's UID stays the same from run to run"},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"days", OptionValue::number, "D", "only the dates up to D days from today (default: all)"}},
    runCalendar};

}  // namespace kelvoran
