// Where the data files are, as the user gave it (--data-dir or
// KELVORAN_DATA_DIR): what a message names the directory and its files by. The
// process has entered the directory by then, so the files themselves are opened
// by their own names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

class DataLocation {
public:
    DataLocation() = default;  // the current directory
    // start: the directory the process started in, before it entered the data directory.
    explicit DataLocation(std::string given, std::string start = {})
        : given_(std::move(given)), start_(std::move(start)) {}

    // The directory: as given, or the current directory's path.
    std::string name() const;
    // A data file's name (code page 437) in UTF-8: in the data directory when
    // one was given ("cars/FORDTAUR.90"), as it is otherwise.
    std::string fileName(std::string_view name) const;
    // A path the user gave on the command line, as the process reaches it
    // from the data directory: a relative one from where the user started it.
    std::string userPath(const std::string& path) const;

private:
    std::optional<std::string> given_;
    std::string start_;
};

}  // namespace kelvoran
