/*
 * Builds the dollar text of an amount from numberText, which drops trailing zero decimals, and
 * fills the decimals up to two again.
 */
#include "reports/money_text.hpp"

#include <algorithm>

namespace kelvoran {

std::string moneyText(Money value) {
    if (value == Money()) return "$0.00";
    std::string text = numberText(value);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.find('.') == std::string::npos) text += ".00";
    if (text.size() >= 2 && text[text.size() - 2] == '.') text += '0';
    return "$" + text;
}

}  // namespace kelvoran
