// Where the schedule table's cells stand on rows 6 to 22, and how many columns
// each may fill before its neighbour begins.
#pragma once

namespace kelvoran {

inline constexpr int firstItemRow = 6;  // item i on row i + 5
inline int rowOfItem(int item) { return item + firstItemRow - 1; }

inline constexpr int partColumn = 12, partRoom = 23;
inline constexpr int nextColumn = 44, nextRoom = 9;
inline constexpr int toGoColumn = 53, toGoRoom = 10;
inline constexpr int dateColumn = 63, dateRoom = 18;

}  // namespace kelvoran
