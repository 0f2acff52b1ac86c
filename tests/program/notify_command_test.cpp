// kelvoran notify: a list delivered once, again only when it changes or has
// grown old, NOTIFY.STATE written only after a delivery that was taken, and a
// damaged state named and left alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/notify_state_file.hpp"
#include "program/command_runner.hpp"
#include "program/notify_command.hpp"
#include "support/cars_with_history.hpp"
#include "console/system_clock.hpp"
#include "text/date.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

const std::string stateHeader = std::string(notifyStateHeader) + "\r\n";

std::string dayAgo(long days) { return isoDateText(dateOfDay(dayNumber(systemToday()) - days)); }

// The Ford's seven items overdue at 9000 (every one by its miles), delivered on day.
std::string fordOverdue(const std::string& day) {
    std::string rows;
    for (const char* item : {"4,Power Steering", "6,Engine Oil/Filter", "8,Transaxle check", "10,Engine Coolant check",
                             "12,Chassis Lubrication", "13,Rotate Tires", "14,Brake fluid"})
        rows += day + ",FORDTAUR.90," + item + ",miles,yes\r\n";
    return stateHeader + rows;
}

class Notify : public testing::CarsWithHistory {
protected:
    // notify run in this process with short time limits for its command.
    static testing::Outcome runLimited(const std::vector<std::string>& command, DeliveryLimits limits) {
        CommandArguments arguments;
        for (const std::string& word : command) arguments.addOperand(word);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = kelvoran::runCommand(DataLocation(), 2, [&](CommandData& data) {
            return runNotify(data, arguments, limits);
        });
        std::fflush(stdout);
        const std::string out = ::testing::internal::GetCapturedStdout();
        return {status, out, ::testing::internal::GetCapturedStderr(), ""};
    }
};

TEST_F(Notify, DeliversANewListOnceAndAChangedOneAgain) {
    const std::string due = run({"due"}).out;
    const testing::Outcome first = run({"notify"});
    EXPECT_EQ(first.status, 0);  // delivered, though items are overdue
    EXPECT_EQ(first.out, due);
    EXPECT_EQ(readFile("NOTIFY.STATE"), fordOverdue(dayAgo(0)));

    const testing::Outcome again = run({"notify"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "");

    // The Saab's coolant check comes in: a new list.
    EXPECT_EQ(run({"notify", "--within", "200"}).out, run({"due", "--within", "200"}).out);
    // A new reading changes the miles to go, not what is due: nothing new.
    writeFile("HISTORY.CSV", readFile("HISTORY.CSV") + "2026-01-06T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9100,01-06-2026,,\r\n");
    EXPECT_EQ(run({"notify", "--within", "200"}).out, "");
    // Without --within the coolant check leaves the list: changed again.
    EXPECT_EQ(run({"notify"}).out, run({"due"}).out);
}

TEST_F(Notify, AListThatBecameEmptyIsDeliveredOnce) {
    ASSERT_EQ(run({"notify"}).status, 0);
    writeFile("FORDTAUR.90", testing::carFileBytes(9000));  // every item serviced at the reading
    const testing::Outcome done = run({"notify"});
    EXPECT_EQ(done.out, "Nothing is overdue.\n");
    EXPECT_EQ(readFile("NOTIFY.STATE"), stateHeader + dayAgo(0) + ",,,,,\r\n");
    EXPECT_EQ(run({"notify", "--repeat-days", "0"}).out, "");
    // Nothing due on the first run is nothing to tell.
    std::filesystem::remove("NOTIFY.STATE");
    EXPECT_EQ(run({"notify"}).out, "");
    EXPECT_FALSE(std::filesystem::exists("NOTIFY.STATE"));
}

TEST_F(Notify, TheSameListIsDeliveredAgainOnceItIsRepeatDaysOld) {
    const struct {
        long daysAgo;
        std::vector<std::string> arguments;
        bool delivered;
    } cases[] = {
        {6, {"notify"}, false},
        {7, {"notify"}, true},
        {40, {"notify"}, true},
        {1, {"notify", "--repeat-days", "2"}, false},
        {2, {"notify", "--repeat-days", "2"}, true},
        {0, {"notify", "--repeat-days", "0"}, true},
        {-3, {"notify"}, false},  // delivered "later": a clock set back
    };
    const std::string due = run({"due"}).out;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.daysAgo) + " days ago, " + c.arguments.back());
        writeFile("NOTIFY.STATE", fordOverdue(dayAgo(c.daysAgo)));
        const testing::Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, c.delivered ? due : "");
        EXPECT_EQ(readFile("NOTIFY.STATE"), fordOverdue(dayAgo(c.delivered ? 0 : c.daysAgo)));
    }
    // An empty list is not repeated.
    writeFile("FORDTAUR.90", testing::carFileBytes(9000));
    writeFile("NOTIFY.STATE", stateHeader + dayAgo(30) + ",,,,,\r\n");
    EXPECT_EQ(run({"notify"}).out, "");
}

TEST_F(Notify, TheListGoesToTheCommandsInputAndTheStateOnlyAfterItExitedZero) {
    const std::string due = run({"due"}).out;
    const testing::Outcome delivered = run({"notify", "--", "sh", "-c", "cat >received"});
    EXPECT_EQ(delivered.status, 0);
    EXPECT_EQ(delivered.out, "");
    EXPECT_EQ(readFile("received"), due);
    EXPECT_EQ(readFile("NOTIFY.STATE"), fordOverdue(dayAgo(0)));

    // A state of last week: due again, and each failure keeps it as it was.
    const std::string lastWeek = fordOverdue(dayAgo(7));
    const std::string tryAgain = "; the list is delivered again next time\n";
    const struct {
        std::vector<std::string> command;
        std::string err;
    } failures[] = {
        {{"sh", "-c", "cat >/dev/null; echo 'no route to host' >&2; exit 3"},
         "no route to host\nkelvoran: the command 'sh' exited with status 3" + tryAgain},
        {{"sh", "-c", "kill -KILL $$"}, "kelvoran: the command 'sh' was ended by signal 9" + tryAgain},
        {{"no-such-mailer-here"}, "kelvoran: the command 'no-such-mailer-here' cannot be started: No such file or directory" + tryAgain},
        // Ends without reading a byte: its status tells, not the broken pipe.
        {{"false"}, "kelvoran: the command 'false' exited with status 1" + tryAgain},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.command.back());
        writeFile("NOTIFY.STATE", lastWeek);
        std::vector<std::string> arguments = {"notify", "--"};
        arguments.insert(arguments.end(), f.command.begin(), f.command.end());
        const testing::Outcome failed = run(arguments);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, f.err);
        EXPECT_EQ(readFile("NOTIFY.STATE"), lastWeek);
    }
    // One that takes the list and exits 0 without reading it all is a delivery.
    writeFile("NOTIFY.STATE", lastWeek);
    EXPECT_EQ(run({"notify", "--", "true"}).status, 0);
    EXPECT_EQ(readFile("NOTIFY.STATE"), fordOverdue(dayAgo(0)));
}

TEST_F(Notify, ACommandThatDoesNotEndInTimeIsStoppedAndCountsAsFailed) {
    const struct {
        std::vector<std::string> command;
    } hanging[] = {
        {{"sleep", "30"}},
        // Deaf to SIGTERM, and reading nothing of a list larger than a pipe holds: SIGKILL ends it.
        {{"sh", "-c", "trap '' TERM; sleep 30"}},
    };
    for (const auto& h : hanging) {
        SCOPED_TRACE(h.command.back());
        std::filesystem::remove("NOTIFY.STATE");
        const auto start = std::chrono::steady_clock::now();
        const testing::Outcome stopped = runLimited(h.command, {0.4, 0.3});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(stopped.status, 1);
        EXPECT_EQ(stopped.err, "kelvoran: the command '" + h.command.front() +
                                   "' did not end within 0.4 seconds and was stopped; the list is delivered again next time\n");
        EXPECT_LT(seconds, 3.0);
        EXPECT_FALSE(std::filesystem::exists("NOTIFY.STATE"));
    }
}

TEST_F(Notify, ADamagedStateIsNamedAndLeftAsItIs) {
    const struct {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"Car file,Item\r\n", "damaged: its first line is not the header"},
        {"", "damaged: it is empty"},
        {stateHeader, "damaged: it has no row"},
        {stateHeader + "12-31-2026,FORDTAUR.90,4,Power Steering,miles,yes\r\n",
         "damaged: line 2 is not a day (yyyy-mm-dd) and an entry"},
        {stateHeader + dayAgo(1) + ",FORDTAUR.90,18,Power Steering,miles,yes\r\n",
         "damaged: line 2 is not a car file, an item (1 to 17), a part name, a rule and yes or no"},
        {stateHeader + dayAgo(1) + ",FORDTAUR.90,4,Power Steering,soon,yes\r\n",
         "damaged: line 2 is not a car file, an item (1 to 17), a part name, a rule and yes or no"},
        {fordOverdue(dayAgo(1)) + dayAgo(2) + ",FORDTAUR.90,1,Air Filter,miles,no\r\n",
         "damaged: line 9 gives another day than the rows before it"},
        {stateHeader + dayAgo(1) + ",,,,,\r\n" + dayAgo(1) + ",FORDTAUR.90,1,Air Filter,miles,no\r\n",
         "damaged: line 3 is beside a row of a list that held nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile("NOTIFY.STATE", c.bytes);
        const testing::Outcome damaged = run({"notify", "--", "sh", "-c", "cat >received"});
        EXPECT_EQ(damaged.status, 2);
        EXPECT_EQ(damaged.err, "kelvoran: NOTIFY.STATE: " + c.why + "\n");
        EXPECT_EQ(readFile("NOTIFY.STATE"), c.bytes);
        EXPECT_FALSE(std::filesystem::exists("received"));
    }
    // Read back as written, under another case of its name too.
    std::filesystem::remove("NOTIFY.STATE");
    writeFile("notify.state", fordOverdue(dayAgo(1)));
    EXPECT_EQ(run({"notify"}).out, "");
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG", "SAAB900_.79", "notify.state"}));
}

TEST_F(Notify, ArgumentsAndFilesGiveTheirStatuses) {
    testing::expectStatuses({
        {{"notify", "--repeat-days", "-1"}, 2, "kelvoran: --repeat-days takes a number of days, 0 or more\n"},
        {{"notify", "--within", "-1"}, 2, "kelvoran: --within takes a number of miles, 0 or more\n"},
        {{"notify", "--car", "1"}, 2, "Usage"},
        {{"notify", "--repeat-days", "x"}, 2, "Usage"},
    });
    std::filesystem::remove("SAAB900_.79");
    const testing::Outcome missing = run({"notify", "--", "sh", "-c", "cat >received"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "kelvoran: SAAB900_.79: not found\n");
    EXPECT_FALSE(std::filesystem::exists("received"));
    EXPECT_FALSE(std::filesystem::exists("NOTIFY.STATE"));
}

TEST_F(Notify, JsonDeliversWhatDueJsonWrites) {
    const std::string json = run({"due", "--json"}).out;
    EXPECT_EQ(run({"notify", "--json"}).out, json);
    // The list compared is the same in either form.
    EXPECT_EQ(run({"notify"}).out, "");
}

}  // namespace
}  // namespace kelvoran
