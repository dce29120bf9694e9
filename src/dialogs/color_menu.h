#pragma once
// The colour popup: the 17 colour commands, each drawn with a sample of its colour beside
// its label, the selection's colour checked. Choosing an item triggers its action; the
// caller connects the actions to the commands.

#include "platform/rich_formats.h"

#include <QMenu>

class CColorPopupMenu : public QMenu {
    Q_OBJECT
public:
    // `selection`: the selection's character format; its colour is checked when the whole
    // selection shares one (CFM_COLOR set).
    explicit CColorPopupMenu(const CCharFormat &selection, QWidget *parent = nullptr);

    // The command of each item, in menu order.
    static const std::array<int, 17> &Commands();

    // Where the parts of `item` are drawn, in the menu's coordinates: the colour sample, the
    // label and the check mark, side by side and apart.
    QRect SampleRect(QAction *item) const;
    QRect LabelRect(QAction *item) const;
    QRect CheckRect(QAction *item) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_checkGap = 0;  // pixels between the labels and the check mark
};
