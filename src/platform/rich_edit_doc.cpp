/*
 * Carries a rich or plain text between a file and the view, and keeps track of whether the file on
 * disk is still the one this document read or wrote. Loading reads the whole file into memory
 * before Serialize streams it into the view; saving finishes a pending load, asks its questions,
 * then opens the file and streams out. Both end by recording a DiskStamp, which later saves and
 * the file watcher compare with the disk. OnOpenDocument and OnSaveDocument never set the
 * document's path: DoSave calls SetPathName after a successful save, and whoever opens a new path
 * has to do the same.
 */
#include "rich_edit_doc.h"

#include "command_ids.h"
#include "file_dialog.h"
#include "file_exception_message.h"
#include "message_box.h"
#include "rich_edit_view.h"
#include "strings.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextBlock>
#include <QTextDocument>

#include <QLocale>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUnsavableCharacters = QStringLiteral(
    "This document holds characters that cannot be saved in this file's character set (the "
    "first is '%1' at line %2). They will be replaced by '?'. Save anyway?");
const QString kDamagedFile = QStringLiteral(
    "Saving %1 failed part-way (%2), and its old contents could not be put back: the file on "
    "disk is damaged. The complete text is still in this window; save it under another name "
    "before you close it.");

const QString kChangedOnDisk = QStringLiteral(
    "%1 has been changed by another program since it was opened or last saved here.\n"
    "Overwrite it with the text in this window, or reload it from the disk?");
// Split at the newlines into button labels, so their order must match kOverwrite, kReload and
// kCancel, which are the positions 0, 1 and 2.
const QString kChangedOnDiskChoices = QStringLiteral("&Overwrite\n&Reload\nCancel");
constexpr int kOverwrite = 0;
constexpr int kReload = 1;
constexpr int kCancel = 2;
const QString kReloadLosesChanges =
    QStringLiteral("Reload %1 from the disk? The changes in this window will be lost.");
const QString kReloadChanged =
    QStringLiteral("%1 has been changed by another program. Reload it from the disk?");
// Long enough for another program's write to end before the question is asked.
constexpr int kChangeSettleMilliseconds = 300;

const QString kSaveUnderAnotherName = QStringLiteral("Choose another name to save it under.");
const QString kNotARegularFile = QStringLiteral(
    "%1 is not a regular file but a device, a pipe or a socket: it cannot be opened.");
const QString kFileTooLarge = QStringLiteral(
    "%1 is %2 (%3 bytes): more than a quarter of this computer's memory (%4), too large to "
    "open.");

QString DataSize(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// An empty path stays empty, so an unnamed document can still be told by isEmpty(). Symbolic links
// are not resolved: two names for one file compare as different paths.
QString AbsolutePath(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

}  // namespace

// stat follows symbolic links, so the stamp describes the target. The inode reveals a file
// replaced by a rename even if size and time agree, and the nanoseconds tell apart two writes
// within one second.
DiskStamp DiskStamp::Of(const QString &path)
{
    struct stat status { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Aggregate initialization: the values must stay in the order in which DiskStamp declares its
    // fields.
    return {true,
            status.st_size,
            status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec,
            quint64(status.st_dev),
            quint64(status.st_ino)};
}

QString CRichEditDoc::OpenRefusal(const QString &path)
{
    struct stat status { };
    // A missing file or a directory is not refused here, so the attempt to open it reports the
    // failure with its own cause.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return QString();
    if (!S_ISREG(status.st_mode))
        return kNotARegularFile.arg(path);
    // Both factors are widened before multiplying, so the product does not overflow where long has
    // 32 bits. With 8 GiB of memory the limit is 2 GiB: a file of exactly that size passes, one
    // byte more is refused.
    const qint64 memory = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
    if (memory > 0 && status.st_size > memory / 4)
        return kFileTooLarge.arg(path, DataSize(status.st_size), QString::number(status.st_size),
                                 DataSize(memory));
    return QString();
}

CRichEditDoc::CRichEditDoc(QObject *parent)
    : QObject(parent)
{
    RegisterFileCommands();
    // Each change notice restarts the running timer, so a burst of writes leads to one call of
    // OnFileChangedOnDisk, 300 ms after the last notice.
    m_changeSettle.setSingleShot(true);
    m_changeSettle.setInterval(kChangeSettleMilliseconds);
    connect(&m_changeSettle, &QTimer::timeout, this, &CRichEditDoc::OnFileChangedOnDisk);
}

CRichEditDoc::~CRichEditDoc() = default;

void CRichEditDoc::RegisterFileCommands()
{
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
    OnCommand(ID_FILE_SAVE_COPY_AS, [this] { DoSave(QString(), false); });
}

bool CRichEditDoc::OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI)
{
    // The probe asks whether this target handles the command at all. Update requests, and commands
    // it does not handle, take the normal route without waiting for the view.
    if (message != CommandMessage::Command || m_view == nullptr
        || !CCmdTarget::OnCmdMsg(id, CommandMessage::Probe, nullptr))
        return CCmdTarget::OnCmdMsg(id, message, pCmdUI);
    if (m_view->IsBusy()) {
        // The command counts as handled now and is sent again after the load. It then passes
        // through this whole function once more, so a plain-text save still gets its bytes
        // prepared.
        m_view->RunWhenLoaded([this, id] { OnCmdMsg(id, CommandMessage::Command, nullptr); });
        return true;
    }
    // A save command takes a large plain text's bytes between events first; the save then
    // writes those.
    if (!m_bRTF && (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_SAVE_COPY_AS)) {
        // The callback goes to the base class directly; calling this override again would prepare
        // the bytes again instead of saving. OnSaveDocument picks them up with TakeSavingBytes.
        m_view->PrepareSavingBytes(PlainTextEncoding(), [this, id] {
            CCmdTarget::OnCmdMsg(id, CommandMessage::Command, nullptr);
        });
        return true;
    }
    return CCmdTarget::OnCmdMsg(id, message, pCmdUI);
}

void CRichEditDoc::SetPathName(const QString &path, bool addToRecentFiles)
{
    const QFileInfo info(path);
    m_strPathName = AbsolutePath(path);
    // Right after a load or save of this path, the stamp recorded then is kept. A fresh one would
    // hide a change another program made in between.
    m_diskStamp = m_strPathName == m_lastFilePath ? m_lastFileStamp : DiskStamp::Of(path);
    // A declined change belonged to the previous path or state, so it must not silence a question
    // about this one.
    m_declinedStamp = DiskStamp();
    WatchPath();
    SetTitle(info.fileName());
    emit PathNameChanged(m_strPathName, addToRecentFiles);
}

void CRichEditDoc::WatchPath()
{
    // Dropping the old entries first keeps the watcher on one path at most, also when the document
    // loses its name.
    if (m_watcher != nullptr && !m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    // A file replaced by a rename is watched no more; it is watched again once it is back.
    if (m_strPathName.isEmpty() || !QFileInfo::exists(m_strPathName))
        return;
    if (m_watcher == nullptr) {
        m_watcher = new QFileSystemWatcher(this);
        // The overload without arguments keeps the interval set in the constructor.
        connect(m_watcher, &QFileSystemWatcher::fileChanged, &m_changeSettle,
                qOverload<>(&QTimer::start));
    }
    m_watcher->addPath(m_strPathName);
}

// The path may not be the document's own yet. Saving a.txt as b.txt records b.txt in the
// m_lastFile fields and leaves m_diskStamp describing a.txt, until SetPathName adopts the recorded
// stamp. After a copy is saved, m_diskStamp stays with the document's own file.
void CRichEditDoc::RememberDiskState(const QString &path, const DiskStamp &stamp)
{
    m_lastFilePath = AbsolutePath(path);
    m_lastFileStamp = stamp;
    if (m_lastFilePath == m_strPathName) {
        m_diskStamp = stamp;
        WatchPath();
    }
}

void CRichEditDoc::SetTitle(const QString &title)
{
    m_strTitle = title;
    emit TitleChanged(title);
}

bool CRichEditDoc::IsModified() const
{
    if (m_bLoading)
        return false;
    return m_bModified || (m_view != nullptr && m_view->document()->isModified());
}

// IsModified joins two flags, the document's and the text's, so both are set here; clearing one
// alone could leave the document modified.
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
    // The path is cleared directly, without PathNameChanged, and before WatchPath, which then only
    // removes the old watch. The title is left to the caller.
    m_strPathName.clear();
    m_diskStamp = DiskStamp();
    WatchPath();
    SetModifiedFlag(false);
    return true;
}

bool CRichEditDoc::OnOpenDocument(const QString &path)
{
    if (const QString refusal = OpenRefusal(path); !refusal.isEmpty()) {
        zq::AfxMessageBox(refusal, MB_ICONEXCLAMATION, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    CFileException error;
    std::unique_ptr<CFile> file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (file == nullptr) {
        ReportSaveLoadException(path, &error, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // Taken before the read: a change made while it reads is one the next save asks about.
    const DiskStamp stamp = DiskStamp::Of(path);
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
        // Built only to give the report its cause; it is never thrown.
        const CArchiveException unreadable(CArchiveException::badSchema, path);
        ReportSaveLoadException(path, &unreadable, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // While a long text is read in, the window names the file it reads, and the text it
    // builds is no change of the user's.
    const QString previousTitle = m_strTitle;
    SetTitle(QFileInfo(path).fileName());
    // Makes IsModified answer false while Serialize fills the view; each way out below has to
    // reset it.
    m_bLoading = true;
    DeleteContents();
    try {
        CMemFile memory(std::move(content), path);
        CArchive archive(&memory, CArchive::load);
        Serialize(archive);
    } catch (const CException &exception) {
        m_bLoading = false;
        DeleteContents();
        SetTitle(previousTitle);
        ReportSaveLoadException(path, &exception, false, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    m_bLoading = false;
    RememberDiskState(path, stamp);
    // Filling the view can mark its text as modified, so the flag is cleared only after the load.
    SetModifiedFlag(false);
    return true;
}

// All questions come before GetFile opens the file for writing, so a user who declines one leaves
// the disk untouched.
bool CRichEditDoc::OnSaveDocument(const QString &path)
{
    // Only the whole text is ever saved.
    if (m_view != nullptr)
        m_view->CompleteLoad();
    if (!ConfirmOverwriteChangedFile(path))
        return false;
    // Plain text is encoded once, before its question: what is asked about is what is written.
    std::optional<QByteArray> plainBytes;
    if (!m_bRTF && m_view != nullptr) {
        // Stays -1 when every character can be encoded; otherwise it is the position of the first
        // one that cannot.
        int unsavable = -1;
        // Yields the bytes OnCmdMsg had prepared, if there are any; a save called directly encodes
        // the text here instead.
        plainBytes = m_view->TakeSavingBytes(PlainTextEncoding(), &unsavable);
        if (!plainBytes)
            plainBytes = m_view->GetTextBytes(SF_TEXT, PlainTextEncoding(), &unsavable);
        if (unsavable >= 0 && !ConfirmUnsavableCharacter(unsavable))
            return false;
    }
    CFileException error;
    std::unique_ptr<CFile> file =
        GetFile(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error);
    if (file == nullptr) {
        ReportSaveLoadException(path, &error, true, IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    try {
        CArchive archive(file.get(), CArchive::store);
        // Serialize receives only the archive, so the encoded bytes reach it through this member.
        // It is reset on success and on failure, or a later Serialize would write outdated text.
        m_savingBytes = std::move(plainBytes);
        Serialize(archive);
        m_savingBytes.reset();
        ReleaseFile(*file, false);
    } catch (const CException &exception) {
        m_savingBytes.reset();
        ReleaseFile(*file, true);
        // A write in place that failed changed the file too, but no other program did.
        RememberDiskState(path, DiskStamp::Of(path));
        ReportSaveLoadException(path, &exception, true, IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    // Taken after the file is closed, since closing commits the write and can change the time or
    // the inode. An earlier stamp would make our own save look like another program's change.
    RememberDiskState(path, DiskStamp::Of(path));
    SetModifiedFlag(false);
    return true;
}

bool CRichEditDoc::ConfirmOverwriteChangedFile(const QString &path)
{
    // Saving under another name, or without a recorded file on disk, cannot overwrite a change
    // this document has missed, so nothing is asked.
    if (AbsolutePath(path) != m_strPathName || !m_diskStamp.exists)
        return true;
    // A file removed meanwhile is simply written again.
    const DiskStamp now = DiskStamp::Of(path);
    if (!now.exists || now == m_diskStamp)
        return true;
    zq::ChoiceRequest request;
    request.text = kChangedOnDisk.arg(m_strPathName);
    request.caption = zq::MessageBoxCaption();
    request.buttonLabels = kChangedOnDiskChoices.split(QLatin1Char('\n'));
    request.icon = MB_ICONEXCLAMATION;
    // Cancel is both the default and the escape choice, so a hasty key press neither overwrites
    // nor reloads.
    request.defaultButton = kCancel;
    request.cancelButton = kCancel;
    switch (zq::MessageBoxes().ShowChoice(request)) {
    case kOverwrite:
        return true;
    case kReload:
        // Without changes in the window the reload needs no second question. The save is given up
        // in either case, even if the user then refuses to lose the changes.
        if (!IsModified()
            || zq::AfxMessageBox(kReloadLosesChanges.arg(m_strPathName),
                                 MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
                == IDYES) {
            // Once the save has given up: its caller still restores what it changed.
            QTimer::singleShot(0, this, [this] { Reload(); });
        }
        return false;
    default:
        return false;
    }
}

// The path is already the document's own, so OnOpenDocument refreshes m_diskStamp and the watch by
// itself, without SetPathName.
bool CRichEditDoc::Reload()
{
    if (m_strPathName.isEmpty())
        return false;
    return OnOpenDocument(m_strPathName);
}

void CRichEditDoc::OnFileChangedOnDisk()
{
    // Comes first, because a file replaced by a rename has dropped out of the watcher and later
    // changes would go unnoticed.
    WatchPath();
    // The question waits for a load and what waits for it: a waiting save decides first.
    if (m_view != nullptr)
        m_view->RunWhenLoaded([this] { OfferReload(); });
    else
        OfferReload();
}

void CRichEditDoc::OfferReload()
{
    if (m_strPathName.isEmpty() || m_bAskingReload || IsModified())
        return;
    const DiskStamp now = DiskStamp::Of(m_strPathName);
    // Our own saves also trigger the watcher, but their stamp equals m_diskStamp and ends here. A
    // declined change is not offered twice, while a further write gives a new stamp and a new
    // question.
    if (!now.exists || now == m_diskStamp || now == m_declinedStamp)
        return;
    // The message box runs an event loop in which the settle timer can fire again; the flag
    // prevents a second box on top of the first.
    m_bAskingReload = true;
    const int answer =
        zq::AfxMessageBox(kReloadChanged.arg(m_strPathName), MB_YESNO | MB_ICONQUESTION);
    m_bAskingReload = false;
    // The question waited on the user: the text may have changed meanwhile.
    if (answer == IDYES && !IsModified())
        Reload();
    else
        m_declinedStamp = now;
}

// A character beyond U+FFFF takes two QChars; both are shown, since half a pair is unreadable. At
// the end of the text characterAt gives a null character, so reading one further is harmless.
// Block numbers start at 0, hence the 1 added, and the line counts paragraphs, not wrapped lines.
bool CRichEditDoc::ConfirmUnsavableCharacter(int position)
{
    const QTextDocument &text = *m_view->document();
    const QChar pair[] = {text.characterAt(position), text.characterAt(position + 1)};
    const QString shown(pair, pair[0].isHighSurrogate() && pair[1].isLowSurrogate() ? 2 : 1);
    const int line = text.findBlock(position).blockNumber() + 1;
    const QString question = kUnsavableCharacters.arg(shown, QString::number(line));
    return zq::AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CRichEditDoc::OnCloseDocument()
{
    DeleteContents();
    // Follows DeleteContents, because emptying the view can itself mark the text as modified.
    SetModifiedFlag(false);
}

void CRichEditDoc::DeleteContents()
{
    if (m_view != nullptr)
        m_view->DeleteContents();
}

// Saving has two routes: bytes already encoded by OnSaveDocument are written as they are, while
// rich text, or a call without such bytes, is streamed from the view. Without a view nothing is
// read or written.
void CRichEditDoc::Serialize(CArchive &archive)
{
    if (m_view == nullptr)
        return;
    const int format = m_bRTF ? SF_RTF : SF_TEXT;
    if (archive.IsLoading())
        m_view->StreamIn(*archive.GetFile(), format, PlainTextEncoding());
    else if (m_savingBytes)
        CRichEditView::StreamOut(*archive.GetFile(), *m_savingBytes);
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
    // Damage is checked first because its message has to tell the user to keep the window open;
    // the general messages are chosen only by cause and direction.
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
        // A named document proposes its full path, so the dialog can start beside the present
        // file; an unnamed one proposes its title.
        request.fileName = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        const zq::FileDialogResult result = zq::FileDialogs().Run(request);
        if (!result.accepted)
            return false;
        name = result.fileName;
    }
    // Read before the save, because OnSaveDocument clears the flag. A copy leaves the document's
    // own file without the latest changes, so a modified document must count as modified again
    // afterwards.
    const bool wasModified = IsModified();
    if (!OnSaveDocument(name))
        return false;
    // The name changes only after a successful save; a failed or declined one keeps the old path.
    if (replace)
        SetPathName(name);
    else
        SetModifiedFlag(wasModified);
    return true;
}

bool CRichEditDoc::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    if (m_strPathName.isEmpty())
        return DoSave(QString());
    // A read-only file is saved under a new name instead, once the user knows why.
    if (info.exists() && !info.isWritable()) {
        zq::AfxMessageBox(zq::FormatString1(IDP_FAILED_ACCESS_WRITE, m_strPathName) + u'\n'
                              + kSaveUnderAnotherName,
                          MB_ICONINFORMATION, IDP_FAILED_ACCESS_WRITE);
        return DoSave(QString());
    }
    return DoSave(m_strPathName);
}

// True means the caller may go on and drop the text. Yes passes on the result of the save, so a
// failed save or a cancelled file dialog also stops the caller; No goes on without saving.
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
