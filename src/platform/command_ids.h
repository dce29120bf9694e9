// Numeric command IDs: the standard commands' well-known numbers and the program's own.
#pragma once

// File menu
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_UPDATE = 57610;
inline constexpr int ID_FILE_SAVE_COPY_AS = 57611;
inline constexpr int ID_FILE_SEND_MAIL = 57612;
// Only the ends of this run are named: 57617 and 57618 lie inside it and must not go to other
// commands. OnCommandRange takes both bounds as inclusive, so these two constants can be passed as
// they stand.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_FILE4 = 57619;

// Edit menu
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_CLEAR_ALL = 57633;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_PASTE_LINK = 57638;
inline constexpr int ID_EDIT_PASTE_SPECIAL = 57639;
inline constexpr int ID_EDIT_REPEAT = 57640;
inline constexpr int ID_EDIT_REPLACE = 57641;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;

// Application and help
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_INDEX = 57666;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_HELP_USING = 57668;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_DEFAULT_HELP = 57671;

// Embedded objects
inline constexpr int ID_OLE_INSERT_NEW = 57856;
inline constexpr int ID_OLE_EDIT_LINKS = 57857;
inline constexpr int ID_OLE_EDIT_CONVERT = 57858;
inline constexpr int ID_OLE_EDIT_CHANGE_ICON = 57859;
inline constexpr int ID_OLE_EDIT_PROPERTIES = 57860;
inline constexpr int ID_OLE_VERB_FIRST = 57872;

// Bars (the View menu's commands share the bars' control IDs)
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_RESIZE_BAR = 59395;
inline constexpr int ID_VIEW_FORMATBAR = 59396;
// Equal to ID_RULER_BAR in frame/ruler_bar.h, which is a separate constant; change both together
// or the command and the bar no longer share an ID.
inline constexpr int ID_VIEW_RULER = 59397;
inline constexpr int ID_FIRST_VIEW_PANE = 59648;

// The program's own commands
inline constexpr int ID_CANCEL_EDIT_CNTR = 32768;
inline constexpr int ID_CANCEL_EDIT_SRVR = 32769;
// Not the same command as ID_FILE_PAGE_SETUP (57605): a handler registered for one does not answer
// the other.
inline constexpr int ID_PAGE_SETUP = 32771;
inline constexpr int ID_VIEW_OPTIONS = 32776;
inline constexpr int ID_FORMAT_BULLET = 32777;
inline constexpr int ID_INSERT_DATE_TIME = 32778;  // runs the area check
inline constexpr int ID_FORMAT_PARAGRAPH = 32780;
inline constexpr int ID_FORMAT_TABS = 32781;
// Black to white spans 16 consecutive numbers, 32782 to 32797, with the 14 between them unnamed
// here. Within that span, id - ID_COLOR_BLACK gives an index from 0 to 15.
inline constexpr int ID_COLOR_BLACK = 32782;
inline constexpr int ID_COLOR_WHITE = 32797;
// Directly after the span that ends at white, so a range handler bounded by black and white does
// not receive it.
inline constexpr int ID_COLOR_AUTO = 32798;
inline constexpr int ID_CHAR_BOLD = 32799;
inline constexpr int ID_CHAR_ITALIC = 32800;
// Lies between italic and underline, so a range from ID_CHAR_BOLD to ID_CHAR_UNDERLINE would take
// in the colour command too.
inline constexpr int ID_CHAR_COLOR = 32801;
inline constexpr int ID_CHAR_UNDERLINE = 32802;
inline constexpr int ID_PARA_LEFT = 32803;
inline constexpr int ID_PARA_CENTER = 32804;
inline constexpr int ID_PARA_RIGHT = 32805;
inline constexpr int ID_PEN_PERIOD = 32807;
inline constexpr int ID_PEN_SPACE = 32808;
inline constexpr int ID_PEN_BACKSPACE = 32809;
inline constexpr int ID_PEN_NEWLINE = 32810;
inline constexpr int ID_OBJECT_VERB_MENU = 32811;
inline constexpr int ID_PEN_TOGGLE = 32812;
inline constexpr int ID_PEN_LENS = 32813;
inline constexpr int ID_PEN_TAB = 32814;
