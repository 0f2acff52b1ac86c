/*
 * Cuts CSV text that arrives in blocks into records, byte by byte, and hands each record to a
 * callback when it ends. The first line is held back until it is whole, because the separator is
 * chosen from it; it then runs through the same state machine as the rest. The state, the field
 * and the record under way outlive a call, so a block may end anywhere, even between two quotes.
 * Blocks are fed in order, and finish is called after the last one.
 */
#include "text/export_records.hpp"

#include <algorithm>

namespace kelvoran {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Control bytes other than tab and the line ends are in no text export.
bool isBinary(std::string_view block) {
    // A zero byte counts as binary, so ASCII text stored as UTF-16 is refused; bytes from 0x80 up
    // pass.
    return std::any_of(block.begin(), block.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
    });
}

}  // namespace

void ExportRecords::feed(std::string_view block) {
    if (isBinary(block)) throw ExportTrouble{"holds bytes that no text holds: a binary file, not a CSV export"};
    if (started_) {
        take(block);
        return;
    }
    const std::size_t end = block.find('\n');
    // Without a line end, end is npos, the largest size, and min takes the whole block. Testing
    // before the append keeps firstLine_ bounded.
    if (firstLine_.size() + std::min(end, block.size()) > longestHeader + byteOrderMark.size() + 1)
        throw ExportTrouble{"its first line runs past " + std::to_string(longestHeader / 1024) +
                            " KiB: not the header of an export"};
    firstLine_.append(block.substr(0, end == std::string_view::npos ? block.size() : end + 1));
    if (end == std::string_view::npos) return;
    finish();  // the first line is whole: start on it
    take(block.substr(end + 1));
}

void ExportRecords::finish() {
    if (!started_) {
        started_ = true;
        std::string line;
        line.swap(firstLine_);
        if (line.size() >= byteOrderMark.size() && line.compare(0, byteOrderMark.size(), byteOrderMark) == 0)
            line.erase(0, byteOrderMark.size());
        std::string_view header = line;
        while (header.ends_with('\n') || header.ends_with('\r')) header.remove_suffix(1);
        separator_char_ = separator_(header);
        // A line end here means that feed made the call and more may follow; without one the input
        // is over, and the last record is closed below.
        const bool whole = line.ends_with('\n');
        take(line);
        if (whole) return;  // the rest of the file follows
    }
    if (state_ == State::quoted)
        throw ExportTrouble{"line " + std::to_string(record_.line) + ": a quote opened there is never closed: not CSV"};
    if (anyBytes_) endRecord();
}

void ExportRecords::take(std::string_view bytes) {
    for (const char c : bytes) {
        // Line breaks inside quotes count too, and only endRecord resets the count.
        if (++recordBytes_ > longestRecord)
            throw ExportTrouble{"line " + std::to_string(record_.line) + ": its record runs past " +
                                std::to_string(longestRecord / 1024 / 1024) + " MiB (a quote left open?): not an export"};
        anyBytes_ = true;
        switch (state_) {
            case State::quoted:
                if (c == '"')
                    state_ = State::quoteSeen;
                else
                    field_ += c;
                if (c == '\n') ++line_;
                break;
            case State::quoteSeen:
                // A doubled quote stands for one: "a""b" gives a"b.
                if (c == '"') {
                    field_ += '"';
                    state_ = State::quoted;
                    break;
                }
                if (c == '\r') break;  // before the line end
                // "ab"c is kept as abc and flagged, and the field goes on unquoted.
                if (c != separator_char_ && c != '\n') {
                    record_.misplacedQuote = true;
                    field_ += c;
                    state_ = State::unquoted;
                    break;
                }
                [[fallthrough]];
            case State::fieldStart:
            case State::unquoted:
                // A quote opens a quoted field only as its first byte; later in an unquoted field
                // it is plain text.
                if (c == '"' && state_ == State::fieldStart) {
                    state_ = State::quoted;
                } else if (c == separator_char_) {
                    endField();
                } else if (c == '\n') {
                    if (state_ == State::unquoted && field_.ends_with('\r')) field_.pop_back();
                    ++line_;
                    endRecord();
                } else {
                    field_ += c;
                    state_ = State::unquoted;
                }
                break;
        }
    }
}

void ExportRecords::endField() {
    record_.fields.push_back(std::move(field_));
    // A moved-from string has no specified content, so it is emptied before the next field.
    field_.clear();
    state_ = State::fieldStart;
}

void ExportRecords::endRecord() {
    if (state_ == State::unquoted && field_.ends_with('\r')) field_.pop_back();
    endField();
    visit_(record_);
    record_.fields.clear();
    record_.misplacedQuote = false;
    // line_ has already counted the line end, so this is where the next record starts.
    record_.line = line_;
    recordBytes_ = 0;
    anyBytes_ = false;
}

}  // namespace kelvoran
