#pragma once
// A toolbar built from a table of command IDs (0 for a separator): the buttons are the
// router's actions for those commands, so they enable and check as the menus do.

#include <QIcon>
#include <QSize>
#include <QToolBar>

#include <span>

namespace zq {
class CommandRouter;
}

class CToolBar : public QToolBar {
    Q_OBJECT
public:
    // `id` names the bar ("ToolBar59392"), which its saved layout refers to.
    CToolBar(int id, const QString &caption, zq::CommandRouter &router, QWidget *parent = nullptr);

    int GetDlgCtrlID() const { return m_nID; }

    // The image of each button, in the order of the table's commands (separators have
    // none); the images must outlive the bar. False when there are none.
    bool LoadBitmap(std::span<const QIcon> images);
    // Shows the first `count` entries of `table`; false, changing nothing, when `count`
    // exceeds it or the images are fewer than the commands shown.
    bool SetButtons(std::span<const int> table, int count);
    // Button and image sizes in pixels.
    void SetSizes(QSize button, QSize image);

    // Entries shown now, separators included.
    int GetCount() const;
    // The entry that sends `id`; -1 when none does.
    int CommandToIndex(int id) const;
    // Entry `index`'s rectangle in the bar's coordinates; empty when it is not shown.
    QRect GetItemRect(int index) const;

private:
    void ApplyButtonSize();

    int m_nID;
    zq::CommandRouter &m_router;
    std::span<const int> m_table;
    std::span<const QIcon> m_images;
    QSize m_buttonSize;
};
