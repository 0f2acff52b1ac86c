// Texts written as items of the data files and read back by the item reader.
#include "files/text_items.hpp"

#include <gtest/gtest.h>

#include "files/disk_file.hpp"

namespace kelvoran {
namespace {

struct RoundTrip {
    std::string text;
    EndBlanks endBlanks;
    std::string line, givenBack;
};

TEST(TextItems, QuotedOnlyWhereTheReaderWouldChangeTheText) {
    const EndBlanks dropped = EndBlanks::dropped, kept = EndBlanks::kept;
    const RoundTrip cases[] = {
        {"Air Filter", dropped, "Air Filter", "Air Filter"},
        {"", dropped, "", ""},
        {"", kept, "", ""},
        // Part names keep their padding unquoted; the file gives them back without it.
        {"Padded      ", dropped, "Padded      ", "Padded"},
        {"12\" wheels", dropped, "12\" wheels", "12\" wheels"},
        {"Joe's, Main St", dropped, "\"Joe's, Main St\"", "Joe's, Main St"},
        {"a, b  ", dropped, "\"a, b  \"", "a, b  "},
        {" leading", dropped, "\" leading\"", " leading"},
        {"  ", dropped, "\"  \"", "  "},
        {"\"quoted\"", dropped, "\"'quoted'\"", "'quoted'"},
        {"Oil \"5W-30\", synthetic", dropped, "\"Oil '5W-30', synthetic\"", "Oil '5W-30', synthetic"},
        // The directory's texts keep their end blanks: the car file name ends in them.
        {"19 ", kept, "\"19 \"", "19 "},
        {"1990", kept, "1990", "1990"},
        {"Model \"T\" ", kept, "\"Model 'T' \"", "Model 'T' "},
        // Line ends and NULs, which only a quoted text of a file can hold: unquoted,
        // a carriage return would end the text and shift every later item.
        {"line1\r\nline2", dropped, "\"line1\r\nline2\"", "line1\r\nline2"},
        {"a\rb", dropped, "\"a\rb\"", "a\rb"},
        {"a\nb", dropped, "\"a\nb\"", "a\nb"},
        {"\r\n", dropped, "\"\r\n\"", "\r\n"},
        {std::string("a\0b", 3), dropped, std::string("\"a\0b\"", 5), std::string("a\0b", 3)},
        {"FO\r\nRD", kept, "\"FO\r\nRD\"", "FO\r\nRD"},
    };
    for (const RoundTrip& c : cases) {
        const TextItem item = textItemOf(c.text, c.endBlanks);
        EXPECT_EQ(item.line(), c.line) << c.text;
        EXPECT_EQ(item.givenBack(), c.givenBack) << c.text;
        // The reader gives back what the rule says, and the next line stays whole.
        DiskReader reader(c.line + "\r\nnext\r\n");
        EXPECT_EQ(reader.readItem(false), c.givenBack) << c.text;
        EXPECT_EQ(reader.readItem(false), "next") << c.text;
    }
}

}  // namespace
}  // namespace kelvoran
