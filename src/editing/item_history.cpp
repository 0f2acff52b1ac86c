#include "editing/item_history.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"
#include "files/current_records.hpp"
#include "files/history_file.hpp"
#include "files/record_order.hpp"
#include "files/units_file.hpp"
#include "text/cp437.hpp"
#include "text/numbers.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

constexpr int firstRow = 6, rowsShown = 17;  // the rows of the status screen's table
constexpr int bandFirst = 12, bandLast = 72;
// The cells must not overlap: date 12 to 23, mileage 24 to 32, since 33 to 41, place 43 to 64,
// cost 65 to 72, which is bandLast.
constexpr int dateColumn = 12, dateRoom = 12;
constexpr int mileageColumn = 24, sinceColumn = 33, numberRoom = 9;
constexpr int placeColumn = 43, placeRoom = 22;
constexpr int costColumn = 65, costRoom = 8;

// One row of the screen, in code page 437.
struct Service {
    std::string date;
    std::optional<std::int32_t> mileage;
    std::optional<std::int64_t> since;  // none for the first service of the history
    std::string place;
    std::string cost;
};

bool isServiceOf(const HistoryRecord& record, const std::string& item, std::string_view carFile) {
    return record.event == historyEvent::service && record.item == item && record.carFile == carFile;
}

// The item's services in the history that count for the car now, in file
// order. Only the item's are kept: the cost grows with the file only in the
// reading.
std::vector<HistoryRecord> servicesInFile(HostFiles& files, const std::string& item, std::string_view carFile) {
    std::vector<HistoryRecord> services;
    readCurrentRecords(files, carFile, [&](const HistoryRecord& record, std::string_view) {
        if (isServiceOf(record, item, carFile)) services.push_back(record);
    }, historyEvent::service);
    return services;
}

std::vector<HistoryRecord> servicesAmong(const std::vector<HistoryRecord>& records, const std::string& item,
                                         std::string_view carFile) {
    std::vector<HistoryRecord> services;
    std::copy_if(records.begin(), records.end(), std::back_inserter(services),
                 [&](const HistoryRecord& record) { return isServiceOf(record, item, carFile); });
    return services;
}

// How many of the waiting services, from the first, the file already ends
// with: an append reported failed (its sync, say) may have written them all
// the same. Those stored since were never appended.
std::size_t landedIn(const std::vector<HistoryRecord>& inFile, const std::vector<HistoryRecord>& waiting) {
    for (std::size_t count = std::min(inFile.size(), waiting.size()); count > 0; --count)
        if (std::equal(inFile.end() - static_cast<std::ptrdiff_t>(count), inFile.end(), waiting.begin())) return count;
    return 0;
}

// The services by their day, then mileage: an import appends old ones after
// newer ones. Those of one day and mileage keep the file's order.
void inServiceOrder(std::vector<HistoryRecord>& services) {
    std::stable_sort(services.begin(), services.end(), [](const HistoryRecord& a, const HistoryRecord& b) {
        return recordOrder(a) < recordOrder(b);
    });
}

// The item's services, oldest first: the file's by their day and mileage,
// then those of this run that it does not hold yet, in the order they will
// reach it.
struct ItemServices {
    std::vector<HistoryRecord> records;
    std::optional<std::string> trouble;  // the file could not be read: only this run's are known
};

ItemServices itemServices(ProgramContext& program, int number, std::string_view carFile) {
    const std::string item = std::to_string(number);
    const PendingHistory& pending = program.state.history;
    std::vector<HistoryRecord> waiting = servicesAmong(pending.waiting(), item, carFile);
    ItemServices services;
    try {
        services.records = servicesInFile(program.files, item, carFile);
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(landedIn(services.records, waiting)));
        inServiceOrder(services.records);
    } catch (const HistoryError& error) {
        services.trouble = error.what();
    }
    const std::vector<HistoryRecord> unsaved = servicesAmong(pending.unsavedServices(), item, carFile);
    services.records.insert(services.records.end(), waiting.begin(), waiting.end());
    services.records.insert(services.records.end(), unsaved.begin(), unsaved.end());
    return services;
}

// The rows, newest first, each with the miles since the item's service before it.
std::vector<Service> rowsOf(const std::vector<HistoryRecord>& records) {
    std::vector<Service> services;
    std::optional<std::int32_t> before;
    for (const HistoryRecord& record : records) {
        Service service{utf8ToCp437(record.date), record.mileageValue(), std::nullopt, utf8ToCp437(record.place), ""};
        if (service.mileage && before) service.since = std::int64_t{*service.mileage} - *before;
        if (service.mileage) before = service.mileage;
        if (!record.cost.empty()) service.cost = numericPicture("$$###.##", toMoney(readNumber(record.cost)));
        services.push_back(std::move(service));
    }
    std::reverse(services.begin(), services.end());
    return services;
}

// Two bands, as the status screen's. The numbers stand one column left of
// their headings, as there. A car that counts kilometres has them since.
void drawHeadings(Screen& screen, DistanceUnit unit) {
    const std::string since(distanceHeading(unit));
    const Heading upper[] = {{12, "Service"}, {25, "Service"}, {35, since.c_str()}, {43, "Place"}, {69, "Cost"}};
    static constexpr Heading lower[] = {{12, "Date"}, {25, "Mileage"}, {35, "Since"}, {43, ""}, {69, ""}};
    drawHeadingBands(screen, bandFirst, bandLast, upper, lower);
}

// An absent value gives nine blanks, which keeps it distinct from a real 0.
std::string number(std::optional<std::int64_t> value) {
    return value ? fittedTo(numericPicture("#######", *value), numberRoom) : blanks(numberRoom);
}

// Row 23 tells why the older services are missing where the history could not
// be read; else, with more than a screen of them, which are shown.
void drawRows(Screen& screen, const std::vector<Service>& services, std::size_t top, const std::string& missing) {
    useColours(screen, colours::page);
    for (int r = 0; r < rowsShown; ++r) {
        const int row = firstRow + r;
        writeCell(screen, row, 1, blanks(Screen::columns), Screen::columns);
        const std::size_t index = top + static_cast<std::size_t>(r);
        if (index >= services.size()) continue;
        const Service& service = services[index];
        writeCell(screen, row, dateColumn, service.date, dateRoom);
        writeCell(screen, row, mileageColumn, number(service.mileage), numberRoom);
        writeCell(screen, row, sinceColumn, number(service.since), numberRoom);
        writeCell(screen, row, placeColumn, service.place, placeRoom);
        writeCell(screen, row, costColumn, service.cost, costRoom);
    }
    writeCell(screen, 23, 1, blanks(Screen::columns), Screen::columns);
    if (!missing.empty()) {
        writeCentred(screen, 23, cutTo(missing, Screen::columns));
    } else if (services.size() > rowsShown) {
        const std::size_t last = std::min(services.size(), top + rowsShown);
        writeCentred(screen, 23,
                     "Services " + std::to_string(top + 1) + " to " + std::to_string(last) + " of " +
                         std::to_string(services.size()));
    }
}

// 79 characters from column 1, as the selection's key line.
void drawHistoryKeys(Screen& screen) {
    const std::string line = blanks(9) + character(24) + "=Up  " + character(25) +
                             "=Down  {PGUP}/{PGDN}=Page  {ESC}/{ENTER}=Back";
    drawKeyLine(screen, 24, 1, fittedTo(line, Screen::columns - 1));
    useColours(screen, colours::page);
}

// The first row shown after the key, kept within the list.
std::size_t scrolled(std::size_t top, std::size_t count, int scanCode) {
    // The test keeps the unsigned subtraction from wrapping on a short list. With 40 services
    // lastTop is 23, so Page Down from 10 stops at 23 and not 27.
    const std::size_t lastTop = count > rowsShown ? count - rowsShown : 0;
    if (scanCode == scan::down) return std::min(top + 1, lastTop);
    if (scanCode == scan::up) return top == 0 ? 0 : top - 1;
    if (scanCode == scan::pageDown) return std::min(top + rowsShown, lastTop);
    if (scanCode == scan::pageUp) return top < rowsShown ? 0 : top - rowsShown;
    if (scanCode == scan::home) return 0;
    if (scanCode == scan::end) return lastTop;
    return top;
}

}  // namespace

void showItemHistory(ProgramContext& program, int number, std::string_view carFile) {
    Screen& screen = program.screen;
    const CurrentCar& car = program.state.car;
    useColours(screen, colours::page);
    screen.clearWindow();
    writeCentred(screen, 1, "Service History");
    writeCentred(screen, 2, cutTo("Car: " + car.make + ", " + car.model + ", " + car.year, Screen::columns));
    writeCentred(screen, 3, cutTo("Item " + std::to_string(number) + ": " + trimRight(program.state.item(number).partName),
                                  Screen::columns));
    drawHeadings(screen, shownUnit(program.files, carFile));
    drawHistoryKeys(screen);
    const ItemServices found = itemServices(program, number, carFile);
    const std::vector<Service> services = rowsOf(found.records);
    const std::optional<std::string>& trouble = found.trouble;
    if (trouble && services.empty()) {
        writeCentred(screen, 12, cutTo(*trouble, Screen::columns));
        writeCentred(screen, 13, "The history cannot be shown; it is left as it is.");
    } else if (services.empty()) {
        writeCentred(screen, 12, "No service of this item is in the history.");
    }
    std::size_t top = 0;
    const std::string missing = trouble ? "Older services not shown: " + *trouble : "";
    if (!services.empty()) drawRows(screen, services, top, missing);
    for (;;) {
        const std::string key = program.console.waitKey();
        if (key == keys::escape || key == keys::enter) return;
        if (!keys::isExtended(key)) continue;
        const std::size_t next = scrolled(top, services.size(), keys::scanCodeOf(key));
        if (next == top) continue;
        top = next;
        drawRows(screen, services, top, missing);
    }
}

}  // namespace kelvoran
