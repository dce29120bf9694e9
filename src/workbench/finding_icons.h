#pragma once
// The marks of the two severities, drawn here: a red disc for an error, an amber triangle for
// a warning, in the panel's rows and the line-number gutter.

#include "checker/check_report.h"

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// Red for errors, amber for warnings: the marker's fill and the text's wavy underline.
QColor FindingColor(zq::FindingKind kind);
void PaintFindingMark(QPainter &painter, const QRectF &box, zq::FindingKind kind);
QIcon FindingIcon(zq::FindingKind kind);
