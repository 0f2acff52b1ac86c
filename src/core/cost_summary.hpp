// What a car cost: the services that count for it now, summed per year,
// month and item, paid costs apart from configured prices, in the program's
// four-decimal money (never floating point); the odometer span the costs
// were spent over; and what is due ahead at the configured prices. For
// `kelvoran costs` and the costs screen (F6) alike.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/due_dates.hpp"
#include "core/program_context.hpp"
#include "core/program_state.hpp"
#include "files/history_file.hpp"
#include "text/date.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

struct CostAmount {
    Money paid;        // what the history says was paid
    Money configured;  // the item's configured price, recorded for want of a paid one
    Money total() const { return paid + configured; }
    bool operator==(const CostAmount&) const = default;
};

enum class CostGrouping { year, month, item };

// One line of a grouping: the year (2026), the month (202603) or the item (1 to 17).
struct CostGroup {
    int key = 0;
    CostAmount amount;
};

// The day a record counts on: its Date where it reads as one, else the day it
// was recorded.
std::optional<Date> recordDay(const HistoryRecord& record);

// A car's records summed as they are visited, those before `since` passed over.
class CarCosts {
public:
    explicit CarCosts(std::optional<Date> since = std::nullopt) : since_(since) {}
    // A record that counts for the car (see CountingRecords): its services'
    // costs and the mileages of its services and readings; others are passed over.
    void add(const HistoryRecord& record);

    const CostAmount& total() const { return total_; }
    // The lines of a grouping: each year or month from the first with a
    // service to the last, those without one at 0; the items with a service.
    std::vector<CostGroup> groups(CostGrouping grouping) const;
    // The sums of the years `first` to `last`, each one, 0 where none.
    std::vector<CostGroup> years(int first, int last) const;
    // The sum of item number (1 to 17).
    CostAmount item(int number) const;
    // The miles (or km) between the lowest and the highest mileage of the
    // services and readings counted; none without two different mileages.
    std::optional<std::int64_t> span() const;
    // The total per 1,000 of the span, to the cent; none without a span.
    std::optional<Money> perThousand() const;
    // The last reading that counted, in file order (the latest known).
    std::optional<std::int32_t> lastReading() const { return lastReading_; }

private:
    std::optional<Date> since_;
    CostAmount total_;
    std::map<int, CostAmount> years_, months_, items_;
    std::optional<std::int32_t> lowest_, highest_, lastReading_;
};

// What is due at the configured prices: every item overdue now by miles or
// date, or due within `within` miles, or by a date (or estimated) on or before
// lastDay (a dayNumber). The car's schedule at its current mileage.
struct Ahead {
    Money configured;
    int items = 0;
};
Ahead aheadOf(const ProgramState& state, const CarDueDates* dates, std::optional<std::int64_t> within,
              std::optional<long> lastDay);

// What is due ahead for the current car at its current mileage (see aheadOf),
// its dates from INTERVALS.CSV and the history read where it has time
// intervals or days are asked. IntervalsError or HistoryError for a file that
// cannot be read or is damaged.
Ahead loadAhead(ProgramContext& program, std::optional<std::int64_t> within, std::optional<int> days);

// The current car's costs: the records that count for it now. HistoryError
// for a history that cannot be read.
CarCosts loadCarCosts(ProgramContext& program, std::optional<Date> since = std::nullopt);

// A bar of room cells for the largest amount: the cells of its paid part,
// then of its configured part. Any amount at all shows, and so does each part
// where there are two cells for them.
struct BarCells {
    int paid = 0;
    int configured = 0;
};
BarCells barOf(const CostAmount& amount, Money largest, int room);

// The amount per 1,000 of a span, rounded to the cent (halves away from zero).
Money perThousandOf(Money amount, std::int64_t span);

}  // namespace kelvoran
