// Saving the area document: the prompts of DoSave.
#include "doc/zqcheck_doc.h"

#include "doc/doc_collaborators.h"
#include "doc/doc_types.h"
#include "doc/file_commands.h"
#include "platform/message_box.h"
#include "platform/strings.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <array>

namespace {

// The Word 6 box's buttons.
constexpr int kWord6Save = 0;
constexpr int kWord6SaveAs = 1;
// The text-only box's buttons, each named for the type it saves; rich text keeps the
// formatting and is the default.
constexpr int kTextOnlyCancel = 3;
constexpr int kTextOnlyRichText = 1;
constexpr std::array<int, 3> kTextOnlyTypes = {DOCTYPE_AREA, DOCTYPE_RTF, DOCTYPE_TEXT};

QStringList Labels(int stringId)
{
    return zq::LoadString(stringId).split(QLatin1Char('\n'));
}

// An untitled document's proposed name: its title up to the first character that cannot
// stand in a plain file name, then the type's extension.
QString ProposedName(const QString &title, int type)
{
    static const QString stops = QStringLiteral(" #%;/\\");
    qsizetype cut = title.size();
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (stops.contains(title[i])) {
            cut = i;
            break;
        }
    }
    return title.left(cut) + GetDocTypeExt(type);
}

class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_shown = true;
        }
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown = false;
};

}  // namespace

bool CZQCheckDoc::ConfirmUnwritableType(bool &saveAs)
{
    if (m_nType == DOCTYPE_WORD6) {
        zq::ChoiceRequest request;
        request.text = zq::LoadString(IDS_WORD6_WARNING);
        request.caption = zq::MessageBoxCaption();
        request.buttonLabels = Labels(IDS_WORD6_CHOICES);
        request.icon = MB_ICONEXCLAMATION;
        request.defaultButton = 1;
        request.cancelButton = 2;
        switch (zq::MessageBoxes().ShowChoice(request)) {
        case kWord6Save:
            ChangeDocType(DOCTYPE_AREA, true);
            return true;
        case kWord6SaveAs:
            saveAs = true;
            return true;
        default:
            return false;
        }
    }
    if (zq::AfxMessageBox(IDS_CANNOT_SAVE_FORMAT, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    saveAs = true;
    return true;
}

bool CZQCheckDoc::ConfirmPlainTextSave(int &type, bool &saveAs)
{
    zq::ChoiceRequest request;
    request.text = zq::FormatString1(IDS_TEXT_ONLY_WARNING, GetTitle());
    request.caption = zq::LoadString(IDS_APP_TITLE);
    request.buttonLabels = Labels(IDS_SAVE_FORMAT_CHOICES);
    request.icon = MB_ICONEXCLAMATION;
    request.defaultButton = kTextOnlyRichText;
    request.cancelButton = kTextOnlyCancel;
    request.helpTable = {{0, 1017}, {0, 1009}, {0, 1008}};
    const int button = zq::MessageBoxes().ShowChoice(request);
    if (button < 0 || button >= static_cast<int>(kTextOnlyTypes.size()))
        return false;
    const int chosen = kTextOnlyTypes[static_cast<size_t>(button)];
    // Text keeps a plain type as it is (MS-DOS text stays MS-DOS text); rich text needs a
    // name of its own.
    if (chosen != DOCTYPE_TEXT || !IsPlainTextCode(type))
        type = chosen;
    saveAs = saveAs || chosen == DOCTYPE_RTF;
    return true;
}

bool CZQCheckDoc::DoSave(const QString &path, bool replace)
{
    QString name = path;
    const int origType = m_nType;
    const bool wasModified = IsModified();
    ProbeConverters();
    bool saveAs = name.isEmpty();
    if (!saveAs && !g_typeTable.Row(m_nType).bCanSave && !ConfirmUnwritableType(saveAs))
        return false;

    // Formatting is dropped only after the user said so, before anything is written: for a
    // plain type now, or for one chosen in the Save As dialog.
    CAreaViewServices *view = AreaView();
    const bool formatted = view != nullptr && !view->IsPlainTextContent();
    bool dropsFormatting = false;
    const auto confirmPlain = [&](int type) {
        if (!formatted || !IsPlainTextCode(type) || dropsFormatting)
            return true;
        if (!ConfirmPlainTextSave(type, saveAs))
            return false;
        ChangeDocType(type, true);
        dropsFormatting = IsPlainTextCode(type);
        return true;
    };
    if (!confirmPlain(m_nType)) {
        ChangeDocType(origType, true);
        return false;
    }

    for (bool first = true; saveAs; first = false) {
        if (first) {
            name = GetPathName();
            if (replace && name.isEmpty())
                name = ProposedName(GetTitle(), m_nType);
        } else {
            // Rich text was chosen over the plain type: the name chosen, with its extension.
            const QFileInfo chosen(name);
            name = chosen.dir().filePath(chosen.completeBaseName() + GetDocTypeExt(m_nType));
        }
        int type = m_nType;
        const int title = replace ? IDS_SAVE_FILE_TITLE : IDS_SAVE_FILE_COPY_TITLE;
        if (!AskFileName(name, title, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, &type)) {
            ChangeDocType(origType, true);
            return false;
        }
        ChangeDocType(type, true);
        saveAs = false;
        if (!confirmPlain(type)) {
            ChangeDocType(origType, true);
            return false;
        }
    }

    bool saved = false;
    {
        WaitCursor wait;
        saved = OnSaveDocument(name);
    }
    // A failed save leaves no file of its own behind: whatever is at `name` now belongs to
    // someone else.
    if (!saved) {
        ChangeDocType(origType, true);
        return false;
    }
    if (replace) {
        const int newType = m_nType;
        ChangeDocType(origType, true);
        ChangeDocType(newType, false);
        SetPathName(name, true);
        // The window shows what the file now holds.
        if (dropsFormatting && view != nullptr)
            view->ShowPlainText(PlainTextEncoding());
    } else {
        ChangeDocType(origType, true);
        SetModifiedFlag(wasModified);
    }
    return true;
}
