#pragma once
// The ruler: a bar directly above the text that cannot be docked elsewhere or floated.

#include <QToolBar>

inline constexpr int ID_RULER_BAR = 59397;

class CRulerControlBar : public QToolBar {
    Q_OBJECT
public:
    explicit CRulerControlBar(QWidget *parent = nullptr);

    // The system's colours changed: the ruler repaints in the new ones.
    void OnSysColorChange();
};
