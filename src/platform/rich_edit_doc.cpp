#include "rich_edit_doc.h"

#include "command_ids.h"
#include "file_dialog.h"
#include "file_exception_message.h"
#include "message_box.h"
#include "rich_edit_view.h"
#include "strings.h"

#include <QFileInfo>
#include <QTextDocument>

#include <cstring>

namespace {

const QString kUnsavableCharacters = QStringLiteral(
    "This document holds characters that cannot be saved in this file's character set (the "
    "first is '%1' at line %2). They will be replaced by '?'. Save anyway?");
const QString kDamagedFile = QStringLiteral(
    "Saving %1 failed part-way (%2), and its old contents could not be put back: the file on "
    "disk is damaged. The complete text is still in this window; save it under another name "
    "before you close it.");

}  // namespace

CRichEditDoc::CRichEditDoc(QObject *parent)
    : QObject(parent)
{
    RegisterFileCommands();
}

CRichEditDoc::~CRichEditDoc() = default;

void CRichEditDoc::RegisterFileCommands()
{
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
    OnCommand(ID_FILE_SAVE_COPY_AS, [this] { DoSave(QString(), false); });
}

void CRichEditDoc::SetPathName(const QString &path, bool addToRecentFiles)
{
    const QFileInfo info(path);
    m_strPathName = info.absoluteFilePath();
    SetTitle(info.fileName());
    emit PathNameChanged(m_strPathName, addToRecentFiles);
}

void CRichEditDoc::SetTitle(const QString &title)
{
    m_strTitle = title;
    emit TitleChanged(title);
}

bool CRichEditDoc::IsModified() const
{
    return m_bModified || (m_view != nullptr && m_view->document()->isModified());
}

void CRichEditDoc::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
    if (m_view != nullptr)
        m_view->document()->setModified(modified);
}

void CRichEditDoc::SetView(CRichEditView *view)
{
    m_view = view;
    if (view != nullptr)
        view->SetDocument(this);
}

bool CRichEditDoc::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CRichEditDoc::OnOpenDocument(const QString &path)
{
    CFileException error;
    std::unique_ptr<CFile> file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (file == nullptr) {
        ReportSaveLoadException(path, &error, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // The whole file is read and judged before anything of the document changes, so a load
    // that fails leaves the text, the path and the modified flag as they were.
    QByteArray content;
    try {
        content = file->ReadAll();
        ReleaseFile(*file, false);
    } catch (const CException &exception) {
        ReleaseFile(*file, true);
        ReportSaveLoadException(path, &exception, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    if (LoadsRichText() && !CRichEditView::IsReadableRichText(content)) {
        const CArchiveException unreadable(CArchiveException::badSchema, path);
        ReportSaveLoadException(path, &unreadable, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    try {
        CMemFile memory(std::move(content), path);
        CArchive archive(&memory, CArchive::load);
        Serialize(archive);
    } catch (const CException &exception) {
        DeleteContents();
        ReportSaveLoadException(path, &exception, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CRichEditDoc::OnSaveDocument(const QString &path)
{
    // Only the whole text is ever saved.
    if (m_view != nullptr)
        m_view->CompleteLoad();
    if (!m_bRTF && !ConfirmUnsavableCharacters())
        return false;
    CFileException error;
    std::unique_ptr<CFile> file =
        GetFile(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error);
    if (file == nullptr) {
        ReportSaveLoadException(path, &error, true, IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    try {
        CArchive archive(file.get(), CArchive::store);
        Serialize(archive);
        ReleaseFile(*file, false);
    } catch (const CException &exception) {
        ReleaseFile(*file, true);
        ReportSaveLoadException(path, &exception, true, IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CRichEditDoc::ConfirmUnsavableCharacters()
{
    if (m_view == nullptr)
        return true;
    const QString text = m_view->document()->toRawText();
    const zq::TextEncoding encoding = PlainTextEncoding();
    const QChar *characters = text.constData();
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t character = characters[index].unicode();
        // The view writes a line end between paragraphs, 0x0B for a line break and nothing
        // for an object.
        if (character < 0x80 || character == QChar::ParagraphSeparator
            || character == QChar::LineSeparator || character == QChar::ObjectReplacementCharacter
            || zq::ByteOf(character, encoding) >= 0)
            continue;
        const bool pair = QChar::isHighSurrogate(character) && index + 1 < text.size()
            && characters[index + 1].isLowSurrogate();
        const qsizetype line = QStringView(text).left(index).count(QChar::ParagraphSeparator) + 1;
        const QString question =
            kUnsavableCharacters.arg(text.mid(index, pair ? 2 : 1), QString::number(line));
        return zq::AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    return true;
}

void CRichEditDoc::OnCloseDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
}

void CRichEditDoc::DeleteContents()
{
    if (m_view != nullptr)
        m_view->DeleteContents();
}

void CRichEditDoc::Serialize(CArchive &archive)
{
    if (m_view == nullptr)
        return;
    const int format = m_bRTF ? SF_RTF : SF_TEXT;
    if (archive.IsLoading())
        m_view->StreamIn(*archive.GetFile(), format, PlainTextEncoding());
    else
        m_view->StreamOut(*archive.GetFile(), format, PlainTextEncoding());
}

std::unique_ptr<CFile> CRichEditDoc::GetFile(const QString &path, unsigned openFlags,
                                             CFileException *error)
{
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, openFlags, error))
        return nullptr;
    return file;
}

void CRichEditDoc::ReleaseFile(CFile &file, bool abort)
{
    if (abort)
        file.Abort();
    else
        file.Close();
}

void CRichEditDoc::ReportSaveLoadException(const QString &path, const CException *exception,
                                           bool saving, int messageId)
{
    if (const auto *fileError = dynamic_cast<const CFileException *>(exception);
        fileError != nullptr && fileError->m_bDamaged) {
        const QString reason = QString::fromLocal8Bit(std::strerror(fileError->m_lOsError));
        zq::AfxMessageBox(kDamagedFile.arg(path, reason), MB_ICONSTOP, unsigned(messageId));
        return;
    }
    const int message = zq::SaveLoadMessageId(exception, saving, messageId);
    zq::AfxMessageBox(zq::FormatString1(message, path), MB_ICONEXCLAMATION, unsigned(message));
}

bool CRichEditDoc::DoSave(const QString &path, bool replace)
{
    QString name = path;
    if (name.isEmpty()) {
        zq::FileDialogRequest request;
        request.open = false;
        request.title = zq::LoadString(replace ? IDS_SAVE_FILE_TITLE : IDS_SAVE_FILE_COPY_TITLE);
        request.fileName = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        const zq::FileDialogResult result = zq::FileDialogs().Run(request);
        if (!result.accepted)
            return false;
        name = result.fileName;
    }
    const bool wasModified = IsModified();
    if (!OnSaveDocument(name))
        return false;
    if (replace)
        SetPathName(name);
    else
        SetModifiedFlag(wasModified);
    return true;
}

bool CRichEditDoc::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    // A read-only file is saved under a new name instead.
    if (m_strPathName.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(QString());
    return DoSave(m_strPathName);
}

bool CRichEditDoc::SaveModified()
{
    if (!IsModified())
        return true;
    const QString name = m_strTitle.isEmpty() ? zq::LoadString(IDS_UNTITLED) : m_strTitle;
    switch (zq::AfxMessageBox(zq::FormatString1(IDP_ASK_TO_SAVE, name), MB_YESNOCANCEL,
                              IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}
