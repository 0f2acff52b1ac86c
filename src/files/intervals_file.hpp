// INTERVALS.CSV: the time interval of the items that have one, in whole
// months, beside the miles of their car files. A table replaced whole as the
// car files are (a temporary file, synced, renamed over it, links followed);
// CSV as HISTORY.CSV is: a header row, CR LF, texts in UTF-8.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

class HostFiles;

inline constexpr const char* intervalsFileName = "INTERVALS.CSV";
inline constexpr std::string_view intervalsHeader = "Car file,Item,Part name,Months";
inline constexpr int mostMonths = 120;

// One item's interval. The part name is the item's when the interval was set:
// an item renamed since (in F3) no longer has the part name beside it.
struct IntervalRow {
    std::string carFile;  // as the history's Car file field holds it (UTF-8)
    int item = 0;         // 1 to 17
    std::string partName;
    int months = 0;  // 1 to mostMonths
    bool operator==(const IntervalRow&) const = default;
};

// Every row, ordered by car file and item, each key once.
class TimeIntervals {
public:
    // The row of that item; nullptr when it has no time interval.
    const IntervalRow* find(std::string_view carFile, int item) const;
    // Sets the months (0 takes the interval away) and the part name beside them.
    void set(std::string_view carFile, int item, std::string_view partName, int months);
    // Takes every row of the car file away; false when it had none.
    bool removeCar(std::string_view carFile);
    std::vector<IntervalRow> rowsOf(std::string_view carFile) const;
    const std::vector<IntervalRow>& rows() const { return rows_; }

private:
    std::vector<IntervalRow> rows_;
};

// INTERVALS.CSV cannot be read or written, or is not a table of intervals;
// what() names the file and why.
class IntervalsError : public std::runtime_error {
public:
    IntervalsError(const std::string& file, const std::string& reason)
        : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, reason_;
};

// The file's name in the current directory as the directory spells it
// (INTERVALS.CSV when there is none yet).
std::string intervalsFileIn(HostFiles& files);

// The rows of the file's bytes. A byte-order mark, LF line ends and a last line
// without its line end are taken; blank lines are passed over, and an empty
// file has no rows. IntervalsError
// (under the name given) for a first line that is not the header, a row that
// is not a car file, an item of 1 to 17, a part name and 1 to 120 months, or
// a key given twice: the file is damaged, and is never written over.
TimeIntervals intervalsFromBytes(const std::string& name, std::string_view bytes);

// The whole file as the program writes it: the header, then each row.
std::string intervalsBytes(const TimeIntervals& intervals);

// The table of the file; none when there is no file. IntervalsError when it
// cannot be read or is damaged.
std::optional<TimeIntervals> readIntervals(HostFiles& files);

// Replaces the file with the table; IntervalsError when that fails, and the
// file is then as it was.
void writeIntervals(HostFiles& files, const TimeIntervals& intervals);

// Takes a car file's rows out of the file, and writes it only when it held
// some: without the file, nothing is made. IntervalsError as above, and a
// damaged file stays as it is.
void removeCarIntervals(HostFiles& files, std::string_view carFile);

}  // namespace kelvoran
