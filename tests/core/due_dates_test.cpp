// Months beside miles: the last service date and where it came from, the due
// date and the day it is overdue from, the driving rate and the estimated dates.
#include "core/due_dates.hpp"

#include <gtest/gtest.h>

namespace kelvoran {
namespace {

long day(int year, int month, int dayOfMonth) { return dayNumber({year, month, dayOfMonth}); }

TEST(DrivingRate, NeedsTwoReadingsFourteenDaysApartWithinAYear) {
    const Date today{2026, 12, 31};
    const struct {
        std::vector<Reading> readings;
        bool known;
        std::string basis;
    } cases[] = {
        {{}, false, "not enough readings"},
        {{{day(2026, 12, 1), 1000}}, false, "not enough readings"},
        {{{day(2026, 12, 1), 1000}, {day(2026, 12, 14), 1100}}, false, "not enough readings"},  // 13 days
        {{{day(2026, 12, 1), 1000}, {day(2026, 12, 15), 1140}}, true, "from 2 readings over 14 days"},
        // A year back is outside, and so is a reading dated after today.
        {{{day(2025, 12, 31), 500}, {day(2026, 12, 20), 1000}, {day(2027, 1, 5), 2000}}, false, "not enough readings"},
        {{{day(2026, 1, 1), 500}, {day(2026, 12, 20), 1000}}, true, "from 2 readings over 353 days"},
    };
    for (const auto& c : cases) {
        const DrivingRate rate = drivingRate(c.readings, today);
        EXPECT_EQ(rate.known, c.known) << c.basis;
        EXPECT_EQ(rate.basis(), c.basis);
    }
}

TEST(DrivingRate, EstimatesRoundUpToAWholeDay) {
    // 10 miles a day from six readings over 212 days, the latest at 5120 on 11-30.
    std::vector<Reading> readings;
    for (int i = 0; i < 6; ++i) {
        const long d = day(2026, 5, 2) + i * 212 / 5;
        readings.push_back({d, static_cast<std::int32_t>(3000 + 10 * (d - day(2026, 5, 2)))});
    }
    const DrivingRate rate = drivingRate(readings, {2026, 12, 31});
    ASSERT_TRUE(rate.known);
    EXPECT_EQ(rate.basis(), "from 6 readings over 212 days");
    EXPECT_NEAR(rate.milesPerDay, 10.0, 1e-9);
    EXPECT_EQ(rate.latest, (Reading{day(2026, 11, 30), 5120}));
    EXPECT_EQ(estimatedDate(rate, 5220), (Date{2026, 12, 10}));  // exactly ten days
    EXPECT_EQ(estimatedDate(rate, 5221), (Date{2026, 12, 11}));  // a mile more is a day more
    EXPECT_EQ(estimatedDate(rate, 5120), (Date{2026, 11, 30}));
    EXPECT_EQ(estimatedDate(rate, 5000), (Date{2026, 11, 18}));  // passed already
    EXPECT_EQ(estimatedDate(rate, std::int64_t{1} << 40), std::nullopt);  // past 9999
    // A car not driven has no estimate.
    const DrivingRate still = drivingRate({{day(2026, 12, 1), 900}, {day(2026, 12, 20), 900}}, {2026, 12, 31});
    EXPECT_TRUE(still.known);
    EXPECT_EQ(estimatedDate(still, 1000), std::nullopt);
}

class CarDueDatesTest : public ::testing::Test {
protected:
    CarDueDatesTest() {
        for (int number = 1; number <= itemCount; ++number)
            state.item(number) = {"Item " + std::to_string(number), 7500, "", 1000, "", Money(), 0};
    }
    ProgramState state;
    CarReadings readings;
};

TEST_F(CarDueDatesTest, TheLastDateFromTheCarFileElseTheHistoryElseUnknown) {
    state.item(1).lastDate = "08-31-2026";
    state.item(2).lastDate = "8/31/2026";
    state.item(3).lastDate = "sometime";  // not a date: the history's day
    readings.serviceRecorded[2] = Date{2026, 7, 4};
    state.item(4).lastDate = "sometime";  // nor in the history
    readings.serviceRecorded[4] = Date{2026, 7, 4};  // item 5: its car file's date counts first
    state.item(5).lastDate = "01-15-2026";
    const std::vector<IntervalRow> rows = {{"FORDTAUR.90", 1, "Item 1", 6}, {"FORDTAUR.90", 2, "Item 2", 6},
                                           {"FORDTAUR.90", 3, "Item 3", 1}, {"FORDTAUR.90", 4, "Item 4", 6},
                                           {"FORDTAUR.90", 5, "Item 5", 6}};
    const CarDueDates car = carDueDates(state, rows, readings, {2027, 1, 1});
    EXPECT_TRUE(car.hasTimeInterval);
    const struct {
        int item;
        DateSource source;
        std::optional<Date> due;
        bool overdue;
    } cases[] = {
        {1, DateSource::carFile, Date{2027, 2, 28}, false},
        {2, DateSource::carFile, Date{2027, 2, 28}, false},
        {3, DateSource::history, Date{2026, 8, 4}, true},
        {4, DateSource::unknown, std::nullopt, false},  // never due by date
        {5, DateSource::carFile, Date{2026, 7, 15}, true},
        {6, DateSource::unknown, std::nullopt, false},  // no interval
    };
    for (const auto& c : cases) {
        const ItemDueDates& item = car.item(c.item);
        EXPECT_EQ(item.source, c.source) << c.item;
        EXPECT_EQ(item.dueDate, c.due) << c.item;
        EXPECT_EQ(item.overdueByDate, c.overdue) << c.item;
    }
    EXPECT_EQ(car.item(6).months, 0);
}

TEST_F(CarDueDatesTest, OverdueByDateFromTheDayAfterItsDueDate) {
    state.item(14).lastDate = "08-31-2027";
    const std::vector<IntervalRow> rows = {{"FORDTAUR.90", 14, "Item 14", 6}};
    EXPECT_EQ(carDueDates(state, rows, readings, {2028, 2, 29}).item(14).dueDate, (Date{2028, 2, 29}));
    EXPECT_FALSE(carDueDates(state, rows, readings, {2028, 2, 29}).item(14).overdueByDate);
    EXPECT_TRUE(carDueDates(state, rows, readings, {2028, 3, 1}).item(14).overdueByDate);
    // Without a row the car has no time interval at all.
    EXPECT_FALSE(carDueDates(state, {}, readings, {2028, 3, 1}).hasTimeInterval);
}

TEST_F(CarDueDatesTest, ARenamedItemIsNoticedByThePartNameBesideItsMonths) {
    state.item(14).partName = "Brake fluid   ";  // the car file's trailing blanks do not count
    state.item(10).partName = "Coolant";
    const std::vector<IntervalRow> rows = {{"FORDTAUR.90", 10, "Engine Coolant check", 24},
                                           {"FORDTAUR.90", 14, "Brake fluid", 6}};
    const CarDueDates car = carDueDates(state, rows, readings, {2027, 1, 1});
    EXPECT_TRUE(car.item(10).renamed);
    EXPECT_EQ(car.item(10).intervalPartName, "Engine Coolant check");
    EXPECT_FALSE(car.item(14).renamed);
    EXPECT_FALSE(car.item(1).renamed);
}

TEST_F(CarDueDatesTest, EstimatesEveryItemAndTellsWhichComesFirst) {
    // 20 miles a day; every item is due at 8500, the latest reading 2000 on 12-01.
    readings.readings = {{day(2026, 11, 1), 1400}, {day(2026, 12, 1), 2000}};
    state.item(1).lastDate = "01-01-2026";
    state.item(2).lastDate = "12-01-2026";
    const std::vector<IntervalRow> rows = {{"FORDTAUR.90", 1, "Item 1", 12}, {"FORDTAUR.90", 2, "Item 2", 120}};
    const CarDueDates car = carDueDates(state, rows, readings, {2026, 12, 31});
    EXPECT_EQ(car.rate.basis(), "from 2 readings over 30 days");
    const Date estimated = dateOfDay(day(2026, 12, 1) + 325);
    for (int number = 1; number <= itemCount; ++number) EXPECT_EQ(car.item(number).estimated, estimated) << number;
    EXPECT_EQ(car.item(1).first(), FirstDue::byDate);
    EXPECT_EQ(car.item(1).firstDate(), (Date{2027, 1, 1}));
    EXPECT_EQ(car.item(2).first(), FirstDue::byMiles);
    EXPECT_EQ(car.item(2).firstDate(), estimated);
    EXPECT_EQ(car.item(3).first(), FirstDue::byMiles);
    EXPECT_EQ(carDueDates(state, {}, {}, {2026, 12, 31}).item(3).first(), FirstDue::none);
}

}  // namespace
}  // namespace kelvoran
