// The records of a CSV export as other programs write them, fed block by block
// so that a file of any size is read in little memory: a byte-order mark, CR LF
// or LF, fields in double quotes holding separators, quotes and line breaks,
// and a separator of the exporter's choosing (',' or ';'), which the first
// line tells.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

// The file cannot be read as an export at all: the message, without the file's name.
struct ExportTrouble {
    std::string message;
};

// Past these the file is no export: a first line longer than any header, a
// record longer than any a tracker writes (a quote left open swallowing the
// rest of the file, or a file of one endless line).
inline constexpr std::size_t longestHeader = 64 * 1024;
inline constexpr std::size_t longestRecord = 1024 * 1024;

class ExportRecords {
public:
    struct Record {
        int line;  // where it starts, from 1
        std::vector<std::string> fields;
        bool misplacedQuote;  // text after a closing quote
    };
    // The first line (without its mark and line end) gives the separator.
    using Separator = std::function<char(std::string_view firstLine)>;
    using Visit = std::function<void(Record& record)>;

    ExportRecords(Separator separator, Visit visit) : separator_(std::move(separator)), visit_(std::move(visit)) {}

    // ExportTrouble for bytes no text holds (a binary file), a first line
    // past longestHeader or a record past longestRecord.
    void feed(std::string_view block);
    // At the end: the last record, with or without its line end; ExportTrouble
    // for a quote left open.
    void finish();

private:
    void take(std::string_view bytes);
    void endField();
    void endRecord();

    Separator separator_;
    Visit visit_;
    bool started_ = false;  // the first line is known and its separator chosen
    std::string firstLine_;
    char separator_char_ = ',';

    enum class State { fieldStart, unquoted, quoted, quoteSeen } state_ = State::fieldStart;
    Record record_{1, {}, false};
    std::string field_;
    std::size_t recordBytes_ = 0;
    int line_ = 1;
    bool anyBytes_ = false;  // of the record under way
};

}  // namespace kelvoran
