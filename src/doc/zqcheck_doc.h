// The area document: its text, the document type code that decides how its file is read
// and written, and the save prompts that keep a type's limits in view.
#pragma once

#include "platform/rich_edit_doc.h"

#include <QStringList>

#include <functional>
#include <memory>

class CAreaViewServices;
class CDocumentHost;
class QTemporaryDir;
class CMessageTextTarget;
class CDocTypeBarsTarget;

class CZQCheckDoc : public CRichEditDoc {
    Q_OBJECT
public:
    // Shows the options sheet at firstPage, modally; true when the user pressed OK.
    using OptionsSheet = std::function<bool(int firstPage)>;
    // Starts program with arguments; finished(true) once it did its job, false when it
    // could not be started or failed.
    using ProcessLauncher = std::function<void(const QString &program, const QStringList &arguments,
                                               std::function<void(bool)> finished)>;

    // `host` gives the type records and the open flags; it must outlive the document.
    explicit CZQCheckDoc(CDocumentHost &host, QObject *parent = nullptr);
    ~CZQCheckDoc() override;

    // Changes the type; unless quiet, stores the old type's options and applies the new's.
    void ChangeDocType(int code, bool quiet);
    // Moves the frame's bar layout and the view's wrap mode into or out of the type's record.
    void StoreTypeOptions(int code);
    void ApplyTypeOptions(int code);
    // The type whose options serve code: MS-DOS text uses the text options, an embedding
    // edited in its own window the rich-text options.
    static int MapOptionsType(int code);

    zq::TextEncoding PlainTextEncoding() const override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString &path) override;
    void OnCloseDocument() override;
    void Serialize(CArchive &archive) override;
    std::unique_ptr<CFile> GetFile(const QString &path, unsigned openFlags,
                                   CFileException *error) override;
    bool DoSave(const QString &path, bool replace = true) override;
    // Writes the text to `path` as a save of this type would, rich types as rich text, and
    // asks nothing; the document does not change. False when it could not be written whole.
    bool WriteRecoveryCopy(const QString &path);
    // Reads a copy WriteRecoveryCopy made of a document of `type` and takes that type; false
    // after reporting a failure.
    bool OpenRecoveryCopy(const QString &path, int type);
    // The frame calls this before it closes.
    void PreCloseFrame();

    // Options (32776): the sheet's first page for the current type, then its settings.
    void OnViewOptions();
    // Send (57612): saves a copy under the document's title and attaches it to a new mail.
    void OnFileSendMail();

    // The options sheet in use; none disables the Options command.
    static void SetOptionsSheet(OptionsSheet sheet);
    // Replaces how the mail program is started (tests record the call here); an empty
    // launcher restores QProcess.
    static void SetProcessLauncher(ProcessLauncher launcher);

    // Document type code in force; -1 until the first new document or load.
    int m_nType = -1;
    // Type code the next load applies, set by OnOpenDocument before the file is read.
    int m_nTypeOnLoad = -1;

protected:
    bool LoadsRichText() const override;

private:
    // For a file whose first bytes show a format the editor cannot read (a PDF, an image, a
    // Word 97 document): names it, says how to get its text, and asks whether to open it as
    // text anyway; true for any other file, and when the user says yes.
    bool ConfirmOpenAsText(const QString &path) const;
    void RegisterDocumentCommands();

    CDocumentHost &m_host;
    CAreaViewServices *AreaView() const;
    QWidget *ViewFrame() const;
    CMessageTextTarget *StatusFrame() const;
    CDocTypeBarsTarget *BarsFrame() const;
    // The prompts for a type that cannot be written; false when the user gave up.
    bool ConfirmUnwritableType(bool &saveAs);
    // The prompt for formatted text saved as the plain type `type`: `type` becomes the one
    // chosen (rich text sets `saveAs`: it needs a name); false when the user cancelled.
    bool ConfirmPlainTextSave(int &type, bool &saveAs);
    bool SaveCopyForMail(QString &attachment);

    // Holds the copies handed to the mail program; removed with the document.
    std::unique_ptr<QTemporaryDir> m_mailFolder;
    int m_nMailCopies = 0;
};
