#include "files/current_records.hpp"

#include <algorithm>
#include <utility>

namespace kelvoran {

namespace {

// The text a raw line of the event's records holds: the event stands unquoted between commas.
std::string eventText(std::string_view event) { return "," + std::string(event) + ","; }

bool holds(std::string_view line, const std::string& text) { return line.find(text) != std::string_view::npos; }

bool isStart(const HistoryRecord& record) {
    return record.event == historyEvent::added || record.event == historyEvent::deleted;
}

}  // namespace

// Never a car's start or another void.
bool isVoidable(const HistoryRecord& record) {
    return record.event == historyEvent::service || record.event == historyEvent::odometer;
}

CountingRecords::CountingRecords(std::vector<std::string> carFiles, bool everyCar)
    : carFiles_(std::move(carFiles)), everyCar_(everyCar) {}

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

std::string CountingRecords::carText() const {
    // A name with a quote stands doubled in its line.
    if (everyCar_ || carFiles_.size() != 1 || carFiles_.front().find('"') != std::string::npos) return "";
    return carFiles_.front();
}

void CountingRecords::findStartsAndVoids(HostFiles& files) {
    const std::string car = carText();
    const std::string added = eventText(historyEvent::added), deleted = eventText(historyEvent::deleted),
                      voiding = eventText(historyEvent::voiding);
    const auto wanted = [&](std::string_view line) {
        if (!car.empty() && !holds(line, car)) return false;
        return holds(line, voiding) || (!everyCar_ && (holds(line, added) || holds(line, deleted)));
    };
    const auto isOurs = [&](const std::string& carFile) {
        return everyCar_ || std::find(carFiles_.begin(), carFiles_.end(), carFile) != carFiles_.end();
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
        if (std::find(carFiles_.begin(), carFiles_.end(), record.carFile) == carFiles_.end()) return false;
        const auto start = starts_.find(record.carFile);
        if (start != starts_.end() && line < start->second) return false;
    }
    if (!isVoidable(record)) return true;
    const auto cancel = voids_.find({record.carFile, record.recorded, record.item});
    return cancel == voids_.end() || cancel->second < line;
}

void CountingRecords::visit(HostFiles& files, const HistoryVisit& visit, std::string_view event) const {
    if (!exists()) return;
    const std::string car = carText();
    const std::string wantedEvent = event.empty() ? "" : eventText(event);
    readNumberedHistory(
        files,
        [&](std::string_view line) {
            return (car.empty() || holds(line, car)) && (wantedEvent.empty() || holds(line, wantedEvent));
        },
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
