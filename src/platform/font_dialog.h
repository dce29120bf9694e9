// The font dialog through a replaceable service, so that tests read the character format it
// starts from and script the choice.
#pragma once

#include "rich_formats.h"

#include <QFont>

#include <deque>
#include <memory>
#include <vector>

namespace zq {

struct FontDialogResult {
    bool accepted = false;
    CCharFormat change;  // mask bits only for the fields the user changed
};

class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // Shows the dialog with the face, style, size and effects of `start`.
    virtual FontDialogResult Run(const CCharFormat &start) = 0;
};

// The service in use: the widget dialog unless one was installed.
FontDialogService &FontDialogs();
// Installs `service` (null restores the widget dialog) and gives back the one it replaces.
std::unique_ptr<FontDialogService>
InstallFontDialogService(std::unique_ptr<FontDialogService> service);

// The font the widget dialog starts with: that of `start`, in the face the text is drawn in.
QFont FontDialogStart(const CCharFormat &start);
// The fields in which `chosen` differs from `shown`, as a format whose mask holds only those,
// so that a field the user left alone keeps each character's own value.
CCharFormat ChangedFontFields(const QFont &shown, const QFont &chosen);

// For tests: records the format each dialog starts from and answers from a script; with the
// script used up the dialog is cancelled.
class ScriptedFontDialogService : public FontDialogService {
public:
    void QueueAccept(const CCharFormat &change);
    void QueueCancel();

    FontDialogResult Run(const CCharFormat &start) override;

    const std::vector<CCharFormat> &Starts() const { return m_starts; }

private:
    std::deque<FontDialogResult> m_results;
    std::vector<CCharFormat> m_starts;
};

// Installs a scripted service for one scope and restores the previous one afterwards.
class ScopedFontDialogScript {
public:
    ScopedFontDialogScript();
    ~ScopedFontDialogScript();
    ScopedFontDialogScript(const ScopedFontDialogScript &) = delete;
    ScopedFontDialogScript &operator=(const ScopedFontDialogScript &) = delete;

    ScriptedFontDialogService &Script() { return *m_script; }

private:
    ScriptedFontDialogService *m_script;
    std::unique_ptr<FontDialogService> m_previous;
};

}  // namespace zq
