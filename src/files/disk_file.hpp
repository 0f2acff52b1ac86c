// Disk files of the current directory as channel targets.
#pragma once

#include <string>
#include <string_view>

#include "files/channel_target.hpp"

namespace kelvoran {

class HostFiles;

// Writes to a temporary file beside the target and renames it over the target
// only once every byte is on the disk; dropped unfinished, it leaves the target
// as it was and no temporary file behind.
class DiskWriter final : public ByteTarget {
public:
    // name: the file's name as the directory spells it.
    DiskWriter(HostFiles& files, std::string name);
    ~DiskWriter() override;
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    void finish() override;

protected:
    void put(std::string_view bytes) override;

private:
    void flushPending();

    HostFiles& files_;
    std::string name_;
    std::string temporaryName_;
    int fd_ = -1;
    std::string pending_;
    int failure_ = 0;  // the error number of a write that failed
};

// The whole file, read at the opening, taken apart item by item.
class DiskReader final : public ChannelTarget {
public:
    DiskReader(HostFiles& files, const std::string& name);
    // Bytes already in memory, read by the same rules.
    explicit DiskReader(std::string bytes) : input_(std::move(bytes)) {}

    // Reading channels take no text.
    void write(std::string_view, bool) override {}
    void padToColumn(int) override {}
    void endLine() override {}
    std::string readItem(bool number) override;

private:
    bool atEnd() const;

    std::string input_;
    std::size_t position_ = 0;
};

}  // namespace kelvoran
