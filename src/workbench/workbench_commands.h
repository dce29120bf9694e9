#pragma once
// Command IDs of the builder's workbench: the findings panel, the line-number gutter, area
// highlighting, Go To and stepping through the findings.

inline constexpr int ID_VIEW_CHECK_RESULTS = 33100;
inline constexpr int ID_VIEW_LINE_NUMBERS = 33101;
inline constexpr int ID_VIEW_AREA_HIGHLIGHT = 33102;
inline constexpr int ID_EDIT_GOTO_LINE = 33103;
inline constexpr int ID_NEXT_FINDING = 33104;
inline constexpr int ID_PREVIOUS_FINDING = 33105;
