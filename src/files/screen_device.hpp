// The screen as the channel "SCRN:" sees it: text written by the screen's own
// rules of wrapping, padding and line ends.
#pragma once

#include <string_view>

#include "files/channel_target.hpp"

namespace kelvoran {

class ScreenDevice {
public:
    virtual void writeText(std::string_view text, bool lineEnd = false) = 0;
    virtual void padToColumn(int column) = 0;
    virtual void endLine() = 0;

protected:
    ~ScreenDevice() = default;
};

// "SCRN:": written by the screen's rules, not as bytes.
class ScreenTarget final : public ChannelTarget {
public:
    explicit ScreenTarget(ScreenDevice& screen) : screen_(screen) {}

    void write(std::string_view text, bool lineEnd) override { screen_.writeText(text, lineEnd); }
    void padToColumn(int column) override { screen_.padToColumn(column); }
    void endLine() override { screen_.endLine(); }

private:
    ScreenDevice& screen_;
};

}  // namespace kelvoran
