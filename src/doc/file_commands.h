// The application's New and Open commands and the file dialog they share with Save As.
#pragma once

#include <QString>

class CZQCheckApp;

// New (57600): picks the new document's type (from the command line for the first
// document, else through the New dialog) and starts the document. False when cancelled
// or when starting it failed.
bool OnFileNew(CZQCheckApp& app);

// Open (57601): asks for a file and opens it. False when cancelled or when opening failed.
bool OnFileOpen(CZQCheckApp& app);

// Shows the program's file dialog for opening or saving, starting at fileName with the
// filter of *type (saving) or the last Open filter (opening). On OK sets fileName, the
// remembered Open filter and, when type is given, *type to the chosen filter's type, and
// returns true; false when cancelled.
bool AskFileName(CZQCheckApp& app, QString& fileName, int titleId, unsigned extraFlags,
                 bool open, int* type);
