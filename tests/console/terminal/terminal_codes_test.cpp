// What the program takes from a terminfo entry: hand-made entries (compiled by
// tic into a private folder) whose parameterised strings would print a number
// as text, or give nothing, are the terminal's lack of them; and the size an
// entry gives is its own, never LINES and COLUMNS.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/terminal/terminal_codes.hpp"

namespace kelvoran {
namespace {

TEST(TerminalCodes, PrintsTextFindsEveryTextConversion) {
    struct Case {
        const char* text;
        bool prints;
    };
    const Case cases[] = {
        {"\\E[%i%p1%d;%p2%dH", false},
        {"\\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", false},
        {"\\E[%i%p1%s;%p2%dH", true},
        {"%p1%l%d", true},       // the text's length
        {"%p1%:-5s", true},      // flags and a width
        {"%p1%10s", true},
        {"%p1%.3s", true},
        {"%p1%Pa%ga%s", true},   // through a variable
        {"%p1%'s'%+%c", false},  // the character s, added
        {"%p1%{115}%-%d", false},
        {"%p1%:-3d", false},
        {"100%%s%p1%d", false},  // a percent sign and an s
    };
    for (const Case& c : cases) EXPECT_EQ(printsText(c.text), c.prints) << c.text;
}

// A private terminfo folder of entries made on top of xterm's.
class HandMadeEntries : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("kelvoran-terminfo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path source = folder_ / "entries.src";
        std::ofstream(source) << "kv-text-cup|cup printing a text,\n\tcup=\\E[%i%p1%s;%p2%dH, use=xterm-256color,\n"
                                 "kv-empty-cup|cup of nothing,\n\tcup=$<2>, use=xterm-256color,\n"
                                 "kv-text-colour|setaf printing a text,\n\tsetaf=\\E[3%p1%sm, use=xterm-256color,\n"
                                 "kv-empty-moves|moves of nothing,\n\thpa=$<2>, vpa=$<2>, cuf=%p1%;, use=xterm-256color,\n"
                                 "kv-text-move|hpa printing a text,\n\thpa=\\E[%p1%:-3sG, use=xterm-256color,\n";
        const std::string command = "tic -x -o '" + folder_.string() + "' '" + source.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "tic could not compile the entries";
        ::setenv("TERMINFO", folder_.c_str(), 1);
        descriptor_ = ::open("/dev/null", O_WRONLY);
    }
    void TearDown() override {
        ::unsetenv("TERMINFO");
        if (descriptor_ >= 0) ::close(descriptor_);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    int descriptor_ = -1;
};

TEST_F(HandMadeEntries, AnAddressPrintingTextOrGivingNothingIsNone) {
    EXPECT_FALSE(TerminalCodes("kv-text-cup", descriptor_).canAddress());
    EXPECT_FALSE(TerminalCodes("kv-empty-cup", descriptor_).canAddress());
    EXPECT_TRUE(TerminalCodes("kv-empty-moves", descriptor_).canAddress());
}

TEST_F(HandMadeEntries, ColoursPrintingTextAreNone) {
    const TerminalCodes codes("kv-text-colour", descriptor_);
    EXPECT_EQ(codes.colours(), 0);
    EXPECT_EQ(codes.foreground(1), "");
}

TEST_F(HandMadeEntries, MovesPrintingTextOrGivingNothingAreNone) {
    const TerminalCodes empty("kv-empty-moves", descriptor_);
    EXPECT_EQ(empty.column(5), "");
    EXPECT_EQ(empty.row(5), "");
    EXPECT_EQ(empty.right(5), "");
    EXPECT_EQ(empty.address(2, 5), "\x1b[3;6H");
    EXPECT_EQ(TerminalCodes("kv-text-move", descriptor_).column(5), "");
}

TEST(TerminalCodes, TheEntrysSizeIsItsOwnNotTheEnvironments) {
    ::setenv("LINES", "10", 1);
    ::setenv("COLUMNS", "40", 1);
    const int descriptor = ::open("/dev/null", O_WRONLY);  // no terminal to ask
    const TerminalCodes codes("xterm", descriptor);
    ::close(descriptor);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    EXPECT_EQ(codes.entryRows(), 24);
    EXPECT_EQ(codes.entryColumns(), 80);
}

}  // namespace
}  // namespace kelvoran
