/*
 * Checks that dateText pads month, day and year with zeros and holds years outside 0 to 9999 at
 * the nearer end.
 */
#include <gtest/gtest.h>

#include "text/date.hpp"

namespace kelvoran {
namespace {

TEST(DateText, MonthDayYear) {
    EXPECT_EQ(dateText(Date{1990, 3, 5}), "03-05-1990");
    EXPECT_EQ(dateText(Date{2099, 12, 31}), "12-31-2099");
    EXPECT_EQ(dateText(Date{2150, 1, 1}), "01-01-2150");
    EXPECT_EQ(dateText(Date{12345, 1, 1}), "01-01-9999");  // kept at ten characters
    EXPECT_EQ(dateText(Date{-5, 1, 1}), "01-01-0000");
    EXPECT_EQ(dateText(Date{7, 1, 1}), "01-01-0007");
}

}  // namespace
}  // namespace kelvoran
