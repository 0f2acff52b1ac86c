/*
 * Keeps intervals in a table sorted by car file and item, and turns that table into CSV bytes and
 * back. Reading goes through intervalsFromBytes, which checks a line, asks find whether its key is
 * already there and adds it with set. Writing builds the whole text with intervalsBytes before the
 * file is replaced. Both searches are binary, so anything that changes rows_ must leave it sorted.
 */
#include "files/intervals_file.hpp"

#include <algorithm>
#include <tuple>

#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/table_file.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr int itemsPerCar = 17;

// This must be the order rows_ is kept in, or the binary searches miss rows. Car files compare
// byte by byte, case included, and the item only breaks ties.
bool before(const IntervalRow& row, std::string_view carFile, int item) {
    const std::string_view rowFile = row.carFile;
    return rowFile < carFile || (rowFile == carFile && row.item < item);
}

// A whole number of digits alone, within [least, most].
std::optional<int> numberIn(const std::string& text, int least, int most) {
    // Three digits are enough for 120 and keep std::stoi from overflowing. Leading zeros pass, so
    // "007" reads as 7, while "+7" and " 7" are refused.
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(text);
    if (value < least || value > most) return std::nullopt;
    return value;
}

[[noreturn]] void raiseDamaged(const std::string& name, std::size_t line, const std::string& why) {
    throw IntervalsError(name, "damaged: line " + std::to_string(line) + " " + why);
}

}  // namespace

const IntervalRow* TimeIntervals::find(std::string_view carFile, int item) const {
    // The 0 is a filler, since the key reaches the comparison through the capture. The search
    // stops at the first row not before the key, which may be the end or another key's row, so
    // both are checked.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), 0,
                                     [&](const IntervalRow& row, int) { return before(row, carFile, item); });
    return at != rows_.end() && at->carFile == carFile && at->item == item ? &*at : nullptr;
}

void TimeIntervals::set(std::string_view carFile, int item, std::string_view partName, int months) {
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), 0,
                                     [&](const IntervalRow& row, int) { return before(row, carFile, item); });
    const bool found = at != rows_.end() && at->carFile == carFile && at->item == item;
    if (months == 0) {
        if (found) rows_.erase(at);
        return;
    }
    // The texts are copied before rows_ changes, so views into the table's own rows may be passed.
    // Inserting at the search position keeps the order.
    IntervalRow row{std::string(carFile), item, std::string(partName), months};
    if (found)
        *at = std::move(row);
    else
        rows_.insert(at, std::move(row));
}

bool TimeIntervals::removeCar(std::string_view carFile) {
    const auto size = rows_.size();
    std::erase_if(rows_, [&](const IntervalRow& row) { return row.carFile == carFile; });
    return rows_.size() != size;
}

std::vector<IntervalRow> TimeIntervals::rowsOf(std::string_view carFile) const {
    std::vector<IntervalRow> rows;
    for (const IntervalRow& row : rows_)
        if (row.carFile == carFile) rows.push_back(row);
    return rows;
}

std::string intervalsFileIn(HostFiles& files) { return dataFileIn(files, intervalsFileName); }

TimeIntervals intervalsFromBytes(const std::string& name, std::string_view bytes) {
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    // An empty file is a table without rows.
    TimeIntervals intervals;
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a line feed gives npos, and npos + 1 wraps to 0, which would remove
        // nothing and loop for ever.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Blank lines count too, so a reported number matches the line in the file.
        ++number;
        if (number == 1) {
            if (line != intervalsHeader) throw IntervalsError(name, "damaged: its first line is not the header");
            continue;
        }
        if (line.empty()) continue;
        const std::optional<std::vector<std::string>> fields = csvFields(line);
        std::optional<int> item, months;
        if (fields && fields->size() == 4) {
            item = numberIn((*fields)[1], 1, itemsPerCar);
            months = numberIn((*fields)[3], 1, mostMonths);
        }
        // Without exactly four fields item stays empty, so the test stops before fields is
        // dereferenced. An empty part name is accepted.
        if (!item || !months || (*fields)[0].empty())
            raiseDamaged(name, number, "is not a car file, an item (1 to 17), a part name and months (1 to 120)");
        // Checked first because set would quietly replace the earlier row. Rows may otherwise come
        // in any order, as set puts them in place.
        if (intervals.find((*fields)[0], *item) != nullptr)
            raiseDamaged(name, number, "gives item " + std::to_string(*item) + " of " + (*fields)[0] + " again");
        intervals.set((*fields)[0], *item, (*fields)[2], *months);
    }
    return intervals;
}

std::string intervalsBytes(const TimeIntervals& intervals) {
    std::string bytes = std::string(intervalsHeader) + "\r\n";
    for (const IntervalRow& row : intervals.rows())
        bytes += csvRecord({row.carFile, std::to_string(row.item), row.partName, std::to_string(row.months)});
    return bytes;
}

std::optional<TimeIntervals> readIntervals(HostFiles& files) {
    const std::string name = intervalsFileIn(files);
    const std::optional<std::string> bytes = readTable<IntervalsError>(files, name);
    // No file gives no table, while an empty file gives a table without rows.
    if (!bytes) return std::nullopt;
    return intervalsFromBytes(name, *bytes);
}

void writeIntervals(HostFiles& files, const TimeIntervals& intervals) {
    const std::string name = intervalsFileIn(files);
    replaceTable<IntervalsError>(files, name, intervalsBytes(intervals));
}

void removeCarIntervals(HostFiles& files, std::string_view carFile) {
    std::optional<TimeIntervals> intervals = readIntervals(files);
    if (intervals && intervals->removeCar(carFile)) writeIntervals(files, *intervals);
}

}  // namespace kelvoran
