#pragma once
// Command IDs of the builder's workbench: the findings panel, the line-number gutter, area
// highlighting, Go To and stepping through the findings; the outline, navigation by vnum,
// completion and record templates.

inline constexpr int ID_VIEW_CHECK_RESULTS = 33100;
inline constexpr int ID_VIEW_LINE_NUMBERS = 33101;
inline constexpr int ID_VIEW_AREA_HIGHLIGHT = 33102;
inline constexpr int ID_EDIT_GOTO_LINE = 33103;
inline constexpr int ID_NEXT_FINDING = 33104;
inline constexpr int ID_PREVIOUS_FINDING = 33105;
inline constexpr int ID_VIEW_OUTLINE = 33106;
inline constexpr int ID_EDIT_GOTO_VNUM = 33107;
inline constexpr int ID_GOTO_DEFINITION = 33108;
inline constexpr int ID_FIND_USES = 33109;
inline constexpr int ID_COMPLETE_NAME = 33110;
inline constexpr int ID_INSERT_ROOM = 33111;
inline constexpr int ID_INSERT_MOBILE = 33112;
inline constexpr int ID_INSERT_OBJECT = 33113;
inline constexpr int ID_INSERT_RESET = 33114;
inline constexpr int ID_INSERT_EXIT = 33115;
inline constexpr int ID_VIEW_ROOM_MAP = 33120;
