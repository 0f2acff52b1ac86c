// The error route: every end of a run drops what is being written; before it
// is armed an error ends the run, once armed it stops with the number, and a
// retry point runs its recovery and the step again for its own error only.
#include "core/error_route.hpp"

#include <functional>
#include <string>
#include <vector>

#include "console/line_input.hpp"
#include "reports/printer_dialogue.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

class ErrorRoute : public testing::ProgramFixture {};

// Whatever ends the run, a file being written when it ends keeps its old bytes,
// no temporary file is left, and the prompt comes only after a message.
TEST_F(ErrorRoute, EveryEndDropsWhatIsBeingWritten) {
    struct Case {
        const char* name;
        std::function<void(ProgramContext&)> end;
        int status;
        bool prompt;
    } cases[] = {
        {"escape", [](ProgramContext&) { throw ProgramEnd::quit(); }, 0, false},
        {"signal", [](ProgramContext&) { throw ProgramEnd::bySignal(15); }, 143, false},
        {"stop", [](ProgramContext& p) { armErrorRoute(p); raiseError(err::inputPastEnd); }, 1, true},
        {"error end", [](ProgramContext&) { raiseError(err::diskFull); }, 255, true},
        {"break", [](ProgramContext& p) { lineInputText(p.console, ""); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("CAR.RPT", "old");
        MemoryBackend ownBackend;
        Console ownConsole(ownBackend);
        ProgramContext own(ownConsole, systemHostFiles());
        ownBackend.press(keys::ctrlC);
        ownBackend.pressLater("k");
        const int status = runGuarded(own, [&] {
            own.channels.open("CAR.RPT", 1, ChannelMode::writing);
            own.channels.write(1, "half of a report");
            c.end(own);
        });
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(own.channels.isOpen(1));
        EXPECT_EQ(readFile("CAR.RPT"), "old");
        EXPECT_EQ(files(), std::vector<std::string>{"CAR.RPT"});
        EXPECT_EQ(ownBackend.discards, c.prompt ? 1 : 0) << "the end-of-program prompt drops earlier keys";
    }
}

TEST_F(ErrorRoute, BeforeArmingAnErrorEndsWithStatus255) {
    screen.moveCursor(3, 1);
    backend.pressLater("k");
    EXPECT_EQ(runGuarded(program, [] { raiseError(err::illegalFunctionCall); }), 255);
    EXPECT_EQ(row(4), rowWith({{1, "Illegal function call in module KELVORAN"}}));
    EXPECT_EQ(row(6), rowWith({{1, "Hit any key to return to system"}}));
    EXPECT_EQ(backend.leftMessages, std::vector<std::string>{"kelvoran: Illegal function call in module KELVORAN"});
}

TEST_F(ErrorRoute, ArmedShowsTheNumberAndStops) {
    armErrorRoute(program);
    screen.moveCursor(3, 1);
    backend.pressLater("k");
    EXPECT_EQ(runGuarded(program, [] { raiseError(err::deviceTimeout); }), 1);
    EXPECT_EQ(row(3), rowWith({{1, " 24 in line 0 "}}));
    EXPECT_EQ(row(6), rowWith({{1, "STOP in module KELVORAN"}}));
}

// An error of a file's channel names the file: after the number on the screen
// and, as the program layer names it, in the message left in the terminal;
// before arming, after the location report.
TEST_F(ErrorRoute, TheFileAnErrorConcernsIsNamed) {
    writeFile("TOYOCORO.15", "Air Filter\r\n");
    const auto readPastTheEnd = [&] {
        program.channels.open("toyocoro.15", 1, ChannelMode::reading);
        program.channels.readText(1);
        program.channels.readInt32(1);
    };
    armErrorRoute(program);
    program.route.fileInMessage = [](std::string_view file) { return "cars/" + std::string(file); };
    screen.moveCursor(3, 1);
    backend.pressLater("k");
    EXPECT_EQ(runGuarded(program, readPastTheEnd), 1);
    EXPECT_EQ(row(3), rowWith({{1, " 62 in line 0 of TOYOCORO.15"}}));
    EXPECT_EQ(row(6), rowWith({{1, "STOP in module KELVORAN"}}));
    EXPECT_EQ(backend.leftMessages,
              std::vector<std::string>{"kelvoran: cars/TOYOCORO.15: stopped by error 62 (Input past end of file)"});

    MemoryBackend ownBackend;
    Console ownConsole(ownBackend);
    ProgramContext own(ownConsole, systemHostFiles());
    ownBackend.pressLater("k");
    EXPECT_EQ(runGuarded(own, [&] { own.channels.open("HONDCIVI.12", 1, ChannelMode::reading); }), 255);
    EXPECT_EQ(ownBackend.rowText(2), rowWith({{1, "File not found in module KELVORAN of HONDCIVI.12"}}));
    EXPECT_EQ(ownBackend.leftMessages,
              std::vector<std::string>{"kelvoran: HONDCIVI.12: File not found in module KELVORAN"});
}

TEST_F(ErrorRoute, AnErrorInsideARecoveryTakesTheDefaultEnd) {
    armErrorRoute(program);
    program.route.handling = true;
    backend.pressLater("k");
    EXPECT_EQ(runGuarded(program, [] { raiseError(err::diskFull); }), 255);
}

TEST_F(ErrorRoute, PrinterFaultRunsTheDialogueAndRetriesTheStep) {
    armErrorRoute(program);
    backend.pressAt(0.05, "k");
    int attempts = 0;
    const int result = retrying(program, printerRecovery, [&] {
        if (++attempts == 1) raiseError(err::deviceFault);
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(row(24), rowWith({{80, "T"}}));
    EXPECT_EQ(attribute(24, 1), 0x4F);
    EXPECT_FALSE(program.route.handling);
}

TEST_F(ErrorRoute, UnarmedOrOtherNumbersAreNotRetried) {
    int attempts = 0;
    EXPECT_THROW(retrying(program, printerRecovery, [&] { ++attempts; raiseError(err::deviceFault); }), RunError);
    armErrorRoute(program);
    EXPECT_THROW(retrying(program, printerRecovery, [&] { ++attempts; raiseError(err::inputPastEnd); }), RunError);
    EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace kelvoran
