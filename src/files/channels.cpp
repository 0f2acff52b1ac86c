#include "files/channels.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "files/screen_device.hpp"

namespace kelvoran {

namespace {

constexpr char endOfFile = 26;
constexpr std::string_view crlf = "\r\n";
// Buffered disk bytes beyond this are handed on before the close.
constexpr std::size_t flushThreshold = 64 * 1024;
// Without a line width the column of padToColumn wraps here.
constexpr int columnLimit = 255;

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

bool isScreenName(std::string_view name) {
    return name.size() >= 5 && name[4] == ':' && sameName(name.substr(0, 4), "SCRN");
}

void requireNumber(int number) {
    if (number < 1 || number > 255) raiseError(err::badFileName);
}

[[noreturn]] void raiseHostError(int errnoValue, FileAction action) {
    raiseError(errorNumberForErrno(errnoValue, action));
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || c == '/' || c == '\\';
    });
}

struct Channels::Channel {
    enum class Target { disk, screen, nul, printer };

    Channel(HostFiles& hostFiles, ChannelMode channelMode, Target channelTarget)
        : files(hostFiles), mode(channelMode), target(channelTarget) {}
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() { discard(); }

    HostFiles& files;
    ChannelMode mode;
    Target target;
    std::string name;  // a disk file's name as the directory spells it
    long long column = 1;

    // Writing: the temporary file of a disk target, the printer path or the spooler pipe.
    int fd = -1;
    std::string temporaryName;
    std::string pending;
    int failure = 0;  // error number of a disk write that failed
    std::optional<std::string> printerPath;
    std::string spoolerCommand;
    pid_t spooler = -1;

    // Reading: the whole file and the position of the next byte.
    std::string input;
    std::size_t position = 0;

    void put(std::string_view bytes);
    void flushPending();
    void connectPrinter();
    void disconnectSpooler();
    void finish();
    void discard();

    bool atEnd() const { return position >= input.size() || input[position] == endOfFile; }
    std::string readItem(bool number);
};

void Channels::Channel::put(std::string_view bytes) {
    switch (target) {
    case Target::screen:
    case Target::nul: return;
    case Target::disk:
        if (failure != 0) raiseError(failure);
        pending.append(bytes);
        if (pending.size() >= flushThreshold) flushPending();
        return;
    case Target::printer:
        connectPrinter();
        if (files.write(fd, bytes) != 0) {
            // A spooler that went away is started again by the retried write.
            if (spooler >= 0) disconnectSpooler();
            raiseError(err::deviceFault);
        }
        return;
    }
}

void Channels::Channel::flushPending() {
    if (const int error = files.write(fd, pending); error != 0) {
        failure = errorNumberForErrno(error, FileAction::writing);
        raiseError(failure);
    }
    pending.clear();
}

void Channels::Channel::connectPrinter() {
    if (fd >= 0) return;
    const int error = printerPath ? files.openAppend(*printerPath, fd) : files.spawnSpooler(spoolerCommand, fd, spooler);
    if (error != 0) {
        fd = -1;
        spooler = -1;
        raiseError(err::deviceFault);
    }
}

void Channels::Channel::disconnectSpooler() {
    files.close(fd);
    fd = -1;
    const int error = files.waitSpooler(spooler);
    spooler = -1;
    if (error != 0) raiseError(err::deviceFault);
}

// Completes the channel: a written disk file replaces the old one only once all
// of its bytes are on the disk.
void Channels::Channel::finish() {
    if (mode != ChannelMode::writing) return;
    if (target == Target::printer && fd >= 0) {
        if (spooler >= 0) {
            disconnectSpooler();
        } else {
            const int error = files.close(fd);
            fd = -1;
            if (error != 0) raiseError(err::deviceFault);
        }
        return;
    }
    if (target != Target::disk || failure != 0) return;
    flushPending();
    int error = files.sync(fd);
    const int closeError = files.close(fd);
    fd = -1;
    if (error == 0) error = closeError;
    if (error == 0) error = files.rename(temporaryName, name);
    if (error != 0) {
        failure = errorNumberForErrno(error, FileAction::writing);
        raiseError(failure);
    }
    temporaryName.clear();
}

// Closes without completing: the old file stays and the temporary one goes.
void Channels::Channel::discard() {
    if (fd >= 0) {
        if (spooler >= 0) {
            try {
                disconnectSpooler();
            } catch (const RunError&) {
            }
        } else {
            files.close(fd);
        }
        fd = -1;
    }
    if (!temporaryName.empty()) files.remove(temporaryName);
    temporaryName.clear();
}

// One item's bytes: blanks skipped, a quoted text or a run up to a comma or
// carriage return (a number also stops at a blank), then its separator consumed.
std::string Channels::Channel::readItem(bool number) {
    while (!atEnd() && input[position] == ' ') ++position;
    if (atEnd()) raiseError(err::inputPastEnd);
    std::string item;
    bool skipBlanksAfter = false;
    if (!number && input[position] == '"') {
        ++position;
        while (!atEnd() && input[position] != '"') item += input[position++];
        if (!atEnd()) {
            ++position;
            skipBlanksAfter = true;
        }
    } else {
        for (; !atEnd(); ++position) {
            const char c = input[position];
            if (c == ',' || c == '\r') break;
            if (number && c == ' ') {
                skipBlanksAfter = true;
                break;
            }
            if (c == '\0' || (!number && c == '\n')) continue;
            item += c;
        }
        if (!number) item.erase(item.find_last_not_of(' ') + 1);
    }
    if (skipBlanksAfter) {
        while (!atEnd() && input[position] == ' ') ++position;
    }
    if (atEnd()) return item;
    if (input[position] == ',') {
        ++position;
    } else if (input[position] == '\r') {
        ++position;
        if (position < input.size() && input[position] == '\n') ++position;
    }
    return item;
}

PrinterSettings PrinterSettings::fromEnvironment() {
    PrinterSettings settings;
    const char* path = std::getenv("KELVORAN_PRINTER");
    if (path != nullptr && *path != '\0') settings.path = path;
    return settings;
}

Channels::Channels(ScreenDevice& screen, HostFiles& files, PrinterSettings printer)
    : screen_(screen), files_(files), printer_(std::move(printer)) {}

Channels::~Channels() = default;

std::string Channels::findFile(std::string_view name, FileAction action) const {
    std::vector<std::string> names;
    if (const int error = files_.listDirectory(names); error != 0) raiseHostError(error, action);
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    std::sort(names.begin(), names.end());
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& entry) { return sameName(entry, name); });
    return found == names.end() ? std::string() : *found;
}

void Channels::requireNotBusy(std::string_view name, ChannelMode mode) const {
    for (const auto& channel : channels_) {
        if (!channel || channel->target != Channel::Target::disk || !sameName(channel->name, name)) continue;
        if (mode == ChannelMode::writing || channel->mode == ChannelMode::writing) {
            raiseError(err::fileAlreadyOpen);
        }
    }
}

void Channels::open(std::string_view name, int number, ChannelMode mode) {
    requireNumber(number);
    if (channels_[number]) raiseError(err::fileAlreadyOpen);
    std::unique_ptr<Channel> channel;
    if (isScreenName(name) || sameName(name, "LPT1")) {
        if (mode == ChannelMode::reading) raiseError(err::badFileMode);
        const bool screen = isScreenName(name);
        channel = std::make_unique<Channel>(files_, mode, screen ? Channel::Target::screen : Channel::Target::printer);
        if (!screen) {
            channel->printerPath = printer_.path;
            channel->spoolerCommand = printer_.spoolerCommand;
            channel->connectPrinter();
        }
    } else if (sameName(name, "NUL")) {
        channel = std::make_unique<Channel>(files_, mode, Channel::Target::nul);
    } else {
        channel = openDisk(name, mode);
    }
    channels_[number] = std::move(channel);
}

std::unique_ptr<Channels::Channel> Channels::openDisk(std::string_view name, ChannelMode mode) {
    if (!isPlainFileName(name)) raiseError(err::badFileName);
    const FileAction action = mode == ChannelMode::reading ? FileAction::reading : FileAction::writing;
    std::string found = findFile(name, action);
    if (found.empty()) {
        if (mode == ChannelMode::reading) raiseError(err::fileNotFound);
        found = name;
    }
    requireNotBusy(found, mode);
    auto channel = std::make_unique<Channel>(files_, mode, Channel::Target::disk);
    channel->name = found;
    const int error = mode == ChannelMode::reading
                          ? files_.readFile(found, channel->input)
                          : files_.createTemporary(found, channel->temporaryName, channel->fd);
    if (error != 0) {
        channel->fd = -1;
        channel->temporaryName.clear();
        raiseHostError(error, action);
    }
    return channel;
}

void Channels::close(int number) {
    requireNumber(number);
    // The channel is closed whatever its completion reports.
    const std::unique_ptr<Channel> channel = std::move(channels_[number]);
    if (channel) channel->finish();
}

void Channels::discardAll() {
    for (auto& slot : channels_) slot.reset();
}

bool Channels::isOpen(int number) const { return number >= 1 && number <= 255 && channels_[number] != nullptr; }

void Channels::deleteFile(std::string_view name) {
    if (!isPlainFileName(name)) raiseError(err::badFileName);
    const std::string found = findFile(name, FileAction::deleting);
    if (found.empty()) raiseError(err::fileNotFound);
    requireNotBusy(found, ChannelMode::writing);
    if (const int error = files_.remove(found); error != 0) raiseHostError(error, FileAction::deleting);
}

Channels::Channel& Channels::openChannel(int number) {
    requireNumber(number);
    if (!channels_[number]) raiseError(err::badFileName);
    return *channels_[number];
}

Channels::Channel& Channels::writingChannel(int number) {
    Channel& channel = openChannel(number);
    if (channel.mode != ChannelMode::writing) raiseError(err::badFileMode);
    return channel;
}

void Channels::write(int number, std::string_view text, bool lineEnd) {
    Channel& channel = writingChannel(number);
    if (channel.target == Channel::Target::screen) {
        screen_.writeText(text, lineEnd);
        return;
    }
    std::string bytes(text);
    if (lineEnd) bytes += crlf;
    channel.put(bytes);
    channel.column = lineEnd ? 1 : channel.column + static_cast<long long>(text.size());
}

void Channels::write(int number, std::int64_t value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::write(int number, Money value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::padToColumn(int number, int column) {
    Channel& channel = writingChannel(number);
    if (channel.target == Channel::Target::screen) {
        screen_.padToColumn(column);
        return;
    }
    int target = std::max(column, 0);
    if (target > columnLimit) target %= columnLimit;
    if (target == 0) target = 1;
    std::string bytes;
    long long at = channel.column;
    if (at > target) {
        bytes += crlf;
        at = 1;
    }
    bytes.append(static_cast<std::size_t>(target - at), ' ');
    channel.put(bytes);
    channel.column = target;
}

void Channels::endLine(int number) {
    Channel& channel = writingChannel(number);
    if (channel.target == Channel::Target::screen) {
        screen_.endLine();
        return;
    }
    channel.put(crlf);
    channel.column = 1;
}

Channels::Channel& Channels::readingChannel(int number) {
    Channel& channel = openChannel(number);
    if (channel.mode != ChannelMode::reading) raiseError(err::badFileMode);
    return channel;
}

std::string Channels::readText(int number) { return readingChannel(number).readItem(false); }

namespace {
long double numberOf(const std::string& item) { return item.empty() ? 0.0L : readNumber(item); }
}  // namespace

std::int16_t Channels::readInt16(int number) { return toInt16(numberOf(readingChannel(number).readItem(true))); }

std::int32_t Channels::readInt32(int number) { return toInt32(numberOf(readingChannel(number).readItem(true))); }

Money Channels::readMoney(int number) { return toMoney(numberOf(readingChannel(number).readItem(true))); }

}  // namespace kelvoran
