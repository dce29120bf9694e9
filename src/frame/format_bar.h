#pragma once
// The format bar: the second toolbar, below the standard one, with the character and
// paragraph buttons. It docks only at the top or the bottom.

#include "platform/tool_bar.h"

inline constexpr int ID_FORMAT_BAR = 59396;

class CFormatToolBar : public CToolBar {
    Q_OBJECT
public:
    explicit CFormatToolBar(zq::CommandRouter &router, QWidget *parent = nullptr);

    // Creates the buttons at the given sizes; false when the bar cannot take its table.
    bool Create(bool largeButtons);
};
