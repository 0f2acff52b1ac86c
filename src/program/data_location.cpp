/*
 * Names directories and files by joining strings; only name() asks the system, and only when no
 * directory was given.
 */
#include "program/data_location.hpp"

#include <filesystem>

#include "text/cp437.hpp"

namespace kelvoran {

std::string DataLocation::name() const {
    if (given_) return *given_;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

std::string DataLocation::fileName(std::string_view name) const {
    std::string shown = cp437ToUtf8(name);
    if (!given_) return shown;
    // An empty given_ gets no slash, which would turn the name into a path from the root.
    return *given_ + (given_->empty() || given_->back() == '/' ? "" : "/") + shown;
}

std::string DataLocation::userPath(const std::string& path) const {
    if (start_.empty() || path.starts_with('/')) return path;
    return start_ + (start_.ends_with('/') ? "" : "/") + path;
}

}  // namespace kelvoran
