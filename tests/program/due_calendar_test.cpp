// The calendar's events say the car's own distance word: km for a car that
// counts kilometres, miles for the others, byte for byte as always.
#include <gtest/gtest.h>

#include "program/due_calendar.hpp"

namespace kelvoran {
namespace {

// Builds one due item and checks the calendar text made from it, once for each distance unit. The
// item has both a due date and an estimated date, so dueCalendar writes two descriptions: the due
// date's comes first, and the estimate's second, with a closing sentence on its basis. Nothing but
// the unit differs between the two cases.
DueItem brakeFluid(DistanceUnit unit) {
    DueItem item;
    item.car = {1, "FORD", "TAURUS", "1990", "FORDTAUR.90", unit};
    item.number = 14;
    item.part = "Brake fluid";
    item.milesToGo = 300;
    item.lastMileage = 900;
    item.lastDate = Date{2026, 6, 15};
    item.dueDate = Date{2026, 12, 15};
    item.estimated = Date{2027, 1, 2};
    item.basis = "from 2 readings over 60 days";
    return item;
}

TEST(DueCalendar, DescriptionsInTheCarsUnit) {
    const struct {
        DistanceUnit unit;
        std::string due, estimated;
    } cases[] = {
        {DistanceUnit::miles, "DESCRIPTION:300 miles to go.\\nLast service 06-15-2026 at 900 miles.\r\n",
         "DESCRIPTION:300 miles to go.\\nLast service 06-15-2026 at 900 miles.\\nEstima\r\n"
         " ted from 2 readings over 60 days.\r\n"},
        {DistanceUnit::kilometres, "DESCRIPTION:300 km to go.\\nLast service 06-15-2026 at 900 km.\r\n",
         "DESCRIPTION:300 km to go.\\nLast service 06-15-2026 at 900 km.\\nEstimated fr\r\n"
         " om 2 readings over 60 days.\r\n"},
    };
    for (const auto& each : cases) {
        DueList list;
        list.today = {2026, 12, 1};
        list.items = {brakeFluid(each.unit)};
        const std::string text = dueCalendar(list, std::nullopt, "20261201T080000Z");
        const std::size_t due = text.find("DESCRIPTION:");
        ASSERT_NE(due, std::string::npos) << text;
        EXPECT_EQ(text.substr(due, each.due.size()), each.due) << text;
        const std::size_t estimated = text.find("DESCRIPTION:", due + 1);
        ASSERT_NE(estimated, std::string::npos) << text;
        // The description is folded after 75 characters and goes on after a space. With miles, 12
        // + 16 + 2 + 37 + 2 = 69 characters leave 6 for "Estima". Each km saves 3 letters, so the
        // cut falls 6 later, after "Estimated fr".
        EXPECT_EQ(text.substr(estimated, each.estimated.size()), each.estimated) << text;
    }
}

}  // namespace
}  // namespace kelvoran
