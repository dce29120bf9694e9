#include "frame/ruler_bar.h"

CRulerControlBar::CRulerControlBar(QWidget *parent)
    : QToolBar(tr("Ruler"), parent)
{
    setObjectName(QStringLiteral("Ruler%1").arg(ID_RULER_BAR));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    setMinimumHeight(26);
}

void CRulerControlBar::OnSysColorChange()
{
    update();
}
