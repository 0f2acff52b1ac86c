/*
 * Keeps two queues, services awaiting a saved car file and records awaiting the history, and
 * empties each only when its records move on.
 */
#include "core/pending_history.hpp"

#include <iterator>
#include <utility>

namespace kelvoran {

void PendingHistory::storeService(HistoryRecord service) { services_.push_back(std::move(service)); }

std::vector<HistoryRecord> PendingHistory::takeSavedServices() { return std::exchange(services_, {}); }

void PendingHistory::append(HostFiles& files, std::vector<HistoryRecord> records) {
    waiting_.insert(waiting_.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    appendHistory(files, waiting_);
    // An exception from the write skips this line, which is what keeps the records.
    waiting_.clear();
}

bool PendingHistory::firstTrouble() { return !std::exchange(troubleTold_, true); }

}  // namespace kelvoran
