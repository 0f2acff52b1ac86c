// The screen as the channel "SCRN:" sees it: text written by the screen's own
// rules of wrapping, padding and line ends.
#pragma once

#include <string_view>

namespace kelvoran {

class ScreenDevice {
public:
    virtual void writeText(std::string_view text, bool lineEnd = false) = 0;
    virtual void padToColumn(int column) = 0;
    virtual void endLine() = 0;

protected:
    ~ScreenDevice() = default;
};

}  // namespace kelvoran
