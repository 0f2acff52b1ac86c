// The records on their way to the history: services held until their car
// file is saved, records the history refused kept in order for the next
// append, and the trouble told once.
#include "core/pending_history.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

// Every field but the mileage is fixed, so two records compare equal only when their mileages
// match, and the tests can check order by that one value.
HistoryRecord reading(const std::string& mileage) {
    return {"2026-12-25T08:15:03", "FORDTAUR.90", "FORD", "TAURUS", "1990", "odometer", "", "", mileage, "12-25-2026", "", ""};
}

TEST(PendingHistory, StoredServicesWaitUntilTheyAreTakenAndTouchNoFile) {
    testing::DataDirectory directory;
    PendingHistory pending;
    pending.storeService(reading("1"));
    pending.storeService(reading("2"));
    EXPECT_EQ(pending.unsavedServices(), (std::vector<HistoryRecord>{reading("1"), reading("2")}));
    EXPECT_FALSE(std::filesystem::exists(historyFileName));
    // Looking at the unsaved services above left them in place; taking them hands over both in the
    // order stored and empties the list, so a second take cannot yield a record twice.
    EXPECT_EQ(pending.takeSavedServices(), (std::vector<HistoryRecord>{reading("1"), reading("2")}));
    EXPECT_TRUE(pending.unsavedServices().empty());
    EXPECT_TRUE(pending.takeSavedServices().empty());
}

TEST(PendingHistory, RefusedRecordsGoFirstInTheNextAppendThatWorks) {
    testing::DataDirectory directory;
    testing::FakeHostFiles files;
    PendingHistory pending;
    // Only one append is refused, so the later one through the same host succeeds.
    files.failOnce(testing::HostCall::appendRecords, EROFS);
    EXPECT_THROW(pending.append(files, {reading("1"), reading("2")}), HistoryError);
    EXPECT_EQ(pending.waiting(), (std::vector<HistoryRecord>{reading("1"), reading("2")}));
    // Only the third record is passed here; the first two come from those kept when the append
    // threw.
    pending.append(files, {reading("3")});
    EXPECT_TRUE(pending.waiting().empty());
    // Comparing the whole file also catches a repeated header or record.
    EXPECT_EQ(testing::readFile(historyFileName), std::string(historyHeader) + "\r\n" + historyLine(reading("1")) +
                                                      historyLine(reading("2")) + historyLine(reading("3")));
}

TEST(PendingHistory, TheTroubleIsToldOnce) {
    PendingHistory pending;
    // Asking is what uses up the first answer.
    EXPECT_TRUE(pending.firstTrouble());
    EXPECT_FALSE(pending.firstTrouble());
}

}  // namespace
}  // namespace kelvoran
