#include "files/current_records.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "text/csv.hpp"

namespace kelvoran {

namespace {

// Where the Car file and the Event stand in a line.
constexpr std::size_t carFileField = 1, eventField = 5;

// Whether a raw line may be a record of these events, told without parsing it
// from the event's field as it stands: most lines are rejected after a few
// commas. A line where a quote comes first is parsed, its record then checked.
bool mayBeEvent(std::string_view line, std::initializer_list<std::string_view> events) {
    const std::optional<std::string_view> event = plainCsvField(line, eventField);
    return !event || std::find(events.begin(), events.end(), *event) != events.end();
}

bool isStart(const HistoryRecord& record) {
    return record.event == historyEvent::added || record.event == historyEvent::deleted;
}

}  // namespace

// Never a car's start or another void.
bool isVoidable(const HistoryRecord& record) {
    return record.event == historyEvent::service || record.event == historyEvent::odometer;
}

CountingRecords::CountingRecords(std::vector<std::string> carFiles, bool everyCar)
    : carFiles_(carFiles.begin(), carFiles.end()), everyCar_(everyCar) {}

CountingRecords CountingRecords::ofCars(HostFiles& files, std::vector<std::string> carFiles) {
    CountingRecords records(std::move(carFiles), false);
    records.findStartsAndVoids(files);
    return records;
}

CountingRecords CountingRecords::everyCar(HostFiles& files) {
    CountingRecords records({}, true);
    records.findStartsAndVoids(files);
    return records;
}

bool CountingRecords::isOurs(std::string_view carFile) const {
    return everyCar_ || carFiles_.find(carFile) != carFiles_.end();
}

bool CountingRecords::mayBeOurs(std::string_view line) const {
    if (everyCar_) return true;
    const std::optional<std::string_view> carFile = plainCsvField(line, carFileField);
    return !carFile || isOurs(*carFile);
}

void CountingRecords::findStartsAndVoids(HostFiles& files) {
    // Only a void, or a car's start, is parsed here: the others are told by
    // their raw line, so that the pass costs little more than reading the file.
    const auto wanted = [&](std::string_view line) {
        if (everyCar_) return mayBeEvent(line, {historyEvent::voiding});
        return mayBeEvent(line, {historyEvent::voiding, historyEvent::added, historyEvent::deleted}) &&
               mayBeOurs(line);
    };
    const auto note = [&](const HistoryRecord& record, std::string_view, std::uint64_t line) {
        if (!isOurs(record.carFile)) return;
        if (record.event == historyEvent::voiding)
            voids_[{record.carFile, record.date, record.item}] = line;
        else if (!everyCar_ && isStart(record))
            starts_[record.carFile] = line;
    };
    lastLine_ = readNumberedHistory(files, wanted, note).value_or(0);
}

bool CountingRecords::counts(const HistoryRecord& record, std::uint64_t line) const {
    if (line > lastLine_) return false;
    if (!everyCar_) {
        if (!isOurs(record.carFile)) return false;
        const auto start = starts_.find(record.carFile);
        if (start != starts_.end() && line < start->second) return false;
    }
    if (!isVoidable(record)) return true;
    using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;
    const auto cancel = voids_.find(KeyView(record.carFile, record.recorded, record.item));
    return cancel == voids_.end() || cancel->second < line;
}

void CountingRecords::visit(HostFiles& files, const HistoryVisit& visit, std::string_view event) const {
    if (!exists()) return;
    // The other cars' lines, and the other events', are passed over unparsed.
    readNumberedHistory(
        files,
        [&](std::string_view line) { return (event.empty() || mayBeEvent(line, {event})) && mayBeOurs(line); },
        [&](const HistoryRecord& record, std::string_view text, std::uint64_t line) {
            if ((event.empty() || record.event == event) && counts(record, line)) visit(record, text);
        });
}

bool readCurrentRecords(HostFiles& files, std::string_view carFile, const HistoryVisit& visit, std::string_view event) {
    const CountingRecords records = CountingRecords::ofCars(files, {std::string(carFile)});
    records.visit(files, visit, event);
    return records.exists();
}

HistoryRecord voidRecordOf(const HistoryRecord& record, const std::string& recorded) {
    HistoryRecord cancel = record;
    cancel.recorded = recorded;
    cancel.event = historyEvent::voiding;
    cancel.date = record.recorded;
    cancel.place.clear();
    cancel.cost.clear();
    cancel.paid = false;
    return cancel;
}

}  // namespace kelvoran
