/*
 * Prompts for a line number preset to the caret's line, then hands an accepted number to GoToLine,
 * which moves the view's caret and scrolls it into sight.
 */
#include "workbench/go_to_line.h"

#include "platform/help_contexts.h"
#include "platform/modal_dialog.h"
#include "workbench/checker_lines.h"

#include <QInputDialog>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

bool AskAndGoToLine(QTextEdit &view, const CCheckerLines &lines)
{
    const int count = lines.LineCount();
    QInputDialog dialog(view.window());
    dialog.setWindowTitle(QInputDialog::tr("Go To Line"));
    dialog.setProperty(kHelpContextProperty, HELP_GO_TO);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(QInputDialog::tr("&Line number (1 - %1):").arg(count));
    dialog.setIntRange(1, count);
    dialog.setIntValue(lines.LineOfBlock(view.textCursor().block()));
    if (zq::ModalDialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    GoToLine(view, lines, dialog.intValue());
    return true;
}

int GoToLine(QTextEdit &view, const CCheckerLines &lines, int line)
{
    // std::clamp needs a lower bound no higher than the upper one, so the line count must be at
    // least 1. With 40 lines, 99 gives 40.
    line = std::clamp(line, 1, lines.LineCount());
    QTextCursor cursor(lines.FirstBlockOfLine(line));
    view.setTextCursor(cursor);
    view.ensureCursorVisible();
    return line;
}
