#include "program/notify_command.hpp"

#include "files/notify_state_file.hpp"
#include "program/due_json.hpp"
#include "program/due_list.hpp"
#include "program/due_text.hpp"

namespace kelvoran {

namespace {

constexpr int defaultRepeatDays = 7;

// What a delivery is compared by: each rule of each item due, and whether the
// item is overdue. The miles to go are not in it: a reading a day would make
// every day's list a new one.
std::vector<NotifiedEntry> notifiedEntries(const DueList& list) {
    std::vector<NotifiedEntry> entries;
    for (const DueItem& item : list.items)
        for (const DueRule rule : item.rules)
            entries.push_back({item.car.file, item.number, item.part, dueRuleName(rule), item.overdue});
    return entries;
}

// A list is delivered when it is not the last one delivered, or when that was
// repeatDays or more ago and held something. Before the first delivery, the
// last list counts as empty: nothing due is nothing to say.
bool deliveryDue(const std::optional<NotifyState>& last, const std::vector<NotifiedEntry>& now, const Date& today,
                 int repeatDays) {
    if (!last) return !now.empty();
    if (last->entries != now) return true;
    return !now.empty() && dayNumber(today) - dayNumber(last->delivered) >= repeatDays;
}

[[noreturn]] void raiseNamed(CommandData& data, const NotifyStateError& error) {
    throw CommandFailure{data.location().fileName(error.file()) + ": " + error.reason()};
}

std::optional<NotifyState> readState(CommandData& data) {
    try {
        return readNotifyState(data.program().files);
    } catch (const NotifyStateError& error) {
        raiseNamed(data, error);
    }
}

void writeState(CommandData& data, const NotifyState& state) {
    try {
        writeNotifyState(data.program().files, state);
    } catch (const NotifyStateError& error) {
        raiseNamed(data, error);
    }
}

int runWithLimits(CommandData& data, const CommandArguments& arguments) { return runNotify(data, arguments, {}); }

}  // namespace

int runNotify(CommandData& data, const CommandArguments& arguments, const DeliveryLimits& limits) {
    const DueOptions options = dueOptions(arguments);
    const int repeatDays = arguments.number("repeat-days").value_or(defaultRepeatDays);
    if (repeatDays < 0) throw ValueRefused{"--repeat-days takes a number of days, 0 or more"};
    const bool json = arguments.flag("json");
    // A damaged state is named before anything is delivered.
    const std::optional<NotifyState> last = readState(data);
    const DueList list = workOutDue(data, options, json);
    const std::vector<NotifiedEntry> entries = notifiedEntries(list);
    if (!deliveryDue(last, entries, list.today, repeatDays)) return 0;
    const std::string text = json ? dueJson(list) : dueText(list);
    const std::vector<std::string>& command = arguments.operands();
    if (command.empty()) {
        data.writeOut(text);
    } else if (const std::string failure = deliverTo(command, text, limits); !failure.empty()) {
        tellUser("the command '" + command.front() + "' " + failure + "; the list is delivered again next time");
        return 1;
    }
    // Only a list that was taken is kept: a failed delivery is tried again.
    writeState(data, {list.today, entries});
    return 0;
}

const Command notifyCommand{
    "notify", "[-- COMMAND...]", 0,
    "what due lists, when it is new",
    {"to COMMAND's standard input, else standard output,",
     "when it differs from the last one delivered or that",
     "is N days old (NOTIFY.STATE keeps it); else nothing"},
    {{"within", OptionValue::number, "MILES", "and the items due within MILES"},
     {"days", OptionValue::number, "D", "and the items due by date, or estimated, within D days"},
     {"repeat-days", OptionValue::number, "N", "the same list again after N days (default 7)"},
     {"json", OptionValue::none, nullptr, "the list as due --json writes it"}},
    runWithLimits,
    "The list due would write is delivered to COMMAND's standard input, or without\n"
    "COMMAND to standard output, when it differs from the last one delivered or\n"
    "that was delivered N days ago; otherwise nothing is written and nothing run.\n"
    "COMMAND runs without a shell, its arguments as given (after --), and is\n"
    "stopped after 60 seconds. NOTIFY.STATE, in the data directory, keeps what\n"
    "was delivered: it is written only after COMMAND exited with status 0.\n\n"
    "Exit status: 0 delivered or nothing to deliver, 1 COMMAND failed (it did not\n"
    "start, exited with another status or was stopped), 2 wrong arguments, a\n"
    "missing, damaged or unreadable data file, standard output that cannot be\n"
    "written, or a data directory that cannot be entered.\n",
    2, {}, true};

}  // namespace kelvoran
