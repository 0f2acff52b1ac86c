// The system date and its text.
#pragma once

#include <string>

namespace kelvoran {

struct Date {
    int year = 1990;
    int month = 1;
    int day = 1;
};

// mm-dd-yyyy.
std::string dateText(const Date& date);

}  // namespace kelvoran
