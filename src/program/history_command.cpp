#include "program/history_command.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/history_recording.hpp"
#include "files/current_records.hpp"
#include "files/record_order.hpp"
#include "program/command_runner.hpp"
#include "program/unit_command.hpp"
#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// Holds a pointer to a record's field, so that one table of columns drives the headings, the
// widths and the rows alike.
struct Column {
    const char* heading;
    std::string HistoryRecord::*field;
    bool right;  // numbers stand right-aligned
};

const Column tableColumns[] = {
    {"Recorded", &HistoryRecord::recorded, false}, {"Car file", &HistoryRecord::carFile, false},
    {"Event", &HistoryRecord::event, false},       {"Item", &HistoryRecord::item, true},
    {"Part name", &HistoryRecord::partName, false}, {"Mileage", &HistoryRecord::mileage, true},
    {"Date", &HistoryRecord::date, false},         {"Place", &HistoryRecord::place, false},
    {"Cost", &HistoryRecord::cost, true},
};
constexpr std::size_t columnCount = std::size(tableColumns);

// A field as the terminal is to show it, as F2 shows it: a control character
// as its code page 437 glyph (NUL as a blank), DEL, a C1 control and a byte
// that is not UTF-8 as '?'. Nothing the terminal would take as a control is
// left; every other character stays as it is.
std::string shown(std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
    if (plain) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = decodeUtf8(text.substr(i));
        if (step.kind != Utf8Step::complete) {
            out += '?';
            ++i;
            continue;
        }
        const char32_t c = step.value;
        if (c < 0x20)
            appendUtf8(out, cp437Glyph(static_cast<std::uint8_t>(c)));
        else if (c == 0x7F || (c >= 0x80 && c < 0xA0))
            out += '?';
        else
            out.append(text.substr(i, step.length));
        i += step.length;
    }
    return out;
}

// Standard output through a buffer of a bounded size, so that what is held
// never grows with the history.
class StreamedOut {
public:
    explicit StreamedOut(CommandData& data) : data_(data) {}
    void add(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= chunk) flush();
    }
    void flush() {
        if (!buffer_.empty()) data_.writeOut(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t chunk = 64 * 1024;
    CommandData& data_;
    std::string buffer_;
};

// The table in two passes over the records: their widths, then their lines.
// The mileage of a car that counts kilometres says so.
class Table {
public:
    explicit Table(std::optional<CarUnits> units) : units_(std::move(units)) {
        for (const Column& column : tableColumns) widths_.push_back(displayWidth(column.heading));
    }
    void measure(const HistoryRecord& record) {
        for (std::size_t i = 0; i < columnCount; ++i)
            widths_[i] = std::max(widths_[i], displayWidth(cell(record, tableColumns[i])));
    }
    std::string headingLine() const {
        return line([](const Column& column) { return std::string(column.heading); });
    }
    std::string recordLine(const HistoryRecord& record) const {
        return line([&](const Column& column) { return cell(record, column); });
    }

private:
    template <typename TextOf>
    std::string line(const TextOf& textOf) const {
        std::string text;
        for (std::size_t i = 0; i < columnCount; ++i) {
            const std::string cell = textOf(tableColumns[i]);
            const std::string pad(widths_[i] - displayWidth(cell), ' ');
            text += (i == 0 ? "" : "  ") + (tableColumns[i].right ? pad + cell : cell + pad);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text + "\n";
    }

    std::string cell(const HistoryRecord& record, const Column& column) const {
        std::string text = shown(record.*column.field);
        if (column.field == &HistoryRecord::mileage && !text.empty() && units_ &&
            units_->of(record.carFile).unit == DistanceUnit::kilometres)
            text += " km";
        return text;
    }

    std::optional<CarUnits> units_;
    std::vector<std::size_t> widths_;
};

using RecordVisit = std::function<void(const HistoryRecord& record, std::string_view line)>;
using EachRecord = std::function<void(const RecordVisit& visit)>;

// The table's lines by day and mileage (see recordOrder) where the file holds
// the records in another order, without holding more than heldBytes of them:
// each pass over the history prints the lines of the next days and mileages
// that fit in it (those of one day and mileage in the file's order). One day
// and mileage whose lines do not fit alone takes a pass that prints them as
// they are read. So a history out of order takes one pass per heldBytes of
// its table, holding about that much of it at a time.
class OrderedTable {
public:
    OrderedTable(const EachRecord& each, const Table& table, StreamedOut& out) : each_(each), table_(table), out_(out) {}

    void print() {
        while (collect()) {
            if (streamed_) {
                each_([&](const HistoryRecord& record, std::string_view) {
                    if (recordOrder(record) == *streamed_) out_.add(table_.recordLine(record));
                });
                after_ = *streamed_;
            } else {
                for (const auto& [order, lines] : held_)
                    for (const std::string& line : lines) out_.add(line);
                after_ = held_.rbegin()->first;
            }
        }
    }

private:
    static constexpr std::size_t heldBytes = 1u << 20;
    static constexpr std::size_t keyBytes = 96;  // a map node and its vector, about

    // The smallest days and mileages after those printed that fit; false when
    // none is left.
    bool collect() {
        held_.clear();
        bytes_ = 0;
        streamed_.reset();
        below_.reset();
        each_([&](const HistoryRecord& record, std::string_view) { take(record); });
        return streamed_ || !held_.empty();
    }

    void take(const HistoryRecord& record) {
        const RecordOrder order = recordOrder(record);
        if ((after_ && order <= *after_) || (below_ && order >= *below_)) return;
        if (streamed_) {
            if (order >= *streamed_) return;
            below_ = *streamed_;  // a smaller one: the group is no longer that one alone
            streamed_.reset();
        }
        auto [place, fresh] = held_.try_emplace(order);
        std::string line = table_.recordLine(record);
        bytes_ += line.size() + sizeof(std::string) + (fresh ? keyBytes : 0);
        place->second.push_back(std::move(line));
        while (bytes_ > heldBytes && held_.size() > 1) drop(std::prev(held_.end()));
        if (bytes_ > heldBytes) {
            streamed_ = held_.begin()->first;
            drop(held_.begin());
        }
    }

    void drop(std::map<RecordOrder, std::vector<std::string>>::iterator place) {
        for (const std::string& line : place->second) bytes_ -= line.size() + sizeof(std::string);
        bytes_ -= keyBytes;
        below_ = place->first;
        held_.erase(place);
    }

    const EachRecord& each_;
    const Table& table_;
    StreamedOut& out_;
    std::optional<RecordOrder> after_;     // the last printed
    std::optional<RecordOrder> below_;     // this pass leaves it and those after it to a later one
    std::optional<RecordOrder> streamed_;  // too many lines to hold: printed by a pass of its own
    std::map<RecordOrder, std::vector<std::string>> held_;
    std::size_t bytes_ = 0;
};

void checkItem(const HistoryOptions& options) {
    if (options.item && (*options.item < 1 || *options.item > itemCount))
        throw ValueRefused{"there is no item " + std::to_string(*options.item) + " (items are 1 to 17)"};
}

// "item 6", or "the odometer reading" for a record of no item.
std::string whatIs(const HistoryRecord& record) {
    return record.item.empty() ? "the " + record.event + " reading" : "item " + record.item;
}

// The record of the car recorded then that a void is to cancel: one that
// counts now, a service (of the item, when one is given) or a reading.
HistoryRecord recordToVoid(CommandData& data, int car, const std::string& carFile, const std::string& recorded,
                           const std::string& item) {
    std::vector<HistoryRecord> named;
    readCurrentRecords(data.program().files, carFile, [&](const HistoryRecord& record, std::string_view) {
        if (record.recorded == recorded && isVoidable(record) && (item.empty() || record.item == item))
            named.push_back(record);
    });
    const std::string theCar = "car " + std::to_string(car) + " (" + carFile + ")";
    if (named.empty()) {
        throw CommandFailure{theCar + " has no " + (item.empty() ? "service or odometer reading" : "service of item " + item) +
                             " recorded at '" + recorded + "' that is not void (see kelvoran history --car " +
                             std::to_string(car) + ")"};
    }
    if (named.size() > 1) {
        std::string which;
        for (std::size_t i = 0; i < named.size(); ++i) which += (i == 0 ? "" : ", ") + whatIs(named[i]);
        throw CommandFailure{theCar + " has " + std::to_string(named.size()) + " records recorded at '" + recorded +
                             "' (" + which + "): choose one with --item K"};
    }
    return named.front();
}

}  // namespace

int writeHistory(CommandData& data, const HistoryOptions& options) {
    checkItem(options);
    HostFiles& files = data.program().files;
    const CountingRecords records = options.car
                                        ? CountingRecords::ofCars(files, {cp437ToUtf8(data.carFile(*options.car))})
                                        : CountingRecords::everyCar(files);
    const std::string item = options.item ? std::to_string(*options.item) : "";
    const EachRecord each = [&](const RecordVisit& use) {
        records.visit(files, [&](const HistoryRecord& record, std::string_view line) {
            if (item.empty() || record.item == item) use(record, line);
        });
    };
    Table table(options.csv ? std::nullopt : readCommandUnits(data));
    // The first pass of the table also finds whether the records are in order.
    bool inOrder = true;
    std::optional<RecordOrder> last;
    if (!options.csv) {
        each([&](const HistoryRecord& record, std::string_view) {
            table.measure(record);
            const RecordOrder order = recordOrder(record);
            if (last && order < *last) inOrder = false;
            last = order;
        });
    }
    StreamedOut out(data);
    if (options.csv) {
        out.add(std::string(historyHeader) + "\r\n");
        each([&](const HistoryRecord&, std::string_view line) {
            out.add(line);
            out.add("\r\n");
        });
    } else {
        out.add(table.headingLine());
        if (inOrder)
            each([&](const HistoryRecord& record, std::string_view) { out.add(table.recordLine(record)); });
        else
            OrderedTable(each, table, out).print();
    }
    out.flush();
    return 0;
}

int voidRecord(CommandData& data, const HistoryOptions& options, const std::string& recorded) {
    if (!options.car) throw UsageError{"'--void' needs '--car N', the car of the record"};
    if (options.csv) throw UsageError{"'--void' writes a record and shows none: it takes no '--csv'"};
    checkItem(options);
    data.claimForWriting();
    const std::string carFile = cp437ToUtf8(data.carFile(*options.car));
    const HistoryRecord record =
        recordToVoid(data, *options.car, carFile, recorded, options.item ? std::to_string(*options.item) : "");
    appendHistory(data.program().files, {voidRecordOf(record, recordedNow(data.program().console))});
    return 0;
}

const Command historyCommand{
    "history", "", 0,
    "the history, oldest first, as a table (UTF-8, LF)",
    {},
    {{"car", OptionValue::number, "N", "of entry N of the directory only (default: every car)"},
     {"item", OptionValue::number, "K", "of item K (1 to 17) only"},
     {"csv", OptionValue::none, nullptr, "as the lines of HISTORY.CSV, with its header"},
     {"void", OptionValue::text, "RECORDED", "void car N's record whose Recorded is RECORDED"}},
    [](CommandData& data, const CommandArguments& arguments) {
        const HistoryOptions options{arguments.number("car"), arguments.number("item"), arguments.flag("csv")};
        if (const std::optional<std::string> recorded = arguments.text("void")) return voidRecord(data, options, *recorded);
        return writeHistory(data, options);
    },
    "Exit status: 0 done; 1 a missing, damaged or unreadable data file, a car the\n"
    "directory does not list, standard output that cannot be written, and for a\n"
    "void no such record of the car that counts (or several, without --item) or\n"
    "the data directory in use by another kelvoran; 2 wrong arguments or a data\n"
    "directory that cannot be entered.\n"};

}  // namespace kelvoran
