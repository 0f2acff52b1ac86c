// Telling the two kinds of key text apart: the screens switch on the scan code
// of an extended key and compare every other key text whole.
#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelvoran {
namespace {

TEST(Keys, ScanCodeOfAKeyText) {
    const struct {
        std::string key;
        int scanCode;
    } cases[] = {
        {"a", 0},
        {"\xE1", 0},  // a character above 127 is no scan code
        {keys::enter, 0},
        {std::string(1, '\0'), 0},
        {std::string("\0H!", 3), 0},  // code 0 and one scan code, nothing more
        {keys::up, 0x48},
        {keys::ctrlRight, 0x74},
        {keys::del, 0x53},
        {keys::extended(scan::f12), 134},  // above 127 as well
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys::scanCodeOf(c.key), c.scanCode) << testing::PrintToString(c.key);
        EXPECT_EQ(keys::isExtended(c.key), c.scanCode != 0) << testing::PrintToString(c.key);
    }
}

}  // namespace
}  // namespace kelvoran
