/*
 * Sums a car's history into costs per year, month and item, and works out what is due ahead.
 * Records pass one at a time through add, which updates totals, groups and mileage range together;
 * the queries only read those sums, so they cover just the records added so far. The forecast
 * takes a separate path, from the schedule's items and, where needed, their due dates.
 */
#include "core/cost_summary.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/car_identity.hpp"
#include "files/car_readings.hpp"
#include "files/current_records.hpp"
#include "files/intervals_file.hpp"
#include "text/cost_text.hpp"

namespace kelvoran {

namespace {

void addTo(CostAmount& amount, Money cost, bool paid) { (paid ? amount.paid : amount.configured) += cost; }

// Year and month in one number, so that the map's key order is calendar order.
int monthKey(const Date& date) { return date.year * 100 + date.month; }

__extension__ typedef __int128 Wide;  // a product of money and miles never overflows

// After 202612 comes 202701, not 202613.
int nextMonth(int key) { return key % 100 == 12 ? (key / 100 + 1) * 100 + 1 : key + 1; }

}  // namespace

std::optional<Date> recordDay(const HistoryRecord& record) {
    if (const std::optional<Date> date = readDate(record.date)) return date;
    return readIsoDate(std::string_view(record.recorded).substr(0, 10));
}

void CarCosts::add(const HistoryRecord& record) {
    const bool service = record.event == historyEvent::service;
    if (!service && record.event != historyEvent::odometer) return;
    const std::optional<std::int32_t> mileage = record.mileageValue();
    // Taken before the `since` filter, so the latest known reading is kept even when it is older
    // than the period. A service's mileage is not a reading, though it can widen the span below.
    if (!service && mileage) lastReading_ = mileage;
    const std::optional<Date> day = recordDay(record);
    // With a start date, a record without a readable day is left out; without one its cost still
    // counts in the total and its item, but in no year or month.
    if (since_ && (!day || *day < *since_)) return;
    if (mileage) {
        lowest_ = std::min(lowest_.value_or(*mileage), *mileage);
        highest_ = std::max(highest_.value_or(*mileage), *mileage);
    }
    const std::optional<Money> cost = service ? readCost(record.cost) : std::nullopt;
    if (!cost) return;
    addTo(total_, *cost, record.paid);
    if (day) {
        addTo(years_[day->year], *cost, record.paid);
        addTo(months_[monthKey(*day)], *cost, record.paid);
    }
    // Text that is no number gives 0 and falls outside the range; its cost stays in the total, so
    // the items may add up to less.
    const int item = std::atoi(record.item.c_str());
    if (item >= 1 && item <= itemCount) addTo(items_[item], *cost, record.paid);
}

std::vector<CostGroup> CarCosts::groups(CostGrouping grouping) const {
    std::vector<CostGroup> lines;
    if (grouping == CostGrouping::item) {
        for (const auto& [item, amount] : items_) lines.push_back({item, amount});
        return lines;
    }
    const std::map<int, CostAmount>& sums = grouping == CostGrouping::year ? years_ : months_;
    if (sums.empty()) return lines;
    const int last = sums.rbegin()->first;
    // Walks the calendar rather than the map, so that gaps become zero lines: sums for 202611 and
    // 202702 alone give four lines.
    for (int key = sums.begin()->first; key <= last; key = grouping == CostGrouping::year ? key + 1 : nextMonth(key)) {
        const auto found = sums.find(key);
        lines.push_back({key, found == sums.end() ? CostAmount{} : found->second});
    }
    return lines;
}

std::vector<CostGroup> CarCosts::years(int first, int last) const {
    std::vector<CostGroup> lines;
    for (int year = first; year <= last; ++year) {
        const auto found = years_.find(year);
        lines.push_back({year, found == years_.end() ? CostAmount{} : found->second});
    }
    return lines;
}

CostAmount CarCosts::item(int number) const {
    const auto found = items_.find(number);
    return found == items_.end() ? CostAmount{} : found->second;
}

std::optional<std::int64_t> CarCosts::span() const {
    if (!lowest_ || *highest_ == *lowest_) return std::nullopt;
    return std::int64_t{*highest_} - *lowest_;
}

std::optional<Money> CarCosts::perThousand() const {
    const std::optional<std::int64_t> miles = span();
    if (!miles) return std::nullopt;
    return perThousandOf(total_.total(), *miles);
}

Money perThousandOf(Money amount, std::int64_t span) {
    // Units per 1,000 over the span, in cents: amount * 1000 / span / 100.
    constexpr std::int64_t unitsPerCent = Money::unitsPerWhole / 100;
    const Wide scaled = static_cast<Wide>(amount.units()) * 1000;
    const Wide divisor = static_cast<Wide>(span) * unitsPerCent;
    // Integer division cuts towards zero, so half the divisor is added on the amount's own side.
    // 250.00 over 12,000 miles: 2,500,000,000 / 1,200,000 gives 2083 cents, or 20.83. The span
    // must be above 0, as span() ensures for perThousand.
    const Wide half = divisor / 2;
    const Wide cents = (scaled < 0 ? scaled - half : scaled + half) / divisor;
    return Money::fromUnits(static_cast<std::int64_t>(cents * unitsPerCent));
}

namespace {

// The cells of an amount of the largest, to the nearest.
int cellsOf(Money amount, Money largest, int room) {
    if (amount <= Money() || largest <= Money()) return 0;
    // Both sides are doubled to add the half without a fraction: 30 of 80 in 20 cells is 7.5, and
    // (1200 + 80) / 160 gives 8.
    const Wide units = static_cast<Wide>(amount.units()) * room * 2 + largest.units();
    return static_cast<int>(units / (static_cast<Wide>(largest.units()) * 2));
}

}  // namespace

BarCells barOf(const CostAmount& amount, Money largest, int room) {
    const int cells = std::max(amount.total() > Money() ? 1 : 0, cellsOf(amount.total(), largest, room));
    int configured = cellsOf(amount.configured, largest, room);
    if (amount.configured > Money()) configured = std::max(configured, 1);
    // With 1 paid and 99 configured of 100 in 20 cells, the configured part rounds to 20 and is
    // held to 19, so that the paid part keeps a cell. In a bar of one cell the configured part
    // takes it.
    if (amount.paid > Money() && cells >= 2) configured = std::min(configured, cells - 1);
    configured = std::min(configured, cells);
    return {cells - configured, configured};
}

Ahead aheadOf(const ProgramState& state, const CarDueDates* dates, std::optional<std::int64_t> within,
              std::optional<long> lastDay) {
    Ahead ahead;
    for (int i = 1; i <= itemCount; ++i) {
        const MaintenanceItem& item = state.item(i);
        bool due = isOverdue(item) || (within && milesToGo(item, state.car.currentMileage) <= *within);
        if (dates != nullptr) {
            const ItemDueDates& when = dates->item(i);
            const auto soon = [&](const std::optional<Date>& date) { return date && lastDay && dayNumber(*date) <= *lastDay; };
            // The tests are joined into one flag, so an item due by both miles and date is added
            // once.
            due = due || (when.dueDate && when.overdueByDate) || soon(when.dueDate) || soon(when.estimated);
        }
        if (!due) continue;
        ahead.configured += item.cost;
        ++ahead.items;
    }
    return ahead;
}

Ahead loadAhead(ProgramContext& program, std::optional<std::int64_t> within, std::optional<int> days) {
    const ProgramState& state = program.state;
    const std::string carFile = historyCarFile(state.car);
    const std::optional<TimeIntervals> intervals = readIntervals(program.files);
    const std::vector<IntervalRow> rows = intervals ? intervals->rowsOf(carFile) : std::vector<IntervalRow>{};
    // Miles alone decide here, so the history is not read.
    if (rows.empty() && !days) return aheadOf(state, nullptr, within, std::nullopt);
    const Date today = program.console.today();
    const std::optional<long> lastDay = days ? std::optional<long>(dayNumber(today) + *days) : std::nullopt;
    const std::map<std::string, CarReadings> readings =
        readCarReadings(program.files, {carFile}, readingsWanted(state, &rows), today);
    const CarDueDates dates = carDueDates(state, rows, readings.at(carFile), today);
    return aheadOf(state, &dates, within, lastDay);
}

CarCosts loadCarCosts(ProgramContext& program, std::optional<Date> since) {
    CarCosts costs(since);
    readCurrentRecords(program.files, historyCarFile(program.state.car),
                       [&](const HistoryRecord& record, std::string_view) { costs.add(record); });
    return costs;
}

}  // namespace kelvoran
