#pragma once
// The help pages of the checker's messages, one per message kind, in the program's help
// window.

#include <QUrl>

#include <string>

// The page of the message kind that `message` (a finding's message) is of; empty when no kind
// matches.
QUrl MessageHelpUrl(const std::string &message);

// Shows that page in the help window. Returns false, and shows a page saying so, when there
// is none.
bool ShowMessageHelp(const std::string &message);
