// The run-time error number that a step raises.
#pragma once

#include <functional>

#include "errors/errors.hpp"

namespace kelvoran::testing {

// The error number the step raises, or 0 when it raises none.
inline int runErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const RunError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace kelvoran::testing
