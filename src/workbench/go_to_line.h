#pragma once
// Edit > Go To...: asks for a line number (the prompt names the line count) through the
// modal-dialog service and puts the caret at the start of that line.

class CCheckerLines;
class QTextEdit;

// Asks for a line and goes to it; false when the dialog was cancelled.
bool AskAndGoToLine(QTextEdit &view, const CCheckerLines &lines);

// Puts the caret at the start of `line`; 0 or less goes to the first line, a line past the
// end to the last one. Returns the line gone to.
int GoToLine(QTextEdit &view, const CCheckerLines &lines, int line);
