/*
 * Builds new byte strings from views, or edits one in place, turning 1-based positions into
 * offsets just before use. Arguments are checked first, so an error leaves before any text is made
 * or changed. Counts that run past the end are cut by clipped instead of being refused.
 */
#include "text/text_ops.hpp"

#include <algorithm>
#include <cstddef>

#include "errors/errors.hpp"

namespace kelvoran {

namespace {

void requireNonNegative(int n) {
    if (n < 0) raiseError(err::illegalFunctionCall);
}

// A count clipped to the length of the text it is taken from.
std::size_t clipped(int n, std::size_t length) { return std::min(static_cast<std::size_t>(n), length); }

}  // namespace

std::string upperCase(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string trimLeft(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string trimRight(std::string_view s) {
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string leftPart(std::string_view s, int n) {
    requireNonNegative(n);
    return std::string(s.substr(0, clipped(n, s.size())));
}

std::string rightPart(std::string_view s, int n) {
    requireNonNegative(n);
    // Clipping keeps the subtraction from wrapping below zero when n exceeds the length. "abc"
    // with n = 2 starts at offset 1 and gives "bc".
    return std::string(s.substr(s.size() - clipped(n, s.size())));
}

std::string middlePart(std::string_view s, int start, int n) {
    if (start < 1) raiseError(err::illegalFunctionCall);
    requireNonNegative(n);
    const std::size_t from = static_cast<std::size_t>(start) - 1;
    // A start past the end is empty text, not an error: 4 in "abc" gives offset 3 and stops here.
    if (from >= s.size()) return std::string();
    return std::string(s.substr(from, clipped(n, s.size() - from)));
}

void overwriteInPlace(std::string& t, int start, int n, std::string_view r) {
    if (start < 1 || static_cast<std::size_t>(start) > t.size()) raiseError(err::illegalFunctionCall);
    requireNonNegative(n);
    const std::size_t from = static_cast<std::size_t>(start) - 1;
    // The room left in t is the third limit, so t keeps its length. For "abcde", start 4, n 5 and
    // "XYZ" the count is 2, giving "abcXY".
    const std::size_t count = std::min({clipped(n, r.size()), t.size() - from});
    t.replace(from, count, r.substr(0, count));
}

// An empty s gives 0 even when t is empty too: nothing can be found in nothing.
int search(std::string_view s, std::string_view t) {
    if (s.empty()) return 0;
    const std::size_t at = s.find(t);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string repeatChar(int n, int code) {
    requireNonNegative(n);
    // The code is checked even when n is 0.
    return std::string(static_cast<std::size_t>(n), character(code)[0]);
}

std::string blanks(int n) { return repeatChar(n, ' '); }

std::string character(int code) {
    if (code < 0 || code > 255) raiseError(err::illegalFunctionCall);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int code(std::string_view s) {
    if (s.empty()) raiseError(err::illegalFunctionCall);
    // Going through unsigned char keeps bytes above 127 positive where char is signed.
    return static_cast<unsigned char>(s.front());
}

}  // namespace kelvoran
