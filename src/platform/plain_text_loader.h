// Puts the bytes of a plain-text file into a document line by line, in pieces: a small file
// at once, a large one a first piece at once (so the first screen shows without waiting for
// the rest) and the rest in slices between events, so the window keeps answering. The pieces
// are not edits: nothing of them can be undone and the document stays unmodified.
#pragma once

#include "text_codecs.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTextFormat>
#include <QTimer>

class QTextDocument;

// How a plain-text line ended in the file. A line whose end differs from the file's first
// one keeps it as a property of its block format: the text edit copies a block's format to
// both parts of a split and puts it back on undo, so an edit leaves other lines' ends alone.
enum PlainTextLineEnd { LineEndLf = 1, LineEndCrLf = 2, LineEndCr = 3 };
inline constexpr int kLineEndProperty = QTextFormat::UserProperty + 16;

// The bytes of a line end; `fallback` for a state that names none.
QByteArray LineEndBytes(int state, const QByteArray &fallback);

class CPlainTextLoader : public QObject {
    Q_OBJECT
public:
    // Starts loading `bytes` into `document`, which is emptied first; a text of up to
    // kAtOnceBytes is in place when the constructor returns. The document must outlive the
    // loader; destroying the loader stops the load where it is.
    CPlainTextLoader(QTextDocument &document, QByteArray bytes, zq::TextEncoding encoding);
    ~CPlainTextLoader() override;

    // The first line end of the text, or `fallback` when it has none.
    static QByteArray FirstLineEnd(QByteArrayView bytes, const QByteArray &fallback);

    bool IsFinished() const { return m_finished; }
    // How much of the text is in place, 0 to 100.
    int Percent() const;
    // Puts everything that is left in place now.
    void Finish();

    static constexpr qsizetype kAtOnceBytes = 256 * 1024;

signals:
    // A slice is in place and more is to come.
    void Advanced();
    // The whole text is in place.
    void Finished();

private:
    // Appends the next piece of at most about `bytes` bytes, ending after a line end.
    void AppendPiece(qsizetype bytes);
    void AppendSlice();
    void EndLoad();

    QPointer<QTextDocument> m_document;
    QByteArray m_bytes;  // released once all of it is in place
    const zq::TextEncoding m_encoding;
    qsizetype m_done = 0;
    const int m_usualLineEnd;  // the first line's end; lines ending so are not marked
    bool m_undoWasEnabled = true;
    bool m_finished = false;
    QTimer m_nextSlice;
};
