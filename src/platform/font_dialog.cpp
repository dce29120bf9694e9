/*
 * Runs the font dialog and reduces the user's choice to the fields that changed. FontDialogs()
 * hands out the installed service or, when there is none, a built-in widget one; callers use
 * either through Run, which takes a starting format and returns an accepted flag with a change.
 * The widget service turns the format into a font and compares the font shown with the one chosen,
 * while the scripted service replays queued results in order.
 */
#include "font_dialog.h"

#include "help_contexts.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>

#include <cmath>

namespace zq {
namespace {

class WidgetFontDialogs : public FontDialogService {
public:
    FontDialogResult Run(const CCharFormat &start) override
    {
        QFontDialog dialog(FontDialogStart(start), QApplication::activeWindow());
        dialog.setProperty(kHelpContextProperty, HELP_FONT);
        // What the dialog shows is what the user leaves alone or changes.
        const QFont shown = dialog.currentFont();
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return {true, ChangedFontFields(shown, dialog.selectedFont())};
    }
};

std::unique_ptr<FontDialogService> &InstalledService()
{
    static std::unique_ptr<FontDialogService> service;
    return service;
}

// The mask bit is set for off as well as on: bold switched off gives CFE_BOLD in dwMask and not in
// dwEffects, which is different from bold left alone, where neither has it.
void SetEffect(CCharFormat &format, std::uint32_t effect, bool on)
{
    format.dwMask |= effect;  // effect bits equal their mask bits
    if (on)
        format.dwEffects |= effect;
}

}  // namespace

FontDialogService &FontDialogs()
{
    static WidgetFontDialogs widgets;
    FontDialogService *installed = InstalledService().get();
    return installed != nullptr ? *installed : widgets;
}

std::unique_ptr<FontDialogService>
InstallFontDialogService(std::unique_ptr<FontDialogService> service)
{
    // Moved out first, because assigning over the held pointer would destroy the old service
    // instead of returning it.
    std::unique_ptr<FontDialogService> previous = std::move(InstalledService());
    InstalledService() = std::move(service);
    return previous;
}

QFont FontDialogStart(const CCharFormat &start)
{
    // A face the system lacks is drawn in a substitute, which the dialog's list holds with
    // every style; the lacking face itself would show as the list's first entry, unstyled.
    QFont font = FontFromCharFormat(start);
    font.setFamily(QFontInfo(font).family());
    return font;
}

CCharFormat ChangedFontFields(const QFont &shown, const QFont &chosen)
{
    CCharFormat change;
    if (chosen.family() != shown.family()) {
        change.dwMask |= CFM_FACE;
        change.szFaceName = chosen.family();
    }
    // pointSizeF() is -1 for a font sized in pixels, so such a choice records no size.
    if (chosen.pointSizeF() != shown.pointSizeF() && chosen.pointSizeF() > 0) {
        change.dwMask |= CFM_SIZE;
        // yHeight counts twentieths of a point: 10.5 points become 210.
        change.yHeight = std::int32_t(std::lround(chosen.pointSizeF() * 20));
    }
    if (chosen.bold() != shown.bold())
        SetEffect(change, CFE_BOLD, chosen.bold());
    if (chosen.italic() != shown.italic())
        SetEffect(change, CFE_ITALIC, chosen.italic());
    if (chosen.underline() != shown.underline())
        SetEffect(change, CFE_UNDERLINE, chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        SetEffect(change, CFE_STRIKEOUT, chosen.strikeOut());
    return change;
}

void ScriptedFontDialogService::QueueAccept(const CCharFormat &change)
{
    m_results.push_back({true, change});
}

void ScriptedFontDialogService::QueueCancel()
{
    m_results.push_back({});
}

FontDialogResult ScriptedFontDialogService::Run(const CCharFormat &start)
{
    m_starts.push_back(start);
    if (m_results.empty())
        return {};
    FontDialogResult result = m_results.front();
    m_results.pop_front();
    return result;
}

ScopedFontDialogScript::ScopedFontDialogScript()
{
    auto script = std::make_unique<ScriptedFontDialogService>();
    // The raw pointer is taken before ownership moves to the installed slot; it stays valid only
    // while that slot keeps the service.
    m_script = script.get();
    m_previous = InstallFontDialogService(std::move(script));
}

ScopedFontDialogScript::~ScopedFontDialogScript()
{
    // The returned script is discarded and so destroyed here. Nested scopes must end in reverse
    // order for each to restore the right service.
    InstallFontDialogService(std::move(m_previous));
}

}  // namespace zq
