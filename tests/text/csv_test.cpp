// CSV as spreadsheets read it: quoting where needed, and the reading back of
// a line, which refuses a line cut short.
#include "text/csv.hpp"

#include <gtest/gtest.h>

namespace kelvoran {
namespace {

// A comma, a quote or a line break makes a field quoted, and quotes inside are doubled. A lone
// quote thus becomes four: two around it and two for itself.
TEST(Csv, FieldsAreQuotedOnlyWhereNeededAndComeBackAsWritten) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"Joe's, Main St", "\"Joe's, Main St\""},
        {"the \"Main\" St", "\"the \"\"Main\"\" St\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(c.text), c.written) << c.text;
    const std::vector<std::string> fields = {"a", "Joe's, Main St", "the \"Main\" St", "", "\""};
    const std::string record = csvRecord(fields);
    ASSERT_TRUE(record.ends_with("\r\n"));
    EXPECT_EQ(record, "a,\"Joe's, Main St\",\"the \"\"Main\"\" St\",,\"\"\"\"\r\n");
    // csvFields takes the line without its end, so the two bytes of CR LF are cut off first.
    EXPECT_EQ(csvFields(std::string_view(record).substr(0, record.size() - 2)), fields);
}

TEST(Csv, ALineCutShortOrWithStrayQuotesIsNoRecord) {
    // In turn: quotes still open at the end, text after a closing quote, a quote inside an
    // unquoted field, and an opening quote alone.
    for (const char* line : {"a,\"Joe's, Ma", "a,\"x\"y,b", "a,b\"c", "\""})
        EXPECT_EQ(csvFields(line), std::nullopt) << line;
    // Fields number one more than the separating commas, so even an empty line holds one empty
    // field.
    EXPECT_EQ(csvFields("a,,"), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(csvFields(""), (std::vector<std::string>{""}));
}

// A reader that skips lines by one raw field must skip only what csvFields
// would read as another text there, and leave every quoted line to parsing.
TEST(Csv, APlainFieldIsWhatTheLineReadsThereOrNone) {
    const struct {
        const char* line;
        std::size_t index;
        std::optional<std::string_view> plain;
    } cases[] = {
        {"a,b,c", 0, "a"},
        {"a,b,c", 2, "c"},
        {"a,,c", 1, ""},
        {"a,b,", 2, ""},
        {"a,b", 2, std::nullopt},           // fewer fields
        {"\"x,y\",b,c", 1, std::nullopt},  // a quoted field before it
        {"a,\"b\",c", 1, std::nullopt},    // quoted itself
        {"a,b\"c,d", 1, std::nullopt},      // a stray quote: no record at all
        {"a,b,\"c", 1, "b"},               // a quote after it is the later fields' concern
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainCsvField(c.line, c.index), c.plain) << c.line << " " << c.index;
        const std::optional<std::vector<std::string>> fields = csvFields(c.line);
        if (c.plain && fields) {
            EXPECT_EQ(fields->at(c.index), *c.plain) << c.line;
        }
    }
}

TEST(Csv, CostsKeepTheirFourDecimals) {
    EXPECT_EQ(csvCost(Money::fromUnits(125000)), "12.5000");
    EXPECT_EQ(csvCost(Money::fromUnits(123456)), "12.3456");
    EXPECT_EQ(csvCost(Money::fromUnits(-5)), "-0.0005");
    EXPECT_EQ(csvCost(Money()), "0.0000");
}

}  // namespace
}  // namespace kelvoran
