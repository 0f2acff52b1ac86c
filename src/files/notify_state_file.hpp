// NOTIFY.STATE: what `notify` last delivered and on which day, so that the
// same list is not delivered again until it changes or grows old. A table
// replaced whole as the car files are (a temporary file, synced, renamed over
// it); CSV as HISTORY.CSV is: a header row, CR LF, texts in UTF-8. One row
// per rule of an item that the list held, each with the day of the delivery;
// a list that held nothing is one row with the day alone.
#pragma once

#include <compare>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/date.hpp"

namespace kelvoran {

class HostFiles;

inline constexpr const char* notifyStateFileName = "NOTIFY.STATE";
inline constexpr std::string_view notifyStateHeader = "Delivered,Car file,Item,Part name,Rule,Overdue";

// One rule of an item as it was delivered.
struct NotifiedEntry {
    std::string carFile;  // as the history's Car file field holds it (UTF-8)
    int item = 0;         // 1 to 17
    std::string partName;
    std::string rule;     // miles, date or estimate
    bool overdue = false;
    auto operator<=>(const NotifiedEntry&) const = default;
};

struct NotifyState {
    Date delivered;
    std::vector<NotifiedEntry> entries;  // in the order of the list
    bool operator==(const NotifyState&) const = default;
};

// NOTIFY.STATE cannot be read or written, or is not such a table; what()
// names the file and why.
class NotifyStateError : public std::runtime_error {
public:
    NotifyStateError(const std::string& file, const std::string& reason)
        : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, reason_;
};

// The state of the file's bytes; NotifyStateError (under the name given) for a
// first line that is not the header, a row that is not a day (yyyy-mm-dd), a
// car file, an item of 1 to 17, a part name, a rule and yes or no, a row with
// another day than the first, or none at all: the file is damaged, and is
// never written over.
NotifyState notifyStateFromBytes(const std::string& name, std::string_view bytes);

// The whole file as the program writes it.
std::string notifyStateBytes(const NotifyState& state);

// The state of the file; none when there is no file.
std::optional<NotifyState> readNotifyState(HostFiles& files);

// Replaces the file with the state; NotifyStateError when that fails, and the
// file is then as it was.
void writeNotifyState(HostFiles& files, const NotifyState& state);

// The file's name in the current directory as the directory spells it.
std::string notifyStateFileIn(HostFiles& files);

}  // namespace kelvoran
