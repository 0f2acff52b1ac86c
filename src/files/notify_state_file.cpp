/*
 * Turns a dated list of entries into CSV rows and back. The state holds its day once but the file
 * repeats it in each row, so entryOf takes one line apart while notifyStateFromBytes checks the
 * rows against each other. A list without entries still has a row, with the day alone, which may
 * not stand beside another row. Writing mirrors this, and the two sides must change together.
 */
#include "files/notify_state_file.hpp"

#include <algorithm>

#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/table_file.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr int itemsPerCar = 17;

std::optional<int> itemNumber(const std::string& text) {
    // At most two digits keep std::stoi in range; "07" reads as 7, and "0" and "18" are refused
    // below.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(text);
    return value >= 1 && value <= itemsPerCar ? std::optional<int>(value) : std::nullopt;
}

// The match is exact. notifyStateBytes writes the rule unchecked, so a new one must be added here
// too, or the next read refuses the file.
bool knownRule(const std::string& rule) { return rule == "miles" || rule == "date" || rule == "estimate"; }

[[noreturn]] void raiseDamaged(const std::string& name, std::size_t line, const std::string& why) {
    throw NotifyStateError(name, "damaged: line " + std::to_string(line) + " " + why);
}

// One row after the header: its day, and its entry unless it is the row of a
// list that held nothing.
std::optional<NotifiedEntry> entryOf(const std::string& name, std::size_t number, std::string_view line, Date& day) {
    const std::optional<std::vector<std::string>> fields = csvFields(line);
    std::optional<Date> delivered;
    if (fields && fields->size() == 6) delivered = readIsoDate((*fields)[0]);
    // A line that does not split into six fields leaves delivered empty, so this test also guards
    // the uses of fields below.
    if (!delivered || (*fields)[0].size() != 10) raiseDamaged(name, number, "is not a day (yyyy-mm-dd) and an entry");
    day = *delivered;
    const std::vector<std::string>& f = *fields;
    // Only five empty fields make the empty-list row; a row with, say, just "no" after the day
    // goes on and is refused as a broken entry.
    if (std::all_of(f.begin() + 1, f.end(), [](const std::string& field) { return field.empty(); })) return std::nullopt;
    const std::optional<int> item = itemNumber(f[2]);
    if (f[1].empty() || !item || !knownRule(f[4]) || (f[5] != "yes" && f[5] != "no"))
        raiseDamaged(name, number, "is not a car file, an item (1 to 17), a part name, a rule and yes or no");
    return NotifiedEntry{f[1], *item, f[3], f[4], f[5] == "yes"};
}

}  // namespace

std::string notifyStateFileIn(HostFiles& files) { return dataFileIn(files, notifyStateFileName); }

NotifyState notifyStateFromBytes(const std::string& name, std::string_view bytes) {
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    NotifyState state;
    // Holds the day the rows must share, and being set also tells that a row has been read.
    std::optional<Date> first;
    bool nothing = false;  // the row of a list that held nothing was read
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++number;
        if (number == 1) {
            if (line != notifyStateHeader) throw NotifyStateError(name, "damaged: its first line is not the header");
            continue;
        }
        if (line.empty()) continue;
        Date day;
        const std::optional<NotifiedEntry> entry = entryOf(name, number, line, day);
        if (first && day != *first) raiseDamaged(name, number, "gives another day than the rows before it");
        // The row of a list that held nothing is the only row.
        if (nothing || (!entry && first)) raiseDamaged(name, number, "is beside a row of a list that held nothing");
        // Set only after the checks above, which ask about earlier rows: set sooner, a lone
        // empty-list row would be refused as standing beside itself.
        first = day;
        if (entry)
            state.entries.push_back(*entry);
        else
            nothing = true;
    }
    // No line at all was read; a header alone fails the next test instead.
    if (number == 0) throw NotifyStateError(name, "damaged: it is empty");
    if (!first) throw NotifyStateError(name, "damaged: it has no row");
    state.delivered = *first;
    return state;
}

std::string notifyStateBytes(const NotifyState& state) {
    std::string bytes = std::string(notifyStateHeader) + "\r\n";
    const std::string day = isoDateText(state.delivered);
    // The header alone would be refused on reading, and the day would be lost.
    if (state.entries.empty()) return bytes + csvRecord({day, "", "", "", "", ""});
    for (const NotifiedEntry& entry : state.entries)
        bytes += csvRecord({day, entry.carFile, std::to_string(entry.item), entry.partName, entry.rule,
                            entry.overdue ? "yes" : "no"});
    return bytes;
}

std::optional<NotifyState> readNotifyState(HostFiles& files) {
    const std::string name = notifyStateFileIn(files);
    const std::optional<std::string> bytes = readTable<NotifyStateError>(files, name);
    if (!bytes) return std::nullopt;
    return notifyStateFromBytes(name, *bytes);
}

void writeNotifyState(HostFiles& files, const NotifyState& state) {
    const std::string name = notifyStateFileIn(files);
    replaceTable<NotifyStateError>(files, name, notifyStateBytes(state));
}

}  // namespace kelvoran
