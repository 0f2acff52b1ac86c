// Which records of the history count. The history is only appended to, so two
// kinds of record change what the records before them mean:
// - an `added` or `deleted` record ends the records of its car file before it:
//   a car deleted and one added later under the same file name are two cars,
//   and only the later one's records count for the car listed now;
// - a `void` record cancels the earlier service or odometer reading of its car
//   whose Recorded its Date holds, of its item (none for a reading).
// Every reader of a car's services and readings goes through here. It takes
// two passes over the file: the first finds where each car's records start and
// what the voids cancel, the second visits. What the passes keep does not grow
// with the file's records, only with its void records (one key each).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "files/history_file.hpp"

namespace kelvoran {

class HostFiles;

class CountingRecords {
public:
    // The records that count now for the cars of these files (as the Car
    // file field holds them, compared exactly): from each one's last added or
    // deleted record on, that record included (from its first record when it
    // has neither), without those a void cancels. Void records are visited.
    static CountingRecords ofCars(HostFiles& files, std::vector<std::string> carFiles);
    // Every record of every car, a deleted car's and the earlier cars' of a
    // file name included, without those a void cancels.
    static CountingRecords everyCar(HostFiles& files);

    // False when there is no history.
    bool exists() const { return lastLine_ != 0; }

    // Visits the records in file order; with an event, only that event's (the
    // other lines are passed over unparsed). Records appended since the first
    // pass are not visited, so that every visit sees the same records.
    // HistoryError when the history cannot be read or is not a history.
    void visit(HostFiles& files, const HistoryVisit& visit, std::string_view event = {}) const;

private:
    // Car file, Recorded, item: what a void names.
    using VoidKey = std::tuple<std::string, std::string, std::string>;

    explicit CountingRecords(std::vector<std::string> carFiles, bool everyCar);
    void findStartsAndVoids(HostFiles& files);
    bool counts(const HistoryRecord& record, std::uint64_t line) const;
    bool isOurs(std::string_view carFile) const;
    // Whether a raw line may be one of the cars' records, told from its Car
    // file as it stands where no quote comes first (parsed otherwise).
    bool mayBeOurs(std::string_view line) const;

    // Looked up for every line: hashed, and by views.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> carFiles_;
    bool everyCar_ = false;
    std::map<std::string, std::uint64_t> starts_;  // car file: line of its last added or deleted record
    // The line of the last void of each; looked up by views, so that no key is
    // made for every record visited.
    struct VoidKeyLess {
        using is_transparent = void;
        using Views = std::tuple<std::string_view, std::string_view, std::string_view>;
        static Views views(const VoidKey& key) { return {std::get<0>(key), std::get<1>(key), std::get<2>(key)}; }
        static const Views& views(const Views& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return views(a) < views(b); }
    };
    std::map<VoidKey, std::uint64_t, VoidKeyLess> voids_;
    std::uint64_t lastLine_ = 0;                    // 0: no history
};

// The records that count for the car of this file now, in file order, as
// CountingRecords::ofCars visits them; with an event, only that event's.
// False when there is no history; HistoryError when it cannot be read or is
// not a history.
bool readCurrentRecords(HostFiles& files, std::string_view carFile, const HistoryVisit& visit,
                        std::string_view event = {});

// What a void can cancel: a service or an odometer reading.
bool isVoidable(const HistoryRecord& record);

// The void record that cancels this record, recorded at `recorded`.
HistoryRecord voidRecordOf(const HistoryRecord& record, const std::string& recorded);

}  // namespace kelvoran
