/*
 * Checks the dollar text of amounts counted in ten-thousandths of a dollar: 125000 units read
 * $12.50.
 */
#include "reports/money_text.hpp"

#include <gtest/gtest.h>

namespace kelvoran {
namespace {

TEST(MoneyText, AtLeastTwoDecimalsNoBlanksNoLeadingZero) {
    const struct {
        std::int64_t units;
        // The minus sign follows the dollar sign, and zero alone keeps a digit before the point.
        const char* text;
    } cases[] = {
        {125000, "$12.50"},   {120000, "$12.00"},         {5000, "$.50"},        {123450, "$12.345"},
        {-32500, "$-3.25"},   {0, "$0.00"},               {12340000, "$1234.00"}, {1, "$.0001"},
        {-5000, "$-.50"},     {1234567891, "$123456.7891"},
    };
    for (const auto& c : cases) EXPECT_EQ(moneyText(Money::fromUnits(c.units)), c.text) << c.units;
}

}  // namespace
}  // namespace kelvoran
