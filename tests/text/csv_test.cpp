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

TEST(Csv, CostsKeepTheirFourDecimals) {
    EXPECT_EQ(csvCost(Money::fromUnits(125000)), "12.5000");
    EXPECT_EQ(csvCost(Money::fromUnits(123456)), "12.3456");
    EXPECT_EQ(csvCost(Money::fromUnits(-5)), "-0.0005");
    EXPECT_EQ(csvCost(Money()), "0.0000");
}

}  // namespace
}  // namespace kelvoran
