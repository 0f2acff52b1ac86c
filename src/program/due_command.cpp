#include "program/due_command.hpp"

#include "program/due_json.hpp"
#include "program/due_list.hpp"
#include "program/due_text.hpp"

namespace kelvoran {

namespace {

int runDue(CommandData& data, const CommandArguments& arguments) {
    const DueOptions options = dueOptions(arguments);
    const bool json = arguments.flag("json");
    const DueList list = workOutDue(data, options, json);
    data.writeOut(json ? dueJson(list) : dueText(list));
    return list.overdueCount() > 0 ? 1 : 0;
}

}  // namespace

const Command dueCommand{
    "due", "", 0,
    "the items overdue at the latest known mileage, for cron",
    {"exit status 0 when no item is overdue, 1 when one is,",
     "2 for anything wrong (arguments, a file, the output)"},
    {{"within", OptionValue::number, "MILES", "and the items due within MILES"},
     {"days", OptionValue::number, "D", "and the items due by date, or estimated, within D days"},
     {"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"json", OptionValue::none, nullptr, "as one JSON document, an object per rule that fired"}},
    runDue,
    "Exit status: 0 no item overdue, 1 an item overdue, 2 anything wrong: wrong\n"
    "arguments, a missing, damaged or unreadable data file, a car the directory\n"
    "does not list, standard output that cannot be written, or a data directory\n"
    "that cannot be entered.\n",
    2};

}  // namespace kelvoran
