// The large KELVORAN banner at the top of the add-car form.
#pragma once

#include <array>
#include <string>

namespace kelvoran {

inline constexpr int bannerWidth = 67;

// Six lines of bannerWidth code page 437 characters.
const std::array<std::string, 6>& addCarBanner();

}  // namespace kelvoran
