#include "files/history_file.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "errors/errors.hpp"
#include "files/disk_file.hpp"
#include "files/host_files.hpp"
#include "text/csv.hpp"

namespace kelvoran {

namespace {

constexpr std::size_t columnCount = 12;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// A text of code page 437 in UTF-8 and quoted: each character is at most
// three bytes (a quote doubled is two).
constexpr std::size_t longestField(std::size_t characters) { return 3 * characters + 2; }
// The longest line this program writes, so that its readers take every record
// it appends: make, model, year, part name, date and place at the data files'
// longest item; the car file's name (8.3); the moment as isoDateTime's buffer
// holds it; the event; the item; a 32-bit mileage; a cost of 64-bit units
// (-922337203685477.5808); the mark of a paid cost; the commas and the CR LF. Some 576 KiB: a longer
// line is no record of ours and is skipped without being held whole.
constexpr std::size_t longestLine = 6 * longestField(longestItemBytes) + longestField(12) + 31 +
                                    historyEvent::odometer.size() + 2 + 11 + 21 + paidCostMark.size() + columnCount + 2;

// Folds ASCII letters only; the bytes of other UTF-8 characters pass unchanged.
char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

[[noreturn]] void raiseHistoryError(const std::string& name, int errnoValue, FileAction action) {
    throw HistoryError(name, errorMessage(errorNumberForErrno(errnoValue, action)));
}

[[noreturn]] void raiseNotHistory(const std::string& name) {
    throw HistoryError(name, "damaged: its first line is not the header");
}

// Whether a file is a history, decided on its first line alone, for the
// readers and the appender alike: that line is the header, after a
// byte-order mark a spreadsheet may have put there, or the header cut short
// by a kill while the file was made (ended by the next append). An empty
// file is a history without records. Anything else is not, however long it
// runs: no more than the header's bytes are looked at.
class HistoryStart {
public:
    // Takes the first line's bytes from the block; once the line is known to
    // be the header, returns what follows it in the block.
    std::string_view feed(std::string_view block) {
        if (decided_) return block;
        const std::size_t end = block.find('\n');
        const std::string_view part = block.substr(0, end);
        if (line_.size() + part.size() > room) {
            decide(false);  // longer than any header
            return {};
        }
        line_.append(part);
        if (end == std::string_view::npos) return {};
        decide(isHeader(line_));
        return block.substr(end + 1);
    }
    // At the file's end.
    void finish() {
        if (!decided_) decide(line_.empty() || isHeader(line_));
    }
    bool decided() const { return decided_; }
    bool isHistory() const { return history_; }

private:
    // The header with its mark and its CR LF, and a CR left by a cut between them.
    static constexpr std::size_t room = byteOrderMark.size() + historyHeader.size() + 2;

    static bool isHeader(std::string_view line) {
        if (line.starts_with(byteOrderMark)) line.remove_prefix(byteOrderMark.size());
        while (line.ends_with('\r')) line.remove_suffix(1);
        return !line.empty() && historyHeader.starts_with(line);
    }
    void decide(bool history) {
        decided_ = true;
        history_ = history;
    }

    std::string line_;
    bool decided_ = false;
    bool history_ = false;
};

// Splits the blocks into lines, numbered from 2 (the first line is the
// header's); a last line without its LF is cut and dropped. Lines longer than
// any this program writes are counted but not given out.
class LineSplitter {
public:
    using Line = std::function<void(std::string_view line, std::uint64_t number)>;
    explicit LineSplitter(Line line) : line_(std::move(line)) {}
    void feed(std::string_view block) {
        // Whole lines within the block go out as they are, without a copy.
        while (pending_.empty() && !tooLong_) {
            const std::size_t end = block.find('\n');
            if (end == std::string_view::npos) break;
            std::string_view whole = block.substr(0, end);
            if (whole.ends_with('\r')) whole.remove_suffix(1);
            ++number_;
            if (whole.size() <= longestLine) line_(whole, number_);
            block.remove_prefix(end + 1);
        }
        while (!block.empty()) {
            const std::size_t end = block.find('\n');
            const std::string_view part = block.substr(0, end);
            if (!tooLong_ && pending_.size() + part.size() <= longestLine)
                pending_.append(part);
            else
                tooLong_ = true;
            if (end == std::string_view::npos) return;
            block.remove_prefix(end + 1);
            ++number_;
            if (!tooLong_) {
                std::string_view whole = pending_;
                if (whole.ends_with('\r')) whole.remove_suffix(1);
                line_(whole, number_);
            }
            pending_.clear();
            tooLong_ = false;
        }
    }
    // The number of the last whole line.
    std::uint64_t lastNumber() const { return number_; }

private:
    Line line_;
    std::string pending_;
    bool tooLong_ = false;
    std::uint64_t number_ = 1;
};

// Empty, or digits with four decimals. The cost ends the record: a line cut
// within it, and ended by the next append, shows itself by its decimals.
bool isCost(std::string_view cost) {
    if (cost.empty()) return true;
    if (cost.starts_with('-')) cost.remove_prefix(1);
    const std::size_t point = cost.find('.');
    // The point and four decimals make 5 characters: 12.5000 has size 7 and its point at 2, so 7 -
    // 2 = 5 passes, while 12.50 leaves 3 and fails. A point at 0 means no digit stands before it.
    if (point == 0 || point == std::string_view::npos || cost.size() - point != 5) return false;
    return std::all_of(cost.begin(), cost.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }) &&
           cost.find('.', point + 1) == std::string_view::npos;
}

// With its columns' fields read (and `paid` when its 13th field is the mark),
// whether the record is whole.
bool isWholeRecord(std::string_view event, std::string_view cost, bool paid) {
    if (!isCost(cost)) return false;
    // A service always has its cost: without one its line was cut after the last comma.
    if (cost.empty() && event == historyEvent::service) return false;
    // The mark is whole or the line was cut within it; a line cut just before
    // its comma reads as the service at its configured price, its cost whole.
    return !paid || (event == historyEvent::service && !cost.empty());
}

// Reads the records of many lines into one record, so that the storage of its
// texts is kept from line to line: a history reader parses every line it is
// given, and allocating each one's fields anew was most of its time.
class RecordReader {
public:
    // The line's record, as HistoryRecord::fromFields(csvFields(line)) makes
    // it; null when the line is no record.
    const HistoryRecord* read(std::string_view line) {
        std::string* const columns[columnCount] = {&record_.recorded, &record_.carFile, &record_.make,
                                                   &record_.model,    &record_.year,    &record_.event,
                                                   &record_.item,     &record_.partName, &record_.mileage,
                                                   &record_.date,     &record_.place,   &record_.cost};
        CsvLineReader fields(line);
        std::size_t count = 0;
        while (!fields.atEnd()) {
            if (count > columnCount) return nullptr;  // more fields than the mark's
            if (!fields.next(count < columnCount ? *columns[count] : mark_)) return nullptr;
            ++count;
        }
        record_.paid = count == columnCount + 1 && mark_ == paidCostMark;
        if (count != columnCount && !record_.paid) return nullptr;
        return isWholeRecord(record_.event, record_.cost, record_.paid) ? &record_ : nullptr;
    }

private:
    HistoryRecord record_;
    std::string mark_;  // a 13th field
};

}  // namespace

std::vector<std::string> HistoryRecord::fields() const {
    std::vector<std::string> all{recorded, carFile, make, model, year, event, item, partName, mileage, date, place, cost};
    if (paid) all.emplace_back(paidCostMark);
    return all;
}

std::optional<HistoryRecord> HistoryRecord::fromFields(std::vector<std::string>&& f) {
    const bool paid = f.size() == columnCount + 1 && f[columnCount] == paidCostMark;
    if ((f.size() != columnCount && !paid) || !isWholeRecord(f[5], f[11], paid)) return std::nullopt;
    HistoryRecord record{std::move(f[0]), std::move(f[1]), std::move(f[2]),  std::move(f[3]),
                         std::move(f[4]), std::move(f[5]), std::move(f[6]),  std::move(f[7]),
                         std::move(f[8]), std::move(f[9]), std::move(f[10]), std::move(f[11]), false};
    record.paid = paid;
    return record;
}

std::optional<std::int32_t> HistoryRecord::mileageValue() const {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(mileage.data(), mileage.data() + mileage.size(), value);
    // The digits must reach the end of the text: 12x stops early and gives none, and a number too
    // large for 32 bits comes back as an error.
    if (mileage.empty() || error != std::errc() || end != mileage.data() + mileage.size()) return std::nullopt;
    return value;
}

std::string isoDateTime(const Date& date, double secondsOfDay) {
    // Fractions are dropped, not rounded: 29703.9 becomes 29703, which gives 08:15:03.
    const int seconds = static_cast<int>(std::floor(secondsOfDay));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                  seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string historyFileIn(HostFiles& files) {
    std::vector<std::string> names;
    if (files.listDirectory(names) == 0) {
        // The exact spelling wins over one that differs in case, whatever order the directory
        // lists them in. A directory that cannot be listed gives the default name.
        for (const std::string& name : names)
            if (name == historyFileName) return name;
        for (const std::string& name : names)
            if (sameName(name, historyFileName)) return name;
    }
    return historyFileName;
}

std::string historyLine(const HistoryRecord& record) { return csvRecord(record.fields()); }

void appendHistory(HostFiles& files, const std::vector<HistoryRecord>& records) {
    std::string bytes;
    for (const HistoryRecord& record : records) bytes += historyLine(record);
    appendHistoryLines(files, bytes);
}

void appendHistoryLines(HostFiles& files, std::string_view bytes) {
    if (bytes.empty()) return;
    const std::string name = historyFileIn(files);
    // Only the first line is looked at: the cost of an append does not grow with the file.
    HistoryStart start;
    const int readError = files.readBlocks(name, [&](std::string_view block) {
        start.feed(block);
        return !start.decided();
    });
    if (readError != 0 && readError != ENOENT) raiseHistoryError(name, readError, FileAction::reading);
    start.finish();
    if (!start.isHistory()) raiseNotHistory(name);
    const std::string header = std::string(historyHeader) + "\r\n";
    if (const int error = files.appendRecords(name, header, bytes)) raiseHistoryError(name, error, FileAction::writing);
}

std::optional<std::uint64_t> readNumberedHistory(HostFiles& files, const LineTest& wanted, const NumberedVisit& visit) {
    const std::string name = historyFileIn(files);
    HistoryStart start;
    RecordReader reader;
    LineSplitter lines([&](std::string_view line, std::uint64_t number) {
        if (wanted && !wanted(line)) return;
        if (const HistoryRecord* record = reader.read(line)) visit(*record, line, number);
    });
    const int error = files.readBlocks(name, [&](std::string_view block) {
        block = start.feed(block);
        if (start.decided() && !start.isHistory()) return false;
        lines.feed(block);
        return true;
    });
    if (error == ENOENT) return std::nullopt;
    if (error != 0) raiseHistoryError(name, error, FileAction::reading);
    start.finish();
    if (!start.isHistory()) raiseNotHistory(name);
    return lines.lastNumber();
}

bool readHistory(HostFiles& files, const HistoryVisit& visit, std::vector<std::string> mustHold) {
    const auto holdsAll = [&](std::string_view line) {
        for (const std::string& text : mustHold)
            if (line.find(text) == std::string_view::npos) return false;
        return true;
    };
    return readNumberedHistory(files, holdsAll,
                               [&](const HistoryRecord& record, std::string_view line, std::uint64_t) { visit(record, line); })
        .has_value();
}

}  // namespace kelvoran
