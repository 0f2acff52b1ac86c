/*
 * Opens numbered channels on disk files and devices and carries text and numbers through them.
 * open() picks a target by name and puts it in the slot of its number; writes and reads then reach
 * that target through onChannel, which checks that the channel is open and in the right mode.
 * close() finishes the target, while the discards just destroy it. Disk names are matched against
 * the directory without regard to letter case, and errors raised on the way are given the file's
 * name by concerning.
 */
#include "files/channels.hpp"

#include <algorithm>
#include <vector>

#include "errors/errors.hpp"
#include "files/disk_file.hpp"
#include "files/host_files.hpp"
#include "files/screen_device.hpp"

namespace kelvoran {

namespace {

// Folds a to z only, whatever the locale; accented letters and other bytes must match exactly.
char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both ends are passed to std::equal, so names of different length are unequal and neither is read
// past its end.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

// Whatever follows the colon is ignored: "scrn:x" is the screen, but "SCRN" without a colon is an
// ordinary file name.
bool isScreenName(std::string_view name) {
    return name.size() >= 5 && name[4] == ':' && sameName(name.substr(0, 4), "SCRN");
}

bool isDeviceName(std::string_view name) {
    return isScreenName(name) || sameName(name, "LPT1") || sameName(name, "NUL");
}

// Keeps an index inside the 256 slots; slot 0 is never opened.
void requireNumber(int number) {
    if (number < 1 || number > 255) raiseError(err::badFileName);
}

[[noreturn]] void raiseHostError(int errnoValue, FileAction action) {
    raiseError(errorNumberForErrno(errnoValue, action));
}

// Runs work; an error it raises that names no file is raised again naming
// this one, so that the message of a stop can say which file it was.
template <class Work>
decltype(auto) concerning(const std::string& file, Work&& work) {
    try {
        return work();
    } catch (const RunError& error) {
        // The innermost name wins: an error that already names a file passes through unchanged,
        // and an empty name (a device) adds nothing.
        if (file.empty() || !error.file().empty()) throw;
        raiseError(error.number(), file);
    }
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte such as 0xE9 is negative and would count as a control
        // character without this cast.
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || c == '/' || c == '\\';
    });
}

Channels::Channels(ScreenDevice& screen, HostFiles& files, PrinterSettings printer)
    : screen_(screen), files_(files), printer_(std::move(printer)) {}

Channels::~Channels() = default;

std::string Channels::findFile(std::string_view name, FileAction action) const {
    std::vector<std::string> names;
    if (const int error = files_.listDirectory(names); error != 0) raiseHostError(error, action);
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    // Sorted so that the choice among several spellings does not hang on the directory's order:
    // for "CAR.DAT", "Car.dat" is taken before "car.dat".
    std::sort(names.begin(), names.end());
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& entry) { return sameName(entry, name); });
    return found == names.end() ? std::string() : *found;
}

// Any number of channels may read one file together, but a writer shares it with nobody. Slots
// without a file name, devices and attached targets, never conflict.
void Channels::requireNotBusy(std::string_view name, ChannelMode mode) const {
    for (const auto& slot : slots_) {
        if (!slot || slot->fileName.empty() || !sameName(slot->fileName, name)) continue;
        if (mode == ChannelMode::writing || slot->mode == ChannelMode::writing) raiseError(err::fileAlreadyOpen);
    }
}

std::unique_ptr<ChannelTarget> Channels::openDevice(std::string_view name, ChannelMode mode) {
    // Tested before the mode, so NUL opens for reading too, while the screen and the printer
    // refuse it with error 54.
    if (sameName(name, "NUL")) return std::make_unique<NullTarget>();
    if (mode == ChannelMode::reading) raiseError(err::badFileMode);
    if (isScreenName(name)) return std::make_unique<ScreenTarget>(screen_);
    return openPrinter(files_, printer_, printerFault_);
}

void Channels::open(std::string_view name, int number, ChannelMode mode) {
    requireNumber(number);
    if (slots_[number]) raiseError(err::fileAlreadyOpen);
    // Filled apart and stored only at the end, so an open that fails leaves the number free.
    auto slot = std::make_unique<Slot>(Slot{mode, "", nullptr});
    if (isDeviceName(name)) {
        slot->target = openDevice(name, mode);
    } else {
        // A name that is not a plain one is not shown: it may hold anything.
        if (!isPlainFileName(name)) raiseError(err::badFileName);
        // Until the directory's spelling is known, errors carry the name as the caller gave it;
        // openFile's inner call then names the file as found.
        concerning(std::string(name), [&] { openFile(*slot, name); });
    }
    slots_[number] = std::move(slot);
}

void Channels::openFile(Slot& slot, std::string_view name) {
    const FileAction action = slot.mode == ChannelMode::reading ? FileAction::reading : FileAction::writing;
    std::string found = findFile(name, action);
    if (found.empty()) {
        if (slot.mode == ChannelMode::reading) raiseError(err::fileNotFound);
        // Writing a file that does not exist yet creates it under the caller's own spelling.
        found = name;
    }
    concerning(found, [&] {
        // Must come before the target is made, so that a conflicting open never touches the file.
        requireNotBusy(found, slot.mode);
        if (slot.mode == ChannelMode::reading)
            slot.target = std::make_unique<DiskReader>(files_, found);
        else
            slot.target = std::make_unique<DiskWriter>(files_, found);
    });
    slot.fileName = found;
}

// The empty file name keeps the channel out of the busy checks, and its errors are not given a
// name here.
void Channels::attach(int number, std::unique_ptr<ChannelTarget> target) {
    requireNumber(number);
    if (slots_[number]) raiseError(err::fileAlreadyOpen);
    slots_[number] = std::make_unique<Slot>(Slot{ChannelMode::writing, "", std::move(target)});
}

void Channels::close(int number) {
    requireNumber(number);
    if (!slots_[number]) return;
    const std::string file = slots_[number]->fileName;
    try {
        concerning(file, [&] { slots_[number]->target->finish(); });
    } catch (const RunError& error) {
        // The channel is closed whatever its completion reports, but for a
        // printer fault: the printer keeps its job, and the retried close sends it.
        if (error.number() != err::deviceFault) slots_[number].reset();
        throw;
    }
    slots_[number].reset();
}

// Ignores a bad or closed number instead of raising, since OpenChannel's destructor calls it, also
// after a successful close.
void Channels::discard(int number) {
    if (number >= 1 && number <= 255) slots_[number].reset();
}

void Channels::discardAll() {
    for (auto& slot : slots_) slot.reset();
}

bool Channels::isOpen(int number) const { return number >= 1 && number <= 255 && slots_[number] != nullptr; }

void Channels::deleteFile(std::string_view name) {
    if (!isPlainFileName(name)) raiseError(err::badFileName);
    concerning(std::string(name), [&] {
        const std::string found = findFile(name, FileAction::deleting);
        if (found.empty()) raiseError(err::fileNotFound);
        concerning(found, [&] {
            // Asked as a writer, so a channel that merely reads the file also blocks its deletion.
            requireNotBusy(found, ChannelMode::writing);
            if (const int error = files_.remove(found); error != 0) raiseHostError(error, FileAction::deleting);
        });
    });
}

// An absent or unplain name gives false, but a directory that cannot be listed still raises.
bool Channels::isLink(std::string_view name) const {
    if (!isPlainFileName(name)) return false;
    const std::string found = findFile(name, FileAction::reading);
    return !found.empty() && files_.isSymbolicLink(found);
}

Channels::Slot& Channels::openSlot(int number) {
    requireNumber(number);
    if (!slots_[number]) raiseError(err::badFileName);
    return *slots_[number];
}

template <class Step>
decltype(auto) Channels::onChannel(int number, ChannelMode mode, Step&& step) {
    Slot& slot = openSlot(number);
    return concerning(slot.fileName, [&] {
        // Checked inside concerning, so that a wrong mode on a disk file names the file as well.
        if (slot.mode != mode) raiseError(err::badFileMode);
        return step(*slot.target);
    });
}

void Channels::write(int number, std::string_view text, bool lineEnd) {
    onChannel(number, ChannelMode::writing, [&](ChannelTarget& target) { target.write(text, lineEnd); });
}

void Channels::write(int number, std::int64_t value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::write(int number, Money value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::padToColumn(int number, int column) {
    onChannel(number, ChannelMode::writing, [&](ChannelTarget& target) { target.padToColumn(column); });
}

void Channels::endLine(int number) {
    onChannel(number, ChannelMode::writing, [](ChannelTarget& target) { target.endLine(); });
}

namespace {
// An empty item counts as 0 and never reaches readNumber.
long double numberOf(const std::string& item) { return item.empty() ? 0.0L : readNumber(item); }
}  // namespace

std::string Channels::readText(int number) {
    return onChannel(number, ChannelMode::reading, [](ChannelTarget& target) { return target.readItem(false); });
}

// The conversion runs inside the step, so an error it raises also names the channel's file; the
// other numeric reads do the same.
std::int16_t Channels::readInt16(int number) {
    return onChannel(number, ChannelMode::reading,
                     [](ChannelTarget& target) { return toInt16(numberOf(target.readItem(true))); });
}

std::int32_t Channels::readInt32(int number) {
    return onChannel(number, ChannelMode::reading,
                     [](ChannelTarget& target) { return toInt32(numberOf(target.readItem(true))); });
}

Money Channels::readMoney(int number) {
    return onChannel(number, ChannelMode::reading,
                     [](ChannelTarget& target) { return toMoney(numberOf(target.readItem(true))); });
}

}  // namespace kelvoran
