/*
 * Pins how dates are handled as text and as day counts: printed month first, read back from typed
 * and ISO forms, moved by months and numbered by days. The readers return an optional, so a
 * refused text is an empty value and no exception. The day-number loop joins the parts: it turns a
 * number into a Date and back, then checks that the printed form is one the reader takes. No test
 * shares state with another.
 */
#include <gtest/gtest.h>

#include <optional>

#include "text/date.hpp"

namespace kelvoran {
namespace {

TEST(DateText, MonthDayYear) {
    EXPECT_EQ(dateText(Date{1990, 3, 5}), "03-05-1990");
    EXPECT_EQ(dateText(Date{2099, 12, 31}), "12-31-2099");
    EXPECT_EQ(dateText(Date{2150, 1, 1}), "01-01-2150");
    // The year is clamped to 0-9999, not cut to four digits: 12345 prints as 9999, and -5 below as
    // 0000.
    EXPECT_EQ(dateText(Date{12345, 1, 1}), "01-01-9999");  // kept at ten characters
    EXPECT_EQ(dateText(Date{-5, 1, 1}), "01-01-0000");
    EXPECT_EQ(dateText(Date{7, 1, 1}), "01-01-0007");
}

}  // namespace
}  // namespace kelvoran

namespace kelvoran {
namespace {

TEST(ReadDate, TheFormsPeopleTypeAndNothingElse) {
    const struct {
        const char* text;
        std::optional<Date> date;
    } cases[] = {
        {"08-31-2026", Date{2026, 8, 31}},
        {"8-3-2026", Date{2026, 8, 3}},
        {"08/31/2026", Date{2026, 8, 31}},
        {"1/5/2027", Date{2027, 1, 5}},
        {"  02-29-2028 ", Date{2028, 2, 29}},  // a leap year; blanks around it
        {"02-29-2026", std::nullopt},          // not a leap year
        {"02-29-1900", std::nullopt},          // a century is not, unless it is a fourth one
        {"02-29-2000", Date{2000, 2, 29}},
        {"04-31-2026", std::nullopt},
        {"13-01-2026", std::nullopt},
        {"00-10-2026", std::nullopt},
        {"08-31/2026", std::nullopt},  // the same mark twice
        {"08-31-26", std::nullopt},    // the year has four digits
        {"008-31-2026", std::nullopt},
        {"2026-08-31", std::nullopt},
        {"08-31-2026x", std::nullopt},
        {"next week", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readDate(c.text), c.date) << c.text;
}

TEST(ReadDate, IsoDaysAsTheRecordedFieldBegins) {
    EXPECT_EQ(readIsoDate("2026-12-25"), (Date{2026, 12, 25}));
    EXPECT_EQ(readIsoDate("2026-02-30"), std::nullopt);
    // Stricter than readDate, which takes 8-3-2026: here month and day need both digits, and
    // nothing may follow the day.
    EXPECT_EQ(readIsoDate("2026-2-3"), std::nullopt);
    EXPECT_EQ(readIsoDate("12-25-2026"), std::nullopt);
    EXPECT_EQ(readIsoDate("2026-12-25T08"), std::nullopt);
}

TEST(AddMonths, TheDayStaysWithinTheMonth) {
    const struct {
        Date from;
        int months;
        Date to;
    } cases[] = {
        {{2026, 8, 31}, 6, {2027, 2, 28}},
        {{2027, 8, 31}, 6, {2028, 2, 29}},  // into a leap year
        {{2028, 2, 29}, 12, {2029, 2, 28}},
        {{2026, 1, 31}, 1, {2026, 2, 28}},
        {{2026, 3, 31}, 1, {2026, 4, 30}},
        {{2026, 11, 15}, 2, {2027, 1, 15}},
        {{2026, 12, 31}, 120, {2036, 12, 31}},
        {{2026, 5, 10}, 0, {2026, 5, 10}},
    };
    // The month is moved first and the day then lowered to fit: 08-31-2026 plus 6 lands in
    // February 2027, which has 28 days.
    for (const auto& c : cases) EXPECT_EQ(addMonths(c.from, c.months), c.to) << dateText(c.from) << " + " << c.months;
}

TEST(DayNumber, CountsDaysBothWays) {
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(dayNumber({2000, 3, 1}) - dayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(dayNumber({2027, 1, 1}) - dayNumber({2026, 1, 1}), 365);
    EXPECT_EQ(dayNumber({2029, 1, 1}) - dayNumber({2028, 1, 1}), 366);
    // The range takes in 1900 and 2100, which are no leap years, and 2000, which is one.
    for (long day = dayNumber({1899, 12, 25}); day < dayNumber({2101, 1, 10}); day += 7) {
        const Date date = dateOfDay(day);
        ASSERT_EQ(dayNumber(date), day) << dateText(date);
        ASSERT_TRUE(readDate(dateText(date))) << dateText(date);
    }
    EXPECT_LT((Date{2026, 12, 31}), (Date{2027, 1, 1}));
}

}  // namespace
}  // namespace kelvoran
