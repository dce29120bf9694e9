// The rich-edit document: path name, title, modified flag, its view, and the load and save
// sequence through a file object and Serialize.
#pragma once

#include "command_routing.h"
#include "file.h"
#include "text_codecs.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class CRichEditView;
class QFileSystemWatcher;

// What tells a file's contents on disk apart without reading them.
struct DiskStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 device = 0;
    quint64 inode = 0;

    // The stamp of `path` now; one that does not exist when it cannot be read.
    static DiskStamp Of(const QString &path);
    bool operator==(const DiskStamp &) const = default;
};

class CRichEditDoc : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    explicit CRichEditDoc(QObject *parent = nullptr);
    ~CRichEditDoc() override;

    const QString &GetPathName() const { return m_strPathName; }
    // Sets the path and makes its file name the title.
    virtual void SetPathName(const QString &path, bool addToRecentFiles = true);
    const QString &GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString &title);

    // True when the document or its view's text changed since the last load or save; never
    // while a load builds the text.
    virtual bool IsModified() const;
    virtual void SetModifiedFlag(bool modified = true);

    CRichEditView *GetView() const { return m_view; }
    // The document does not own its view.
    void SetView(CRichEditView *view);

    // Rich text when true; plain text in PlainTextEncoding() when false.
    bool m_bRTF = true;
    virtual zq::TextEncoding PlainTextEncoding() const { return zq::TextEncoding::Ansi; }

    // Empties the document; false stops the New command.
    virtual bool OnNewDocument();
    // Reads the whole of `path` through GetFile, then hands it to Serialize; false after
    // reporting a failure, with the document unchanged. Files OpenRefusal refuses are not read.
    virtual bool OnOpenDocument(const QString &path);
    // Why `path` cannot be opened as a document without reading it: it is no regular file
    // (a device such as /dev/zero, a pipe, a socket), or larger than a quarter of the
    // system's memory. Empty when it may be read; a missing file is left to the read.
    static QString OpenRefusal(const QString &path);
    // Writes `path` through GetFile and Serialize; the file on disk changes only when the
    // whole write succeeded. Plain text holding characters its set cannot hold is written
    // only when the user agrees, and the document's own file, when another program changed
    // it since it was opened or saved, only when the user chooses to overwrite it (or to
    // reload it, which happens once the save has returned). False after reporting a
    // failure, or when the user declined.
    virtual bool OnSaveDocument(const QString &path);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // Streams the view's text in or out as rich or plain text according to m_bRTF.
    virtual void Serialize(CArchive &archive);

    // An open file object, or null with the cause in `error`.
    virtual std::unique_ptr<CFile> GetFile(const QString &path, unsigned openFlags,
                                           CFileException *error);
    // Closes the file (committing a write) or, with `abort`, discards it.
    virtual void ReleaseFile(CFile &file, bool abort);
    // Shows one message for a failed load or save, chosen by the exception's cause
    // (`messageId` when it names none), with the path as %1.
    virtual void ReportSaveLoadException(const QString &path, const CException *exception,
                                         bool saving, int messageId);

    // Saves to `path`, asking for a name when it is empty; `replace` false keeps the
    // document's own name (Save Copy As). False when cancelled or failed.
    virtual bool DoSave(const QString &path, bool replace = true);
    bool DoFileSave();
    // Asks whether to save a modified document; false when the user cancels.
    virtual bool SaveModified();
    // Reads the document's own file again; false after reporting a failure.
    bool Reload();
    // What the watcher calls once the document's file changed on disk: an unmodified
    // document offers to reload it (OfferReload), after a load and what waits for it.
    void OnFileChangedOnDisk();
    void OfferReload();

    // The document's commands work on the whole text: while the view still loads, they run
    // once it is in.
    bool OnCmdMsg(int id, CommandMessage message, CCmdUI *pCmdUI) override;

protected:
    // Whether the next load reads rich text.
    virtual bool LoadsRichText() const { return m_bRTF; }

signals:
    void TitleChanged(const QString &title);
    void PathNameChanged(const QString &path, bool addToRecentFiles);

private:
    void RegisterFileCommands();
    // Asks whether to save plain text whose character at `position` (the first of several,
    // maybe) would become '?'; true when the user said Yes.
    bool ConfirmUnsavableCharacter(int position);
    // Asks what to do when the document's own file changed on disk since it was read or
    // written here; true to overwrite it.
    bool ConfirmOverwriteChangedFile(const QString &path);
    // Records what `path` holds now as read or written by this document.
    void RememberDiskState(const QString &path, const DiskStamp &stamp);
    void WatchPath();

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bLoading = false;  // Serialize builds the text of a file being opened
    CRichEditView *m_view = nullptr;
    // The bytes a plain-text save writes, taken before its questions.
    std::optional<QByteArray> m_savingBytes;
    DiskStamp m_diskStamp;   // the own file as last read or written here
    QString m_lastFilePath;  // the file last read or written, whatever its name
    DiskStamp m_lastFileStamp;
    DiskStamp m_declinedStamp;                // a change the user chose not to reload
    QFileSystemWatcher *m_watcher = nullptr;  // made once there is a file to watch
    QTimer m_changeSettle;                    // another program's write is over before the question
    bool m_bAskingReload = false;
};
