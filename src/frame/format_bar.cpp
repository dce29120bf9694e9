#include "frame/format_bar.h"

#include "frame/frame_images.h"
#include "platform/command_ids.h"
#include "platform/strings.h"

namespace {

constexpr int IDS_FORMATTING_BAR = 167;

// The buttons after the font name and size boxes, in order; 0 is a separator.
constexpr int kFormatButtons[] = {
    ID_CHAR_BOLD, ID_CHAR_ITALIC, ID_CHAR_UNDERLINE, ID_CHAR_COLOR, 0,
    ID_PARA_LEFT, ID_PARA_CENTER, ID_PARA_RIGHT,      0,             ID_FORMAT_BULLET,
};

}  // namespace

CFormatToolBar::CFormatToolBar(zq::CommandRouter &router, QWidget *parent)
    : CToolBar(ID_FORMAT_BAR, zq::LoadString(IDS_FORMATTING_BAR), router, parent)
{
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
}

bool CFormatToolBar::Create(bool largeButtons)
{
    if (!LoadBitmap(FormatBarImages())
        || !SetButtons(kFormatButtons, int(std::size(kFormatButtons)))) {
        return false;
    }
    if (largeButtons)
        SetSizes(QSize(31, 30), QSize(24, 24));
    else
        SetSizes(QSize(23, 22), QSize(16, 16));
    return true;
}
