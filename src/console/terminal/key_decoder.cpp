#include "console/terminal/key_decoder.hpp"

#include <algorithm>
#include <cstdlib>

#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

constexpr char escape = '\x1b';
constexpr char bell = '\x07';
constexpr char cancel = '\x18';
constexpr char substitute = '\x1a';
// Longer than any key sequence a terminal sends: anything longer is garbage.
constexpr std::size_t longestSequence = 32;
// A paste whose end never comes (a terminal that lost it) ends after this much
// silence, so that Escape and the function keys work again.
constexpr double pasteSilence = 1.0;

// What the bytes at the front of the buffer make.
struct Step {
    enum Kind { key, drop, needMore, stringStart, pasteStart, pasteEnd, lineEnd } kind;
    std::size_t length = 0;
    std::string text;
};

Step key(std::size_t length, std::string text) { return {Step::key, length, std::move(text)}; }
Step dropped(std::size_t length) { return {Step::drop, length, {}}; }
Step needMore() { return {Step::needMore, 0, {}}; }
Step marker(Step::Kind kind, std::size_t length) { return {kind, length, {}}; }

// xterm's modifier parameter is 1 + a bit mask (shift 1, alt 2, ctrl 4).
bool hasCtrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

// The scan code of a key held with Ctrl where the PC keyboard has one; the
// other modified keys give the plain key.
int withCtrl(int scanCode, bool ctrl) {
    if (!ctrl) return scanCode;
    switch (scanCode) {
        case scan::left: return scan::ctrlLeft;
        case scan::right: return scan::ctrlRight;
        case scan::end: return scan::ctrlEnd;
        case scan::home: return scan::ctrlHome;
        case scan::pageUp: return scan::ctrlPageUp;
        case scan::pageDown: return scan::ctrlPageDown;
        default: return scanCode;
    }
}

Step extended(std::size_t length, int scanCode, bool ctrl = false) {
    return key(length, keys::extended(withCtrl(scanCode, ctrl)));
}

// Alt with a digit is the function key of that number, Alt+0 F10: the way to
// the function keys where the keyboard or the terminal keeps them. 0 for
// another character.
int altDigitKey(int character) {
    if (character == '0') return scan::f10;
    if (character >= '1' && character <= '9') return scan::f1 + (character - '1');
    return 0;
}

// A key typed with Alt held: a digit becomes its function key, another key stays.
Step withAlt(Step step, bool alt) {
    if (!alt || step.kind != Step::key || step.text.size() != 1) return step;
    if (int k = altDigitKey(static_cast<unsigned char>(step.text[0]))) return extended(step.length, k);
    return step;
}

// Cursor keys and F1-F4 by the final letter shared by CSI and SS3 forms.
int letterKey(char final) {
    switch (final) {
        case 'A': return scan::up;
        case 'B': return scan::down;
        case 'C': return scan::right;
        case 'D': return scan::left;
        case 'H': return scan::home;
        case 'F': return scan::end;
        case 'P': return scan::f1;
        case 'Q': return scan::f2;
        case 'R': return scan::f3;
        case 'S': return scan::f4;
        default: return 0;
    }
}

// The keys of the vt220 form CSI n ~ (with rxvt's Home 7 and End 8).
int tildeKey(int number) {
    switch (number) {
        case 1: case 7: return scan::home;
        case 2: return scan::insert;
        case 3: return scan::del;
        case 4: case 8: return scan::end;
        case 5: return scan::pageUp;
        case 6: return scan::pageDown;
        case 11: case 12: case 13: case 14: case 15: return scan::f1 + number - 11;
        case 17: case 18: case 19: case 20: case 21: return scan::f1 + 5 + number - 17;
        case 23: return scan::f11;
        case 24: return scan::f12;
        default: return 0;
    }
}

// Numeric parameters separated by ';', each with its sub-parameters after ':'
// (the key protocols put the shifted key and the event type there).
class Parameters {
public:
    // None when another byte (a private marker such as '?' or '<') shows a
    // sequence that is no key.
    static std::optional<Parameters> parse(std::string_view text) {
        Parameters p;
        p.fields_.push_back({0});
        for (char c : text) {
            if (c == ';') {
                p.fields_.push_back({0});
            } else if (c == ':') {
                p.fields_.back().push_back(0);
            } else if (c >= '0' && c <= '9') {
                int& value = p.fields_.back().back();
                if (value > 9999999) return std::nullopt;  // beyond every Unicode code
                value = value * 10 + (c - '0');
            } else {
                return std::nullopt;
            }
        }
        return p;
    }

    std::size_t count() const { return fields_.size(); }
    // Parameter i, an empty or missing one as 0.
    int operator[](std::size_t i) const { return sub(i, 0); }
    int sub(std::size_t i, std::size_t j) const {
        return i < fields_.size() && j < fields_[i].size() ? fields_[i][j] : 0;
    }
    // The modifier of "1;5X" forms, also accepting the old single-parameter "5X".
    int letterModifier() const { return count() >= 2 ? (*this)[1] : (*this)[0]; }
    // The event type after the modifier: 1 press, 2 repeat, 3 release.
    bool isRelease() const { return sub(1, 1) == 3; }

private:
    std::vector<std::vector<int>> fields_;
};

Step withLength(Step step, std::size_t length) {
    step.length = length;
    return step;
}

Step ordinaryByte(unsigned char byte) {
    if (byte == 0x7F || byte == 0x08) return key(1, keys::backspace);
    if (byte == 0) return dropped(1);
    return key(1, std::string(1, static_cast<char>(byte)));
}

// A typed character: its code page 437 code, or the untypable key when it has
// none. A typed glyph never becomes a control key: a pasted arrow must not act as Escape.
Step typedCharacter(std::size_t length, char32_t character) {
    const auto code = unicodeToCp437(character);
    if (code && *code >= 32 && *code != 127) return key(length, std::string(1, static_cast<char>(*code)));
    return key(length, keys::untypable);
}

// The kitty protocol names the keys without text (Shift alone, F13, media keys)
// by codes of the private use area.
constexpr int firstFunctionalKey = 0xE000, lastFunctionalKey = 0xF8FF;

// The keypad keys of the kitty protocol, KP_0 (57399) to KP_BEGIN (57427).
constexpr int firstKeypadKey = 57399, lastKeypadKey = 57427;

Step keypadKey(std::size_t length, int code, bool ctrl) {
    static constexpr std::string_view characters = "0123456789./*-+\r=,";
    static constexpr int moves[] = {scan::left,   scan::right, scan::up,     scan::down, scan::pageUp, scan::pageDown,
                                    scan::home,   scan::end,   scan::insert, scan::del,  0};
    const auto index = static_cast<std::size_t>(code - firstKeypadKey);
    if (index < characters.size()) return key(length, std::string(1, characters[index]));
    if (int move = moves[index - characters.size()]) return extended(length, move, ctrl);
    return dropped(length);
}

// A key named by its Unicode code, as the CSI u and modifyOtherKeys forms send
// it: the text a plain terminal sends for the same key. Alt with a digit gives
// its function key, as Escape and the digit do; Alt with another key and the
// other modifiers give the key alone; keys of no text (Shift alone, F13) give nothing.
Step otherKey(std::size_t length, int code, int shiftedCode, int modifier) {
    const int mask = modifier >= 1 ? modifier - 1 : 0;
    const bool shift = (mask & 1) != 0, alt = (mask & 2) != 0, ctrl = (mask & 4) != 0,
               capsLock = (mask & 64) != 0;
    switch (code) {
        case 13: return key(length, keys::enter);
        case 27: return key(length, keys::escape);
        case 9: return shift ? extended(length, scan::shiftTab) : key(length, keys::tab);
        case 8: case 127: return key(length, keys::backspace);
        default: break;
    }
    if (code >= firstKeypadKey && code <= lastKeypadKey) return withAlt(keypadKey(length, code, ctrl), alt);
    if (ctrl && (code == ' ' || (code >= '@' && code <= '_') || (code >= 'a' && code <= 'z'))) {
        return withLength(ordinaryByte(static_cast<unsigned char>(code & 0x1F)), length);
    }
    if (shift && shiftedCode > 0) {
        code = shiftedCode;
    } else if (code >= 'a' && code <= 'z' && shift != capsLock) {
        code -= 'a' - 'A';
    }
    if (code >= ' ' && code < 127) return withAlt(key(length, std::string(1, static_cast<char>(code))), alt);
    if (code >= 128 && code <= 0x10FFFF && (code < firstFunctionalKey || code > lastFunctionalKey))
        return typedCharacter(length, static_cast<char32_t>(code));
    return dropped(length);
}

Step linuxFunctionKey(std::string_view bytes) {
    if (bytes.size() < 4) return needMore();
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return extended(4, scan::f1 + (bytes[3] - 'A'));
    return dropped(4);
}

// ESC [ parameters intermediates final.
Step controlSequence(std::string_view bytes) {
    if (bytes.size() < 3) return needMore();
    if (bytes[2] == '[') return linuxFunctionKey(bytes);
    // An X10 mouse report: button, column and row as one byte each, of any value.
    if (bytes[2] == 'M') return bytes.size() < 6 ? needMore() : dropped(6);
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    const std::size_t parametersEnd = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) return i >= longestSequence ? dropped(i) : needMore();
    const char final = bytes[i];
    const std::size_t length = i + 1;
    if (final < 0x40 || final > 0x7E) return dropped(i);  // cut off by another byte
    const auto parsed = Parameters::parse(bytes.substr(2, parametersEnd - 2));
    if (!parsed || parametersEnd != i || parsed->isRelease()) return dropped(length);
    const Parameters& values = *parsed;
    const bool ctrl = hasCtrl(values.count() >= 2 ? values[1] : 1);
    if (final == '~' && values.count() == 1 && (values[0] == 200 || values[0] == 201)) {
        return marker(values[0] == 200 ? Step::pasteStart : Step::pasteEnd, length);
    }
    // xterm's modifyOtherKeys: 27 ; modifier ; code.
    if (final == '~' && values[0] == 27 && values.count() >= 3) return otherKey(length, values[2], 0, values[1]);
    if (final == 'u') return otherKey(length, values[0], values.sub(0, 1), values.count() >= 2 ? values[1] : 1);
    // A cursor position report (row ; column) shares its final with F3 of old forms.
    if (final == 'R' && values.count() >= 2) return dropped(length);
    switch (final) {
        case '~': case '^': case '$': case '@':
            if (int k = tildeKey(values[0])) return extended(length, k, ctrl || final == '^' || final == '@');
            return dropped(length);
        case 'Z': return extended(length, scan::shiftTab);
        case 'a': return extended(length, scan::up);  // rxvt's Shift+arrows
        case 'b': return extended(length, scan::down);
        case 'c': return extended(length, scan::right);
        case 'd': return extended(length, scan::left);
        default: break;
    }
    if (int k = letterKey(final)) return extended(length, k, hasCtrl(values.letterModifier()));
    return dropped(length);
}

// Keypad keys in application mode: ESC O j..y, ESC O X and ESC O M.
std::optional<std::string> keypadText(char final) {
    static constexpr std::string_view keypad = "*+,-./0123456789";
    if (final == 'M') return keys::enter;
    if (final == 'X') return "=";
    if (final >= 'j' && final <= 'y') return std::string(1, keypad[final - 'j']);
    return std::nullopt;
}

// ESC O, optionally a modifier, and a final letter.
Step singleShift(std::string_view bytes) {
    std::size_t i = 2;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i == bytes.size()) return i >= longestSequence ? dropped(i) : needMore();
    const char final = bytes[i];
    const std::size_t length = i + 1;
    const auto values = Parameters::parse(bytes.substr(2, i - 2));
    const bool ctrl = values && hasCtrl(values->letterModifier());
    switch (final) {
        case 'a': return extended(length, scan::up);  // rxvt's Ctrl+arrows
        case 'b': return extended(length, scan::down);
        case 'c': return extended(length, scan::ctrlRight);
        case 'd': return extended(length, scan::ctrlLeft);
        default: break;
    }
    if (int k = letterKey(final)) return extended(length, k, ctrl);
    if (auto text = keypadText(final)) return key(length, std::move(*text));
    return dropped(length);
}

// The terminal's own sequences; none when the bytes start none of them.
std::optional<Step> terminalSequence(std::string_view bytes,
                                     const std::vector<std::pair<std::string, std::string>>& sequences) {
    const std::pair<std::string, std::string>* best = nullptr;
    bool longerPossible = false;
    for (const auto& entry : sequences) {
        const std::string& s = entry.first;
        if (bytes.starts_with(s)) {
            if (!best || s.size() > best->first.size()) best = &entry;
        } else if (std::string_view(s).starts_with(bytes)) {
            longerPossible = true;
        }
    }
    if (best) return key(best->first.size(), best->second);
    if (longerPossible) return needMore();
    return std::nullopt;
}

// `altDigits`: Escape and a digit is Alt with it, a function key; inside a
// paste they are text that happened to follow an Escape.
Step escapeSequence(std::string_view bytes, const std::vector<std::pair<std::string, std::string>>& sequences,
                    bool altDigits) {
    if (bytes.size() == 1) return needMore();
    if (auto known = terminalSequence(bytes, sequences)) return *known;
    switch (bytes[1]) {
        case '[': return controlSequence(bytes);
        case 'O': return bytes.size() < 3 ? needMore() : singleShift(bytes);
        case escape: return key(1, keys::escape);  // Escape pressed twice
        // OSC, DCS, SOS, PM and APC: a string up to its end; with nothing
        // behind it, Alt with the key.
        case ']': case 'P': case 'X': case '^': case '_':
            return bytes.size() == 2 ? needMore() : marker(Step::stringStart, 2);
        default: break;
    }
    if (int k = altDigitKey(static_cast<unsigned char>(bytes[1])); k != 0 && altDigits) return extended(2, k);
    return dropped(1);  // Alt+key: the key alone follows
}

// One character of UTF-8; an invalid form (an overlong one, a surrogate)
// is no character anyone typed.
Step unicodeCharacter(std::string_view bytes) {
    const Utf8Step step = decodeUtf8(bytes);
    switch (step.kind) {
        case Utf8Step::complete: return typedCharacter(step.length, step.value);
        case Utf8Step::incomplete: return needMore();
        case Utf8Step::invalid: break;
    }
    return dropped(step.length);
}

Step decodeFront(std::string_view bytes, const std::vector<std::pair<std::string, std::string>>& sequences) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) return escapeSequence(bytes, sequences, true);
    if (first < 0x80) return ordinaryByte(first);
    return unicodeCharacter(bytes);
}

// Inside a paste: printable text as typed, a line end noted, every other
// control byte dropped, and every key an escape sequence names dropped; only
// the paste's end and the start of a string still count.
Step pastedStep(std::string_view bytes, const std::vector<std::pair<std::string, std::string>>& sequences) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) {
        Step step = escapeSequence(bytes, sequences, false);
        if (step.kind == Step::key || step.kind == Step::pasteStart) step.kind = Step::drop;
        return step;
    }
    if (first == '\r' || first == '\n') return marker(Step::lineEnd, 1);
    if (first < 0x20 || first == 0x7F) return dropped(1);
    return decodeFront(bytes, sequences);
}

// Bytes that stopped short when the delay ran out: a lone Escape is the key;
// Escape and one more byte was Alt with that key; anything else is dropped.
Step settleCutOff(std::string_view bytes) {
    if (bytes[0] != escape) return dropped(bytes.size());
    if (bytes.size() == 1) return key(1, keys::escape);
    if (bytes.size() == 2) return dropped(1);
    return dropped(bytes.size());
}

}  // namespace

double escapeDelaySeconds(const char* escdelay) {
    constexpr double standard = 0.025;
    if (!escdelay || !*escdelay) return standard;
    char* end = nullptr;
    const long milliseconds = std::strtol(escdelay, &end, 10);
    if (*end != '\0' || milliseconds < 0 || milliseconds > 10000) return standard;
    return static_cast<double>(milliseconds) / 1000.0;
}

KeyDecoder::KeyDecoder(double escapeDelay) : escapeDelay_(escapeDelay) {}

void KeyDecoder::addSequence(std::string bytes, std::string keyText) {
    if (bytes.size() < 2 || bytes[0] != escape) return;
    sequences_.emplace_back(std::move(bytes), std::move(keyText));
}

void KeyDecoder::feed(std::string_view bytes, double now) {
    process(now);  // what waited before these bytes may have run out of time
    if (bytes.empty()) return;
    pending_.append(bytes);
    lastByteTime_ = now;
    process(now);
}

void KeyDecoder::advance(double now) { process(now); }

void KeyDecoder::process(double now) {
    endQuietModes(now);
    std::size_t done = 0;  // erased once at the end: a long paste stays linear
    while (done < pending_.size()) {
        if (inString_) {
            done = skipString(done);
            if (inString_) break;
            continue;
        }
        const std::string_view rest = std::string_view(pending_).substr(done);
        Step step = inPaste_ ? pastedStep(rest, sequences_) : decodeFront(rest, sequences_);
        if (step.kind == Step::needMore) {
            if (now < lastByteTime_ + escapeDelay_) break;
            // Cut off inside a paste: never an Escape.
            step = inPaste_ ? dropped(rest.size()) : settleCutOff(rest);
        }
        done += step.length;
        switch (step.kind) {
            case Step::key:
                if (inPaste_) {
                    typePasted(std::move(step.text));
                } else if (step.text == keys::ctrlZ) {
                    suspendPressed_ = true;
                } else if (step.text == keys::ctrlL) {
                    redrawPressed_ = true;
                } else {
                    keys_.push_back(std::move(step.text));
                }
                break;
            case Step::stringStart: inString_ = true; break;
            case Step::pasteStart:
                inPaste_ = true;
                pasteLineEnded_ = false;
                pasteTyped_ = 0;
                break;
            case Step::pasteEnd: inPaste_ = false; break;
            case Step::lineEnd: pasteLineEnded_ = pasteLineEnded_ || pasteTyped_ > 0; break;
            default: break;
        }
    }
    pending_.erase(0, done);
}

// A string or a paste is bytes that come together: a pause longer than the
// escape delay (for a paste, a second) ends one that lost its end.
void KeyDecoder::endQuietModes(double now) {
    if (inString_ && now >= lastByteTime_ + escapeDelay_) inString_ = false;
    if (inPaste_ && now >= lastByteTime_ + std::max(pasteSilence, escapeDelay_)) inPaste_ = false;
}

// Drops the string's bytes from `from` up to its end: BEL or ST (ESC \), or
// CAN or SUB that cancel it; another Escape cuts it off and starts a sequence
// of its own. Where the bytes are used up to; a last Escape waits for the next byte.
std::size_t KeyDecoder::skipString(std::size_t from) {
    for (std::size_t i = from; i < pending_.size(); ++i) {
        const char c = pending_[i];
        if (c == bell || c == cancel || c == substitute) {
            inString_ = false;
            return i + 1;
        }
        if (c != escape) continue;
        if (i + 1 == pending_.size()) return i;
        inString_ = false;
        return pending_[i + 1] == '\\' ? i + 2 : i;
    }
    return pending_.size();
}

// The first line of a paste, up to the limit, is typed; the rest is dropped.
void KeyDecoder::typePasted(std::string key) {
    if (pasteLineEnded_ || pasteTyped_ >= pasteLimit) return;
    keys_.push_back(std::move(key));
    ++pasteTyped_;
}

std::string KeyDecoder::takeKey() {
    if (keys_.empty()) return {};
    std::string next = std::move(keys_.front());
    keys_.pop_front();
    return next;
}

std::optional<double> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByteTime_ + escapeDelay_;
}

void KeyDecoder::clear() {
    pending_.clear();
    keys_.clear();
}

}  // namespace kelvoran
