#include "files/disk_file.hpp"

#include "errors/errors.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

namespace {
constexpr char endOfFile = 26;
// Buffered bytes beyond this are handed on before the close.
constexpr std::size_t flushThreshold = 64 * 1024;
// The longest text one item may hold; a longer one is a damaged file.
constexpr std::size_t maxItemBytes = 32767;

}  // namespace

DiskWriter::DiskWriter(HostFiles& files, const std::string& name) : files_(files) {
    if (const int error = files_.createTemporary(name, temporary_); error != 0) {
        temporary_ = {};
        raiseError(errorNumberForErrno(error, FileAction::writing));
    }
}

DiskWriter::~DiskWriter() {
    if (temporary_.fd >= 0) files_.close(temporary_.fd);
    if (!temporary_.name.empty()) files_.remove(temporary_.name);
}

void DiskWriter::put(std::string_view bytes) {
    // A failed write may have put part of pending_ in the file, so it is not tried again: later
    // calls raise the same error.
    if (failure_ != 0) raiseError(failure_);
    pending_.append(bytes);
    if (pending_.size() >= flushThreshold) flushPending();
}

void DiskWriter::flushPending() {
    if (const int error = files_.write(temporary_.fd, pending_); error != 0) {
        failure_ = errorNumberForErrno(error, FileAction::writing);
        raiseError(failure_);
    }
    pending_.clear();
}

void DiskWriter::finish() {
    if (failure_ != 0) return;
    flushPending();
    int error = files_.sync(temporary_.fd);
    const int closeError = files_.close(temporary_.fd);
    // Reset before the errors are looked at, so that the destructor does not close the descriptor
    // a second time.
    temporary_.fd = -1;
    if (error == 0) error = closeError;
    if (error == 0) error = files_.rename(temporary_.name, temporary_.replaces);
    if (error != 0) {
        failure_ = errorNumberForErrno(error, FileAction::writing);
        raiseError(failure_);
    }
    // The rename has used up the temporary name; left empty, it gives the destructor nothing to
    // remove.
    temporary_.name.clear();
}

DiskReader::DiskReader(HostFiles& files, const std::string& name) {
    if (const int error = files.readFile(name, input_); error != 0)
        raiseError(errorNumberForErrno(error, FileAction::reading));
}

// Byte 26 ends the input even when more bytes follow it.
bool DiskReader::atEnd() const { return position_ >= input_.size() || input_[position_] == endOfFile; }

// One item's bytes: blanks skipped, a quoted text or a run up to a comma or
// carriage return (a number also stops at a blank), then its separator consumed.
// The item is found first and then taken whole, so that it holds no more
// memory than its bytes (a file at the limit is thousands of long items).
std::string DiskReader::readItem(bool number) {
    while (!atEnd() && input_[position_] == ' ') ++position_;
    if (atEnd()) raiseError(err::inputPastEnd);
    std::string item;
    bool skipBlanksAfter = false;
    if (!number && input_[position_] == '"') {
        const std::size_t start = ++position_;
        while (!atEnd() && input_[position_] != '"') {
            if (++position_ - start > maxItemBytes) raiseError(err::overflow);
        }
        item.assign(input_, start, position_ - start);
        if (!atEnd()) {
            ++position_;
            skipBlanksAfter = true;
        }
    } else {
        // NULs are dropped, and line feeds from a text.
        auto dropped = [number](char c) { return c == '\0' || (!number && c == '\n'); };
        const std::size_t start = position_;
        std::size_t kept = 0;
        for (; !atEnd(); ++position_) {
            const char c = input_[position_];
            if (c == ',' || c == '\r') break;
            if (number && c == ' ') {
                skipBlanksAfter = true;
                break;
            }
            if (dropped(c)) continue;
            if (++kept > maxItemBytes) raiseError(err::overflow);
        }
        if (kept == position_ - start) {
            item.assign(input_, start, kept);
        } else {
            item.reserve(kept);
            for (std::size_t i = start; i < position_; ++i) {
                if (!dropped(input_[i])) item += input_[i];
            }
        }
        if (!number) item.erase(item.find_last_not_of(' ') + 1);
    }
    if (skipBlanksAfter) {
        while (!atEnd() && input_[position_] == ' ') ++position_;
    }
    if (atEnd()) return item;
    if (input_[position_] == ',') {
        ++position_;
    } else if (input_[position_] == '\r') {
        ++position_;
        if (position_ < input_.size() && input_[position_] == '\n') ++position_;
    }
    return item;
}

}  // namespace kelvoran
