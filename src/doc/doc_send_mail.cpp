// Send: hands a saved copy of the document to the desktop's mail program as an attachment.
#include "doc/zqcheck_doc.h"

#include "doc/doc_types.h"
#include "platform/message_box.h"
#include "platform/strings.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kMailProgram = QStringLiteral("xdg-email");

const QString kNoMailProgram = QStringLiteral(
    "ZQCheck could not hand the document to a mail program. Make sure that a mail program "
    "is set up for your desktop (xdg-email), or attach %1 to a message yourself.");

void LaunchWithQProcess(const QString &program, const QStringList &arguments,
                        std::function<void(bool)> finished)
{
    auto *process = new QProcess;
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int exitCode, QProcess::ExitStatus status) {
                         finished(status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         finished(false);
                         process->deleteLater();
                     });
    process->start(program, arguments);
}

CZQCheckDoc::ProcessLauncher &CurrentLauncher()
{
    static CZQCheckDoc::ProcessLauncher launcher;
    return launcher;
}

}  // namespace

void CZQCheckDoc::SetProcessLauncher(ProcessLauncher launcher)
{
    CurrentLauncher() = std::move(launcher);
}

bool CZQCheckDoc::SaveCopyForMail(QString &attachment)
{
    // The mail program reads the copy after this command has returned, so each copy stays
    // until the document, and with it the program, ends.
    if (m_mailFolder == nullptr) {
        m_mailFolder = std::make_unique<QTemporaryDir>(
            QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                .filePath(QStringLiteral("zqcheck-mail-XXXXXX")));
    }
    // Each copy has a folder of its own, so a second copy under the same name leaves the
    // first whole for a mail program still reading it.
    const QString folder = m_mailFolder->filePath(QString::number(++m_nMailCopies));
    if (!m_mailFolder->isValid() || !QDir().mkpath(folder)) {
        const CFileException error(CFileException::genericException, 0, folder);
        ReportSaveLoadException(folder, &error, true, IDP_FAILED_TO_SAVE_DOC);
        m_mailFolder.reset();
        return false;
    }
    QString name = GetTitle();
    if (!name.contains(QLatin1Char('.')))
        name += GetDocTypeExt(m_nType);
    attachment = QDir(folder).filePath(name);

    const bool wasModified = IsModified();
    const bool saved = OnSaveDocument(attachment);
    SetModifiedFlag(wasModified);
    if (!saved)
        QDir(folder).removeRecursively();
    return saved;
}

void CZQCheckDoc::OnFileSendMail()
{
    QString attachment;
    if (!SaveCopyForMail(attachment))
        return;
    const ProcessLauncher &launcher = CurrentLauncher();
    auto reportFailure = [attachment](bool sent) {
        if (!sent)
            zq::AfxMessageBox(kNoMailProgram.arg(attachment), MB_ICONEXCLAMATION);
    };
    const QStringList arguments = {QStringLiteral("--attach"), attachment};
    if (launcher)
        launcher(kMailProgram, arguments, reportFailure);
    else
        LaunchWithQProcess(kMailProgram, arguments, reportFailure);
}
