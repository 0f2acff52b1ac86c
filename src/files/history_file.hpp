// HISTORY.CSV: the services, odometer readings and cars added and deleted,
// one record per line, appended and never rewritten. CSV with a header row
// and CR LF line ends, texts in UTF-8, so that a spreadsheet opens it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/date.hpp"

namespace kelvoran {

class HostFiles;

inline constexpr const char* historyFileName = "HISTORY.CSV";
inline constexpr std::string_view historyHeader =
    "Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost";

namespace historyEvent {
inline constexpr std::string_view service = "service";
inline constexpr std::string_view odometer = "odometer";
inline constexpr std::string_view added = "added";
inline constexpr std::string_view deleted = "deleted";
// Cancels an earlier record of its car: its Date holds that record's
// Recorded, its item and mileage are that record's.
inline constexpr std::string_view voiding = "void";
}  // namespace historyEvent

// The last field of a service whose cost was paid.
inline constexpr std::string_view paidCostMark = "paid";

// One record as the file holds it: texts in UTF-8, numbers as digits, empty
// where the event has no such field.
struct HistoryRecord {
    std::string recorded;  // local time, 2026-12-25T08:15:03
    std::string carFile, make, model, year;
    std::string event;
    std::string item;  // 1 to 17
    std::string partName;
    std::string mileage;
    std::string date;  // as stored: mm-dd-yyyy or what was typed
    std::string place;
    std::string cost;  // 12.5000
    // The cost of a service is what was paid (`kelvoran service --cost`), not
    // the item's configured price: the record then has a 13th field, `paid`,
    // after the header's 12 columns. Every other record has the 12 fields it
    // always had, so that the records written before are all configured ones.
    bool paid = false;

    std::vector<std::string> fields() const;
    // None unless there are exactly as many fields as columns and the cost
    // that ends the record is whole (with its four decimals, or empty for
    // an event other than a service); or, for a service with its cost, one
    // more field that is `paid`.
    static std::optional<HistoryRecord> fromFields(std::vector<std::string>&& fields);
    // The mileage as a number; none when it is empty or not a 32-bit one.
    std::optional<std::int32_t> mileageValue() const;
    bool operator==(const HistoryRecord&) const = default;
};

// The history cannot be read or written; what() names the file and why.
class HistoryError : public std::runtime_error {
public:
    HistoryError(const std::string& file, const std::string& reason)
        : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, reason_;
};

// The local moment in ISO 8601, to the second.
std::string isoDateTime(const Date& date, double secondsOfDay);

// The history's name in the current directory, spelled as the directory
// spells it (HISTORY.CSV when there is none yet).
std::string historyFileIn(HostFiles& files);

// The records in one write, then a sync; the file is created with its header.
// A write or sync that fails leaves the file as it was, so that the records
// can be sent again whole: HistoryError. A file that is not a history (as
// readHistory decides) is left as it is: HistoryError, as for a failed write.
void appendHistory(HostFiles& files, const std::vector<HistoryRecord>& records);
// The same for records already made lines (historyLine's, one after another):
// a great many of them without a record each held in memory.
void appendHistoryLines(HostFiles& files, std::string_view lines);

// Each record of the history in file order, with its line (without the line
// end). Lines with the wrong number of fields, or cut short (a quote left
// open, a cost without its decimals, no line end), or longer than any line
// this program writes, are no records and are skipped. False when there is
// no history; HistoryError when it cannot be read or is not a history: its
// first line is neither the header nor the header cut short (an empty file
// is a history without records).
// Lines that do not hold every text of mustHold are passed over unparsed: a
// shortcut for a reader that wants only some records, which the visit must
// still check (a text the file holds quoted can differ from its raw line).
using HistoryVisit = std::function<void(const HistoryRecord& record, std::string_view line)>;
bool readHistory(HostFiles& files, const HistoryVisit& visit, std::vector<std::string> mustHold = {});

// As readHistory, with the number of each record's line in the file (the
// header is line 1), and `wanted` deciding which raw lines are parsed. The
// number of the file's last whole line; none when there is no history.
using LineTest = std::function<bool(std::string_view line)>;
using NumberedVisit = std::function<void(const HistoryRecord& record, std::string_view line, std::uint64_t number)>;
std::optional<std::uint64_t> readNumberedHistory(HostFiles& files, const LineTest& wanted, const NumberedVisit& visit);

// The line of a record as the file holds it, with its CR LF.
std::string historyLine(const HistoryRecord& record);

}  // namespace kelvoran
