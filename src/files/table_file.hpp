// The tables the program keeps beside the car files (INTERVALS.CSV,
// UNITS.CSV, NOTIFY.STATE): found whatever their letter case, read whole, and
// replaced whole as the car files are. Each table names its own error type,
// constructed from the file's name and the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

class HostFiles;

// The file's name as the directory spells it; fileName itself when there is
// none yet (or the directory cannot be listed).
std::string dataFileIn(HostFiles& files, std::string_view fileName);

// The bytes of the file, none where it does not exist; where it cannot be
// read, the reason in failure.
std::optional<std::string> readWholeFile(HostFiles& files, const std::string& name, std::string& failure);

// Replaces the file (temporary file, sync, rename, links followed); the
// reason where that failed, empty when it is done.
std::string replaceWholeFile(HostFiles& files, const std::string& name, std::string_view bytes);

template <class Error>
std::optional<std::string> readTable(HostFiles& files, const std::string& name) {
    std::string failure;
    std::optional<std::string> bytes = readWholeFile(files, name, failure);
    if (!failure.empty()) throw Error(name, failure);
    return bytes;
}

template <class Error>
void replaceTable(HostFiles& files, const std::string& name, std::string_view bytes) {
    if (const std::string failure = replaceWholeFile(files, name, bytes); !failure.empty()) throw Error(name, failure);
}

}  // namespace kelvoran
