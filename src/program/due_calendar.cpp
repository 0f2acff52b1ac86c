/*
 * Renders a worked-out due list as calendar text: dueCalendar writes the header, has event() build
 * a block for each date within the day limit, and closes the calendar. Every line goes through
 * icalendarLine, and names and descriptions through icalendarText first. The fired rules are not
 * consulted, so an item that is not due now still gets its events.
 */
#include "program/due_calendar.hpp"

#include "text/icalendar_text.hpp"

namespace kelvoran {

namespace {

// yyyymmdd, iCalendar's DATE.
std::string calendarDate(const Date& date) {
    std::string text = isoDateText(date);
    std::erase(text, '-');
    return text;
}

std::string description(const DueItem& item, bool estimated) {
    const std::string distance(distanceWord(item.car.unit));
    std::string text = std::to_string(item.milesToGo) + " " + distance + " to go.\n";
    text += "Last service" + (item.lastDate ? " " + dateText(*item.lastDate) : std::string()) + " at " +
            std::to_string(item.lastMileage) + " " + distance + ".";
    if (estimated) text += "\nEstimated " + item.basis + ".";
    return text;
}

std::string event(const DueItem& item, const Date& date, bool estimated, const std::string& stamp) {
    const char* kind = estimated ? "estimated" : "due";
    std::string lines;
    const auto line = [&](const std::string& text) { lines += icalendarLine(text); };
    line("BEGIN:VEVENT");
    // The kind keeps an item's due and estimated events apart; the date is left out, so a moved
    // date keeps its UID.
    line("UID:" + icalendarText(item.car.file + "-" + std::to_string(item.number) + "-" + kind + "@kelvoran"));
    line("DTSTAMP:" + stamp);
    line("DTSTART;VALUE=DATE:" + calendarDate(date));
    // DTEND is exclusive, so a one-day event ends on the next day; the day number carries over
    // month ends: 20261231 gives 20270101.
    line("DTEND;VALUE=DATE:" + calendarDate(dateOfDay(dayNumber(date) + 1)));
    line("SUMMARY:" + icalendarText(item.car.name() + ": " + item.part + (estimated ? " due (estimated)" : " due")));
    line("DESCRIPTION:" + icalendarText(description(item, estimated)));
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
    return lines;
}

}  // namespace

std::string dueCalendar(const DueList& list, std::optional<int> days, const std::string& stamp) {
    const auto shown = [&](const std::optional<Date>& date) {
        // There is no lower bound: with days 30, a date long past still passes.
        return date && (!days || dayNumber(*date) <= dayNumber(list.today) + *days);
    };
    std::string text = icalendarLine("BEGIN:VCALENDAR") + icalendarLine("VERSION:2.0") +
                       icalendarLine("PRODID:-//KELVORAN//Maintenance schedule//EN") +
                       icalendarLine("CALSCALE:GREGORIAN") + icalendarLine("METHOD:PUBLISH");
    for (const DueItem& item : list.items) {
        if (shown(item.dueDate)) text += event(item, *item.dueDate, false, stamp);
        if (shown(item.estimated)) text += event(item, *item.estimated, true, stamp);
    }
    return text + icalendarLine("END:VCALENDAR");
}

}  // namespace kelvoran
