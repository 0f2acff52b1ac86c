/*
 * Gathers the rows of an export into an ImportPlan, settles which of them are new for the car, and
 * words the result for the user. ImportPlanner::take runs once per row and sorts it into records
 * or one of the skipped groups. completePlan then runs once: it picks the car, marks repeats,
 * counts, and works out the car file's updates, in that order. Records hold indexes into the
 * plan's lists of places and cars, so those lists must not be reordered. planText only reads the
 * finished plan.
 */
#include "program/import_plan.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "files/disk_file.hpp"
#include "text/cp437.hpp"
#include "text/cp437_fold.hpp"
#include "text/text_ops.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// The car file's place for a service whose row names none.
constexpr std::string_view importedPlace = "imported";
// Counted in decoded characters, not bytes, so the cut never falls inside a UTF-8 sequence.
constexpr std::size_t shownCharacters = 60;

// A text of the export as the plan shows it: on one line, without control
// characters that a terminal would act on, cut short where it is long.
std::string shown(std::string_view text) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before the next character is decoded: a text of exactly 60 characters stays
        // whole, and the 61st is what brings the dots.
        if (++characters > shownCharacters) return out + "...";
        const Utf8Step step = decodeUtf8(text.substr(i));
        if (step.kind != Utf8Step::complete) {
            out += '?';
            // An invalid sequence is skipped by its own length. One that the end of the text cuts
            // off takes all the remaining bytes with it, so either way the loop moves on after a
            // single '?'.
            i += step.kind == Utf8Step::invalid ? step.length : text.size() - i;
            continue;
        }
        const char32_t c = step.value;
        // Line breaks and tabs fall under this too, which is what keeps the text on one line.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            out += ' ';
        else
            out.append(text.substr(i, step.length));
        i += step.length;
    }
    return out;
}

std::string count(long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string partNameOf(const ProgramState& state, int item) { return cp437ToUtf8(trimRight(state.item(item).partName)); }

// An item's line in the plan: its number and part name, then the rest.
std::string itemLine(const ProgramState& state, int item, const std::string& rest) {
    std::string line = (item < 10 ? "   " : "  ") + std::to_string(item) + "  " + partNameOf(state, item);
    const std::size_t width = displayWidth(line);
    // Fills up to column 30 by display width, since a part name in UTF-8 can have more bytes than
    // columns. A name that reaches the column or passes it still gets one blank.
    line += std::string(width < 30 ? 30 - width : 1, ' ');
    return line + rest + "\n";
}

// Whether a service is later than the item's last one in the car file: by
// date, then mileage. An item never serviced has no date; a date the car
// file holds in a form of its own is passed over for the mileage.
bool laterThanCarFile(const PlannedRecord& record, const MaintenanceItem& item) {
    if (trimRight(item.lastDate).empty()) return true;
    const DateReading last = readExportDate(cp437ToUtf8(item.lastDate), DateOrder::mdy);
    // The mileage decides only between equal dates, and an equal pair is not later. A service
    // already in the car file as 20260304 at 50000 therefore brings no update when it is imported
    // again.
    if (const ExportDate* date = std::get_if<ExportDate>(&last))
        return std::pair(record.date, record.mileage) > std::pair(date->key(), item.lastMileage);
    return record.mileage > item.lastMileage;
}

// Keeps the records of one car in their order in the export; the others are counted but not
// listed.
void keepCar(ImportPlan& plan, std::int16_t car) {
    const auto other = std::remove_if(plan.records.begin(), plan.records.end(),
                                      [&](const PlannedRecord& record) { return record.car != car; });
    // Counted before the erase, which makes both iterators unusable.
    plan.otherCar = plan.records.end() - other;
    plan.records.erase(other, plan.records.end());
}

void chooseCar(ImportPlan& plan, const std::string& carFileUtf8, const std::string& carNameUtf8) {
    // With a single car, or none named, the records are taken for the chosen entry whatever name
    // the export gives. Names matter only when there are several to choose from.
    if (plan.cars.size() <= 1) return;
    for (std::size_t i = 0; i < plan.cars.size(); ++i) {
        // Either the car file's name or the "make model year" text will do, but it has to be equal
        // to the letter, case and blanks included.
        if (plan.cars[i] == carFileUtf8 || plan.cars[i] == carNameUtf8) {
            keepCar(plan, static_cast<std::int16_t>(i));
            return;
        }
    }
    std::string names;
    for (const std::string& car : plan.cars) names += (names.empty() ? "" : ", ") + shown(car);
    throw ImportRefused{"holds the records of " + std::to_string(plan.cars.size()) + " cars (" + names +
                        ") and none is " + carFileUtf8 + ": export the records of one car and import those"};
}

// Marks records already in the history and those that occur twice in the export. historyKeys must
// be sorted. Marked records stay in the plan, because planCarUpdates still needs them.
void markRepeated(ImportPlan& plan, const std::vector<std::uint64_t>& historyKeys) {
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    keys.reserve(plan.records.size());
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        const PlannedRecord& r = plan.records[i];
        // The index goes along as the second half of the pair, so equal keys sort in the order of
        // the export. If records 0 and 3 are alike, 0 stays new and 3 is the repeat.
        keys.emplace_back(recordKey(r.item != 0, r.item, r.mileage, r.date), i);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const bool earlier = k > 0 && keys[k - 1].first == keys[k].first;
        if (earlier || std::binary_search(historyKeys.begin(), historyKeys.end(), keys[k].first))
            plan.records[keys[k].second].repeated = true;
    }
}

void countReading(ImportPlan& plan, const PlannedRecord& record) {
    ++plan.readings;
    const auto order = [](const PlannedRecord& r) { return std::pair(r.date, r.mileage); };
    // Earliest and latest go by date, then mileage, not by position, so an export that lists its
    // newest rows first gives the same range.
    if (!plan.firstReading || order(record) < order(*plan.firstReading)) plan.firstReading = record;
    if (!plan.lastReading || order(record) > order(*plan.lastReading)) plan.lastReading = record;
}

// Finds each item's newest service and keeps those later than the car file's. Repeated records
// take part on purpose: if an earlier run wrote the history but did not save the car file, they
// are what lets the next run catch up.
void planCarUpdates(ImportPlan& plan, const ProgramState& state) {
    std::array<const PlannedRecord*, itemCount + 1> newest{};
    for (const PlannedRecord& record : plan.records) {
        if (record.item == 0) continue;
        const PlannedRecord*& best = newest.at(static_cast<std::size_t>(record.item));
        // Strictly later only, so of two services with the same date and mileage the first in the
        // export supplies the place.
        if (best == nullptr || std::tie(record.date, record.mileage) > std::tie(best->date, best->mileage)) best = &record;
    }
    for (int item = 1; item <= itemCount; ++item) {
        const PlannedRecord* record = newest.at(static_cast<std::size_t>(item));
        if (record == nullptr || !laterThanCarFile(*record, state.item(item))) continue;
        const std::string place = record->place >= 0 ? plan.places.at(static_cast<std::size_t>(record->place))
                                                     : std::string(importedPlace);
        FoldedText folded = foldToCp437(place);
        // Longer than an item of a data file, the car file would not load again.
        if (folded.cp437.size() > longestItemBytes) folded.cp437.resize(longestItemBytes);
        // Counted over the whole place, including any part that the limit above cut off.
        plan.replaced += folded.replaced;
        plan.carUpdates.push_back({item, record->mileage, dateOfKey(record->date).text(), std::move(folded.cp437)});
    }
}

}  // namespace

// Takes the decimal key apart: 20260304 gives 2026, 3 and 4.
ExportDate dateOfKey(std::int32_t key) { return {key / 10000, key / 100 % 100, key % 100}; }

// Packs a record's identity into 64 bits: bit 0 for a service, bits 1 to 5 the item, bits 6 to 36
// the mileage, the date above. A service of item 6 ends in 6 * 2 + 1 = 13. The mileage must not be
// negative, or its top bit would run into the date. Cost and place are left out, so records
// differing only in those count as the same.
std::uint64_t recordKey(bool service, int item, std::int32_t mileage, std::int32_t date) {
    return static_cast<std::uint64_t>(date) << 37 | static_cast<std::uint64_t>(static_cast<std::uint32_t>(mileage)) << 6 |
           static_cast<std::uint64_t>(item & 31) << 1 | (service ? 1u : 0u);
}

// Meaningful only after completePlan, which fills the counts; repeated records are not among them.
long ImportPlan::newRecords() const {
    long total = readings;
    for (const long n : services) total += n;
    return total;
}

// Files one row under exactly one heading: unreadable, other, unmatched or a record. The row is
// not const because its texts may be moved into the plan, so the caller cannot rely on them
// afterwards.
void ImportPlanner::take(ExportRow& row) {
    ++plan_.rows;
    if (row.kind == ExportRow::Kind::unreadable) {
        plan_.unreadable.emplace_back(row.line, std::move(row.text));
        return;
    }
    if (row.kind == ExportRow::Kind::other) {
        ++plan_.others[row.text];
        return;
    }
    // Scaled before anything else is stored, so a distance out of range leaves no place or car
    // behind in the lists.
    const std::optional<std::int32_t> mileage = scaledDistance(row.distance, factor_);
    if (!mileage) {
        plan_.unreadable.emplace_back(row.line, "the odometer is past the mileages a car file keeps");
        return;
    }
    PlannedRecord record;
    record.line = row.line;
    record.mileage = *mileage;
    record.date = row.date.key();
    if (row.kind == ExportRow::Kind::service) {
        // An item number the reader has already set wins over the rules; the text is matched only
        // when there is none. 0 after both means no item was found.
        record.item = static_cast<std::int8_t>(row.item != 0 ? row.item : matchItem(rules_, row.text));
        if (record.item == 0) {
            // Grouped by the shortened text, so long descriptions that differ only after the 60th
            // character share one line of the plan.
            const std::string text = shown(row.text);
            // The map holds the group's position in unmatched, which itself keeps the order of
            // first appearance. For a new text that position is the current size, filled by the
            // next line.
            const auto [at, added] = unmatchedAt_.try_emplace(text, plan_.unmatched.size());
            if (added) plan_.unmatched.emplace_back(text, std::vector<int>{});
            plan_.unmatched.at(at->second).second.push_back(row.line);
            return;
        }
        if (row.cost) {
            // Kept apart from the amount so that a cost of zero differs from no cost at all.
            record.hasCost = true;
            record.costUnits = row.cost->units();
        }
    }
    if (row.place) {
        // The index is the size before the push, that is, the slot the place is about to take.
        record.place = static_cast<std::int32_t>(plan_.places.size());
        plan_.places.push_back(std::move(*row.place));
    }
    const auto car = std::find(plan_.cars.begin(), plan_.cars.end(), row.car);
    // For a car not seen before, the search ends at end(), which gives the index it will have. It
    // must be worked out before the push_back, which can invalidate the iterator.
    record.car = static_cast<std::int16_t>(car - plan_.cars.begin());
    if (car == plan_.cars.end()) plan_.cars.push_back(row.car);
    plan_.records.push_back(record);
}

void completePlan(ImportPlan& plan, const std::vector<std::uint64_t>& historyKeys, const ProgramState& state,
                  const std::string& carFileUtf8, const std::string& carNameUtf8) {
    // Has to come first: the keys do not contain the car, so like records of two cars would
    // otherwise pass for repeats of each other.
    chooseCar(plan, carFileUtf8, carNameUtf8);
    markRepeated(plan, historyKeys);
    // Adds to counts that start at zero, so a plan may be completed only once.
    for (const PlannedRecord& record : plan.records) {
        if (record.repeated)
            ++plan.repeated;
        else if (record.item == 0)
            countReading(plan, record);
        else
            ++plan.services.at(static_cast<std::size_t>(record.item));
    }
    planCarUpdates(plan, state);
}

std::string planText(const ImportPlan& plan, const std::string& file, int car, const std::string& carName,
                     const std::string& carFile, const ProgramState& state) {
    std::string text = shown(file) + ": " + plan.title + ", " + count(plan.rows, "row", "rows") + ", into car " +
                       std::to_string(car) + " (" + carName + ", " + carFile + ")\n";
    if (plan.kilometres)
        text += "The file's distances are in kilometres: --distance-factor 0.621371 takes them to miles.\n";
    long services = 0;
    for (const long n : plan.services) services += n;
    text += "Services to add: " + std::to_string(services) + "\n";
    for (int item = 1; item <= itemCount; ++item)
        if (const long n = plan.services.at(static_cast<std::size_t>(item))) text += itemLine(state, item, std::to_string(n));
    text += "Odometer readings to add: " + std::to_string(plan.readings);
    if (plan.firstReading && plan.lastReading) {
        const auto reading = [](const PlannedRecord& r) { return std::to_string(r.mileage) + " miles on " + dateOfKey(r.date).text(); };
        text += " (" + reading(*plan.firstReading) + (plan.readings > 1 ? " to " + reading(*plan.lastReading) : "") + ")";
    }
    text += "\n";
    text += "Already in the history, skipped: " + std::to_string(plan.repeated) + "\n";
    if (plan.otherCar > 0) text += "Of another car, skipped: " + std::to_string(plan.otherCar) + "\n";
    // Counts rows, not texts: one text on three lines and another on two make 5.
    long unmatched = 0;
    for (const auto& [shownText, lines] : plan.unmatched) unmatched += static_cast<long>(lines.size());
    text += "No item matches, skipped: " + std::to_string(unmatched) + "\n";
    for (const auto& [shownText, lines] : plan.unmatched) {
        text += "  \"" + shownText + "\" (line" + (lines.size() == 1 ? " " : "s ");
        // At most five line numbers are listed; a text found on seven lines shows the first five
        // and then dots.
        for (std::size_t i = 0; i < lines.size() && i < 5; ++i) text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
        text += std::string(lines.size() > 5 ? ", ..." : "") + ")\n";
    }
    text += "Not read, skipped: " + std::to_string(plan.unreadable.size()) + "\n";
    // The reason can be text taken from the export itself, so it goes through shown before it
    // reaches the terminal.
    for (const auto& [line, why] : plan.unreadable) text += "  line " + std::to_string(line) + ": " + shown(why) + "\n";
    for (const auto& [what, n] : plan.others) text += "Not a service or a reading, skipped: " + std::to_string(n) + " (" + what + ")\n";
    if (plan.carUpdates.empty()) {
        text += "Last services of " + carFile + " to set: none\n";
    } else {
        text += "Last services of " + carFile + " to set from the newest imported ones:\n";
        // The place is converted back from code page 437, so the user sees it as the car file will
        // hold it, replaced characters and cut included.
        for (const ItemUpdate& update : plan.carUpdates)
            text += itemLine(state, update.item,
                             std::to_string(update.mileage) + " miles, " + update.date + ", " + cp437ToUtf8(update.place));
        text += "Characters replaced in the car file's places (code page 437 lacks them): " +
                std::to_string(plan.replaced) + "\n";
    }
    return text;
}

}  // namespace kelvoran
