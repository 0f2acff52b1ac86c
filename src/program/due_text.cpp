/*
 * Writes the due list for people to read: dueText gives a line to each item with at least one
 * rule, then adds the summary. The summary's counts come from the list's own methods, which skip
 * items without rules just as the loop does, so lines and totals agree.
 */
#include "program/due_text.hpp"

#include <algorithm>

namespace kelvoran {

namespace {

std::string plural(long count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string ruleText(const DueItem& item, DueRule rule) {
    switch (rule) {
        case DueRule::miles: return std::to_string(item.milesToGo) + " " + std::string(distanceWord(item.car.unit)) + " to go";
        // Dereferenced without a check: the list adds the date rule only to an item with a
        // dueDate, and the estimate rule only to one with an estimated date.
        case DueRule::date: return "due by date " + dateText(*item.dueDate);
        case DueRule::estimate: break;
    }
    return "estimated " + dateText(*item.estimated) + " (" + item.basis + ")";
}

// The word of --within: the cars' unit, or both where they differ.
std::string withinDistance(int within, const DueList& list) {
    const auto any = [&](DistanceUnit unit) {
        return std::any_of(list.items.begin(), list.items.end(), [&](const DueItem& item) { return item.car.unit == unit; });
    };
    // A list without items also ends here and says miles; a mixed one gives "500 miles or km".
    if (!any(DistanceUnit::kilometres)) return plural(within, "mile");
    return std::to_string(within) + (any(DistanceUnit::miles) ? (within == 1 ? " mile or km" : " miles or km") : " km");
}

std::string summary(const DueList& list) {
    const DueOptions& options = list.options;
    std::string within;
    if (options.within || options.days) {
        within = " due within ";
        if (options.within) within += withinDistance(*options.within, list);
        if (options.within && options.days) within += " or ";
        if (options.days) within += plural(*options.days, "day");
    }
    const bool soon = options.within || options.days;
    const long overdue = list.overdueCount();
    const long dueSoon = list.dueSoonCount();
    // within brings its own leading space: 500 miles and 30 days give "Nothing is overdue or due
    // within 500 miles or 30 days."
    if (overdue == 0 && dueSoon == 0) return soon ? "Nothing is overdue or" + within + ".\n" : "Nothing is overdue.\n";
    std::string text = plural(overdue, "item") + " overdue";
    // Without either option, a rule that fires also marks its item overdue, so dueSoon is 0 and
    // leaving it out hides nothing.
    if (soon) text += ", " + std::to_string(dueSoon) + within;
    return text + ".\n";
}

}  // namespace

std::string dueText(const DueList& list) {
    std::string text;
    for (const DueItem& item : list.items) {
        if (item.rules.empty()) continue;
        text += item.car.name() + ", item " + std::to_string(item.number) + ", " + item.part + ": ";
        for (std::size_t r = 0; r < item.rules.size(); ++r) text += (r == 0 ? "" : "; ") + ruleText(item, item.rules[r]);
        text += "\n";
    }
    return text + summary(list);
}

}  // namespace kelvoran
