/*
 * Formats text for byte devices and counts the column where the next byte lands, from which a pad
 * works out its blanks; the derived target's put sends the bytes.
 */
#include "files/channel_target.hpp"

#include <algorithm>

#include "errors/errors.hpp"
#include "text/columns.hpp"

namespace kelvoran {

namespace {
constexpr std::string_view crlf = "\r\n";
// Without a line width the column of a pad wraps here.
constexpr int columnLimit = 255;
}  // namespace

std::string ChannelTarget::readItem(bool) { raiseError(err::inputPastEnd); }

void ByteTarget::write(std::string_view text, bool lineEnd) {
    std::string bytes(text);
    if (lineEnd) bytes += crlf;
    put(bytes);
    column_ = lineEnd ? 1 : columnAfter(column_ + static_cast<long long>(text.size()));
}

void ByteTarget::padToColumn(int column) {
    const int target = padTarget(column, columnLimit);
    std::string bytes;
    long long at = column_;
    // Past the target, the pad moves to a new line: from column 30 to target 10 it sends CR LF and
    // 9 blanks.
    if (at > target) {
        bytes += crlf;
        at = 1;
    }
    bytes.append(static_cast<std::size_t>(target - at), ' ');
    put(bytes);
    column_ = target;
}

void ByteTarget::endLine() {
    put(crlf);
    column_ = 1;
}

}  // namespace kelvoran
