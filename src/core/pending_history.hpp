// The records on their way to the history. A service stored on F5 waits for
// the car file that holds it to be saved: the history never tells of a
// service the car file lost. A record the history could not take waits for
// the next append. Of a history that cannot be kept the user hears once a run.
#pragma once

#include <vector>

#include "files/history_file.hpp"

namespace kelvoran {

class HostFiles;

class PendingHistory {
public:
    // A service stored on F5, its car filled in.
    void storeService(HistoryRecord service);
    // The services stored on F5 whose car file is not saved yet, oldest first.
    const std::vector<HistoryRecord>& unsavedServices() const { return services_; }
    // The stored services, handed over once their car file is saved; none are left stored.
    std::vector<HistoryRecord> takeSavedServices();

    // Appends the records after those still waiting, in one write. When the
    // history refuses them, they all wait for the next append and the
    // HistoryError goes on to the caller.
    void append(HostFiles& files, std::vector<HistoryRecord> records);
    // The records the history has not taken yet, oldest first. An append
    // reported failed may have written them all the same (its sync failed):
    // the history may end with the first of them.
    const std::vector<HistoryRecord>& waiting() const { return waiting_; }

    // True the first time a run: the trouble with the history is to be told now.
    bool firstTrouble();

private:
    std::vector<HistoryRecord> services_;
    std::vector<HistoryRecord> waiting_;
    bool troubleTold_ = false;
};

}  // namespace kelvoran
