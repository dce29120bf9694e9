// The file dialog that Open shares with Save As.
#pragma once

#include <QString>

// Shows the program's file dialog for opening or saving, starting at fileName with the
// filter of *type (saving) or *openFilter (opening, 1-based; the first filter when null).
// On OK sets fileName, *openFilter (opening) and, when type is given, *type to the chosen
// filter's type, and returns true; false when cancelled.
bool AskFileName(QString &fileName, int titleId, unsigned extraFlags, bool open, int *type,
                 int *openFilter = nullptr);
