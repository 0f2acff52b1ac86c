// The texts written for scripts and calendars: JSON strings and iCalendar's
// TEXT values and folded lines, valid UTF-8 whatever they are given.
#include <gtest/gtest.h>

#include <string>

#include "text/icalendar_text.hpp"
#include "text/json_text.hpp"

namespace kelvoran {
namespace {

TEST(JsonText, EscapesWhatRfc8259RequiresAndNothingElse) {
    const struct {
        std::string text, json;
    } cases[] = {
        {"Brake fluid", "\"Brake fluid\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\nb\rc\td\be\ff", "\"a\\nb\\rc\\td\\be\\ff\""},
        {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001F\x7F\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"M\xC3\xBCller \xE2\x98\xBA /", "\"M\xC3\xBCller \xE2\x98\xBA /\""},
        // Bytes that are no UTF-8 (a lone continuation, a cut sequence, an overlong slash).
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"cut\xE2\x98", "\"cut\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
}

TEST(IcalendarText, EscapesTextValues) {
    EXPECT_EQ(icalendarText("Brake fluid, DOT 4; M\xC3\xBCller\\x\nnext\r\n"),
              "Brake fluid\\, DOT 4\\; M\xC3\xBCller\\\\x\\nnext\\n");
    EXPECT_EQ(icalendarText("a\x80z"), "a\xEF\xBF\xBDz");
}

// Each physical line at most 75 octets, a fold never inside a character, and
// the line back whole once the folds are taken out.
TEST(IcalendarText, FoldsLinesAt75OctetsBetweenCharacters) {
    const std::string ascii(200, 'a');
    std::string mixed = "SUMMARY:";
    for (int i = 0; i < 40; ++i) mixed += "\xC3\xBC\xE2\x98\xBA\xF0\x9F\x9A\x97";  // 2, 3 and 4 octets
    for (const std::string& line : {std::string("SHORT:x"), std::string(75, 'b'), std::string(76, 'c'), ascii, mixed}) {
        const std::string written = icalendarLine(line);
        ASSERT_TRUE(written.ends_with("\r\n"));
        std::string unfolded;
        std::size_t start = 0;
        for (std::size_t end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string piece = written.substr(start, end - start);
            EXPECT_LE(piece.size(), 75u) << line.size();
            if (start > 0) {
                ASSERT_EQ(piece.front(), ' ');
                // A continuation byte first would be a character cut in two.
                EXPECT_NE(static_cast<unsigned char>(piece[1]) & 0xC0, 0x80);
            }
            unfolded += start > 0 ? piece.substr(1) : piece;
        }
        EXPECT_EQ(unfolded, line);
    }
    EXPECT_EQ(icalendarLine(std::string(76, 'c')), std::string(75, 'c') + "\r\n c\r\n");
}

}  // namespace
}  // namespace kelvoran
