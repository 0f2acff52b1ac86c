/*
 * Recognises an export by its first line and turns its records into ExportRow values for a
 * callback. header() picks the separator and settles the format, on which row() depends for its
 * column positions and date order. record() takes the first record as the header, skips blank ones
 * and passes the rest through row(). A problem in one record yields a row marked unreadable,
 * whereas an unsuitable header, an empty file or an ambiguous date throws ExportTrouble and ends
 * the reading.
 */
#include "files/export_reader.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "files/history_file.hpp"

namespace kelvoran {

namespace {

struct FormatName {
    ExportFormat format;
    const char* name;
    const char* title;
    const char* header;  // for the message when --from names it and the file is another
};

// The first three headers are also what header() compares a file with, so changing one changes
// what is recognised; the last two serve only as wording for the message.
constexpr std::array<FormatName, 5> formats = {{
    {ExportFormat::lubelogger, "lubelogger", "LubeLogger service, repair or upgrade records",
     "Date,Description,Cost,Notes,Odometer,Tags"},
    {ExportFormat::lubeloggerOdometer, "lubelogger-odometer", "LubeLogger odometer records",
     "Date,InitialOdometer,Odometer,Notes,Tags"},
    {ExportFormat::fuelly, "fuelly", "Fuelly fuel-ups",
     "car_name,model,mpg,odometer,miles,gallons,price,city_percentage,fuelup_date,date_added,tags,notes,"
     "missed_fuelup,partial_fuelup,latitude,longitude,brand"},
    {ExportFormat::spritmonitor, "spritmonitor", "Spritmonitor fuelings", "Date;Odometer;Trip;Quantity;Total price;Currency;Type;..."},
    {ExportFormat::kelvoran, "kelvoran", "kelvoran history", "the header of HISTORY.CSV or of kelvoran export"},
}};

// The result of the search is dereferenced unchecked, so a format added to the enum needs its
// entry in the table.
const FormatName& named(ExportFormat format) {
    return *std::find_if(formats.begin(), formats.end(), [&](const FormatName& each) { return each.format == format; });
}

// The schedule export's header (kelvoran export), without its line end.
constexpr std::string_view scheduleHeader =
    "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost";

using Names = std::vector<std::string>;

// A header's names: each without blanks or quotes around it; the empty ones
// that end it dropped.
Names headerNames(std::string_view line, char separator) {
    Names names;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        std::string_view name = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // One pair of quotes is taken off after the outer blanks; blanks inside the quotes remain
        // part of the name.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        names.emplace_back(name);
        // The last name has no separator after it. An empty line therefore gives one empty name,
        // which the loop below drops.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

// The known headers go through the same splitting as the file's line, so that both sides of a
// comparison are normalised alike.
Names split(std::string_view header, char separator) { return headerNames(header, separator); }

bool startsWith(const Names& names, const Names& first) {
    // The size is compared first, since std::equal would otherwise read past the end of a shorter
    // list.
    return names.size() >= first.size() && std::equal(first.begin(), first.end(), names.begin());
}

// LubeLogger's extra fields follow its own columns.
bool lubeLoggerHeader(const Names& names, const Names& own) {
    // With no names beyond its own the check holds as well, so extra fields are optional, but one
    // extra column of another name rejects the header.
    return startsWith(names, own) && std::all_of(names.begin() + static_cast<std::ptrdiff_t>(own.size()), names.end(),
                                                 [](const std::string& name) { return name.starts_with("extrafield_"); });
}

// Fuelly's header, in miles and gallons or in kilometres and litres; none for another.
std::optional<bool> fuellyKilometres(const Names& names) {
    const Names imperial = split(named(ExportFormat::fuelly).header, ',');
    if (names.size() != imperial.size()) return std::nullopt;
    // Three answers: none for a header that is not Fuelly's, false for miles, true for kilometres.
    std::optional<bool> kilometres = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == imperial[i]) continue;
        const bool metric = (i == 2 && names[i] == "l/100km") || (i == 4 && names[i] == "km") || (i == 5 && names[i] == "litres");
        if (!metric) return std::nullopt;
        // The distance column alone decides: a header with "miles" and "litres" is accepted and
        // counts as miles.
        if (i == 4) kilometres = true;
    }
    return kilometres;
}

// A column the row leaves off reads as empty, so that short rows meet the same checks as rows with
// empty fields.
std::string field(const ExportRecords::Record& record, std::size_t index) {
    return index < record.fields.size() ? record.fields[index] : std::string();
}

// Keeps what the row already holds, its line number above all, and puts the reason in its text.
ExportRow unreadable(ExportRow row, std::string why) {
    row.kind = ExportRow::Kind::unreadable;
    row.text = std::move(why);
    return row;
}

}  // namespace

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    for (const FormatName& each : formats)
        if (name == each.name) return each.format;
    return std::nullopt;
}

const char* exportFormatName(ExportFormat format) { return named(format).name; }

std::string exportFormatNames() {
    std::string names;
    for (const FormatName& each : formats) names += (names.empty() ? "" : ", ") + std::string(each.name);
    return names;
}

// Both callbacks capture this, so the reader must stay at its address for as long as records_ may
// call them.
ExportReader::ExportReader(std::optional<ExportFormat> format, DateOrder order, std::function<void(ExportRow&)> row)
    : wanted_(format),
      order_(order),
      row_(std::move(row)),
      records_([this](std::string_view line) { return header(line); },
               [this](ExportRecords::Record& record) { this->record(record); }) {}

void ExportReader::finish() {
    records_.finish();
    // Tested after records_.finish(), so that a header handed over only at that point still
    // counts.
    if (!headerRead_) throw ExportTrouble{"is empty: no header of an export"};
}

std::string ExportReader::title() const {
    if (format_ == ExportFormat::kelvoran) return scheduleExport_ ? "kelvoran export (schedule)" : "kelvoran history";
    return std::string(named(format_).title) + (kilometres_ ? " (km)" : "");
}

// The comma forms are tried first; a semicolon line matches none of them and reaches the last
// test. That one compares only the leading seven names, so further columns are allowed, while the
// program's own two headers must match whole.
char ExportReader::header(std::string_view line) {
    const Names commas = headerNames(line, ',');
    std::optional<ExportFormat> found;
    char separator = ',';
    if (lubeLoggerHeader(commas, split(named(ExportFormat::lubelogger).header, ','))) {
        found = ExportFormat::lubelogger;
    } else if (lubeLoggerHeader(commas, split(named(ExportFormat::lubeloggerOdometer).header, ','))) {
        found = ExportFormat::lubeloggerOdometer;
    } else if (const std::optional<bool> kilometres = fuellyKilometres(commas)) {
        found = ExportFormat::fuelly;
        kilometres_ = *kilometres;
    } else if (commas == split(historyHeader, ',') || commas == split(scheduleHeader, ',')) {
        found = ExportFormat::kelvoran;
        scheduleExport_ = commas == split(scheduleHeader, ',');
    } else if (startsWith(headerNames(line, ';'), {"Date", "Odometer", "Trip", "Quantity", "Total price", "Currency", "Type"})) {
        found = ExportFormat::spritmonitor;
        separator = ';';
    }
    // An unrecognised file also lands here when a format was asked for, as an empty found differs
    // from it; the message then shows the header expected. Without a wish, the next check reports
    // it.
    if (wanted_ && found != wanted_) {
        throw ExportTrouble{std::string("its first line is not the header of a ") + named(*wanted_).name +
                            " export (" + named(*wanted_).header + ")"};
    }
    if (!found) {
        throw ExportTrouble{"its first line is the header of no export known here (" + exportFormatNames() +
                            "); with --from FORMAT, name the one it is"};
    }
    format_ = *found;
    return separator;
}

void ExportReader::record(ExportRecords::Record& record) {
    if (!headerRead_) {
        headerRead_ = true;
        // Counts the raw fields, empty ones at the end included, unlike headerNames; row()
        // measures the later records against it.
        columns_ = record.fields.size();
        return;
    }
    // Blank lines and rows of bare separators are dropped without reaching the callback.
    if (std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); })) return;
    ExportRow read = row(record);
    row_(read);
}

// The checks run from the record's shape to its event, date, odometer and cost, and the first that
// fails gives the reason. With 6 header columns, a row of 8 fields passes if the last two are
// empty.
ExportRow ExportReader::row(ExportRecords::Record& record) {
    ExportRow row;
    row.line = record.line;
    if (record.misplacedQuote) return unreadable(std::move(row), "text follows a closing quote");
    // Empty columns may end a row, and a spreadsheet may leave off the empty ones.
    for (std::size_t i = columns_; i < record.fields.size(); ++i)
        if (!record.fields[i].empty())
            return unreadable(std::move(row), std::to_string(record.fields.size()) + " fields where the header has " +
                                                  std::to_string(columns_));

    struct Columns {
        std::size_t date, odometer;
    };
    // Positions count from 0 in the format's header: LubeLogger's Date is 0 and its Odometer 4,
    // Fuelly's fuelup_date 8 and its odometer 3, the schedule's Last date 8 and Last mileage 6.
    Columns at{0, 0};
    DateOrder order = order_;
    switch (format_) {
        case ExportFormat::lubelogger: at = {0, 4}; break;
        case ExportFormat::lubeloggerOdometer: at = {0, 2}; break;
        case ExportFormat::fuelly: at = {8, 3}; break;
        // The day comes first here whatever order the caller gave.
        case ExportFormat::spritmonitor: at = {0, 1}; order = DateOrder::dmy; break;
        case ExportFormat::kelvoran:
            at = scheduleExport_ ? Columns{8, 6} : Columns{9, 8};
            order = DateOrder::mdy;  // the program's own form
            break;
    }

    if (format_ == ExportFormat::kelvoran) {
        // The program's own lines have every field: fewer is a line cut short.
        if (record.fields.size() < columns_)
            return unreadable(std::move(row), std::to_string(record.fields.size()) + " fields where the header has " +
                                                  std::to_string(columns_) + " (a record cut short)");
        // The schedule has no event column; its rows are taken as services.
        const std::string event = scheduleExport_ ? std::string("service") : field(record, 5);
        if (event != historyEvent::service && event != historyEvent::odometer) {
            row.kind = ExportRow::Kind::other;
            row.text = event == historyEvent::added || event == historyEvent::deleted ? "a car added or deleted"
                                                                                        : "an event of another kind";
            return row;
        }
        // Has to come before the date check below, which would report such a row as unreadable for
        // want of a date.
        if (scheduleExport_ && field(record, 8).empty()) {
            row.kind = ExportRow::Kind::other;
            row.text = "an item never serviced";
            return row;
        }
        row.car = scheduleExport_ ? field(record, 0) + " " + field(record, 1) + " " + field(record, 2) : field(record, 1);
        if (event == historyEvent::service) {
            const std::string item = field(record, scheduleExport_ ? 3 : 6);
            // At most two digits reach stoi, so it cannot throw: "07" gives 7, while "", "x" and
            // "123" give 0 and fail the range check, as "18" does.
            const bool plain = !item.empty() && item.size() <= 2 && item.find_first_not_of("0123456789") == std::string::npos;
            row.item = plain ? std::stoi(item) : 0;
            if (row.item < 1 || row.item > 17) return unreadable(std::move(row), "the item '" + item + "' is not 1 to 17");
            row.place = field(record, scheduleExport_ ? 9 : 10);
        }
        row.kind = event == historyEvent::service ? ExportRow::Kind::service : ExportRow::Kind::reading;
    } else if (format_ == ExportFormat::lubelogger) {
        row.kind = ExportRow::Kind::service;
        // The notes stand in for a missing description.
        row.text = field(record, 1).empty() ? field(record, 3) : field(record, 1);
    } else {
        row.kind = ExportRow::Kind::reading;
    }

    const std::string dateText = field(record, at.date);
    if (dateText.empty()) return unreadable(std::move(row), "no date");
    const DateReading date = readExportDate(dateText, order);
    // Earlier rows have already gone to the callback by the time this throws, so the caller has to
    // discard them for the message to hold true.
    if (std::holds_alternative<AmbiguousDate>(date)) {
        throw ExportTrouble{"line " + std::to_string(row.line) + ": the date '" + dateText +
                            "' reads as month-day and as day-month, and nothing is taken: give --date-order mdy or dmy"};
    }
    if (const std::string* why = std::get_if<std::string>(&date)) return unreadable(std::move(row), *why);
    row.date = std::get<ExportDate>(date);

    const std::string odometer = field(record, at.odometer);
    if (odometer.empty()) return unreadable(std::move(row), "no odometer");
    const std::variant<Units, std::string> distance = readDistance(odometer);
    if (const std::string* why = std::get_if<std::string>(&distance)) return unreadable(std::move(row), "the odometer " + *why);
    row.distance = std::get<Units>(distance);

    // Only LubeLogger's records and the program's own services have their cost read; a reading
    // keeps none, even where its export has a price column.
    const std::optional<std::size_t> costAt = format_ == ExportFormat::lubelogger ? std::optional<std::size_t>(2)
                                              : format_ == ExportFormat::kelvoran && row.kind == ExportRow::Kind::service
                                                  ? std::optional<std::size_t>(scheduleExport_ ? 10 : 11)
                                                  : std::nullopt;
    if (costAt) {
        const auto cost = readCost(field(record, *costAt));
        if (const std::string* why = std::get_if<std::string>(&cost)) return unreadable(std::move(row), "the cost " + *why);
        // A cost that was read without error may still hold no amount, which the inner optional
        // carries into the row.
        row.cost = std::get<std::optional<Money>>(cost);
    }
    return row;
}

}  // namespace kelvoran
