// Help context numbers of the program's own topics, beside those of the dialogs' tables: the
// help window shows each one's page (src/dialogs/help_topics.cpp), and F1 asks for the topic
// of what has the focus.
#pragma once

// The property a window carries its topic's number in; a window without one answers F1
// with the help contents.
inline constexpr char kHelpContextProperty[] = "helpContext";

inline constexpr int HELP_AREA_TEXT = 2001;   // the text of an area file
inline constexpr int HELP_RICH_TEXT = 2002;   // the text of a rich-text document
inline constexpr int HELP_PLAIN_TEXT = 2003;  // the text of a plain-text document
inline constexpr int HELP_CHECK_RESULTS = 2010;
inline constexpr int HELP_FORMAT_BAR = 2011;
inline constexpr int HELP_RULER = 2012;
inline constexpr int HELP_GO_TO = 2020;
inline constexpr int HELP_FONT = 2021;
inline constexpr int HELP_FIND_REPLACE = 2022;
inline constexpr int HELP_PARAGRAPH = 2023;
inline constexpr int HELP_TABS = 2024;
