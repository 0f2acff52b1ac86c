/*
 * Finds a table in the directory listing, reads it whole and replaces it whole, turning error
 * numbers and a raised RunError into message texts. An empty text means no failure, and readTable
 * and replaceTable rely on that to decide whether to throw.
 */
#include "files/table_file.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "errors/errors.hpp"
#include "files/disk_file.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

namespace {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

}  // namespace

std::string dataFileIn(HostFiles& files, std::string_view fileName) {
    std::vector<std::string> names;
    if (files.listDirectory(names) == 0) {
        if (std::find(names.begin(), names.end(), fileName) != names.end()) return std::string(fileName);
        // Of two spellings, always the same one.
        std::sort(names.begin(), names.end());
        // With Units.csv and units.csv there, a search for UNITS.CSV gives Units.csv, as capitals
        // sort first.
        for (const std::string& name : names)
            if (sameName(name, fileName)) return name;
    }
    return std::string(fileName);
}

std::optional<std::string> readWholeFile(HostFiles& files, const std::string& name, std::string& failure) {
    std::string bytes;
    const int error = files.readFile(name, bytes);
    // A missing file leaves failure untouched: only an empty failure tells it from a read error.
    if (error == ENOENT) return std::nullopt;
    if (error != 0) {
        failure = errorMessage(errorNumberForErrno(error, FileAction::reading));
        return std::nullopt;
    }
    return bytes;
}

std::string replaceWholeFile(HostFiles& files, const std::string& name, std::string_view bytes) {
    try {
        DiskWriter writer(files, name);
        writer.write(bytes, false);
        writer.finish();
    } catch (const RunError& error) {
        return errorMessage(error.number());
    }
    return {};
}

}  // namespace kelvoran
