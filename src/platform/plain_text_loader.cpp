#include "plain_text_loader.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

// A first piece this size fills any screen and is in place well within a tenth of a second;
// later slices stop adding pieces once they have run this long, so events wait little.
constexpr qsizetype kFirstPieceBytes = 64 * 1024;
constexpr qsizetype kPieceBytes = 16 * 1024;
constexpr qint64 kSliceMilliseconds = 12;

bool IsLineEndByte(char byte)
{
    return byte == '\n' || byte == '\r';
}

// The kind of the line end at `index`, and its length through `length`.
int LineEndAt(QByteArrayView bytes, qsizetype index, qsizetype &length)
{
    length = 1;
    if (bytes[index] == '\n')
        return LineEndLf;
    if (index + 1 < bytes.size() && bytes[index + 1] == '\n') {
        length = 2;
        return LineEndCrLf;
    }
    return LineEndCr;
}

// The kind of the text's first line end; 0 when it has none.
int FirstLineEndKind(QByteArrayView bytes)
{
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        qsizetype length = 1;
        if (IsLineEndByte(bytes[index]))
            return LineEndAt(bytes, index, length);
    }
    return 0;
}

// Decodes `bytes`, each line end becoming one line feed; lineEnds gets the kind of each.
QString DecodeLines(QByteArrayView bytes, zq::TextEncoding encoding, std::vector<int> &lineEnds)
{
    // Each byte decodes to one character, so the text is decoded at once and the line ends
    // are found in the bytes.
    QString text = zq::DecodeText(bytes, encoding);
    QChar *characters = text.data();
    qsizetype kept = 0;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        if (!IsLineEndByte(bytes[index])) {
            characters[kept++] = characters[index];
            continue;
        }
        qsizetype length = 1;
        lineEnds.push_back(LineEndAt(bytes, index, length));
        index += length - 1;
        characters[kept++] = QLatin1Char('\n');
    }
    text.truncate(kept);
    return text;
}

}  // namespace

QByteArray LineEndBytes(int state, const QByteArray &fallback)
{
    switch (state) {
    case LineEndLf:
        return "\n";
    case LineEndCrLf:
        return "\r\n";
    case LineEndCr:
        return "\r";
    default:
        return fallback;
    }
}

QByteArray CPlainTextLoader::FirstLineEnd(QByteArrayView bytes, const QByteArray &fallback)
{
    return LineEndBytes(FirstLineEndKind(bytes), fallback);
}

CPlainTextLoader::CPlainTextLoader(QTextDocument &document, QByteArray bytes,
                                   zq::TextEncoding encoding)
    : m_document(&document)
    , m_bytes(std::move(bytes))
    , m_encoding(encoding)
    , m_usualLineEnd(FirstLineEndKind(m_bytes))
{
    // Outside the undo history: a load is not an edit.
    m_undoWasEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    AppendPiece(m_bytes.size() <= kAtOnceBytes ? m_bytes.size() : kFirstPieceBytes);
    if (m_done >= m_bytes.size()) {
        EndLoad();
        return;
    }
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_nextSlice, &QTimer::timeout, this, &CPlainTextLoader::AppendSlice);
    m_nextSlice.start();
}

CPlainTextLoader::~CPlainTextLoader()
{
    if (!m_finished && m_document)
        m_document->setUndoRedoEnabled(m_undoWasEnabled);
}

void CPlainTextLoader::AppendPiece(qsizetype bytes)
{
    const QByteArrayView all(m_bytes);
    qsizetype end = qMin(all.size(), m_done + bytes);
    // A piece ends after a line end, so a carriage return and its line feed stay together.
    while (end < all.size() && !IsLineEndByte(all[end - 1]))
        ++end;
    if (end < all.size() && all[end - 1] == '\r' && all[end] == '\n')
        ++end;
    std::vector<int> lineEnds;
    const QString text = DecodeLines(all.sliced(m_done, end - m_done), m_encoding, lineEnds);
    m_done = end;

    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    const int firstBlock = cursor.blockNumber();
    // One edit, so the layout and the document's listeners hear of the piece once.
    cursor.beginEditBlock();
    cursor.insertText(text);
    QTextBlock block = m_document->findBlockByNumber(firstBlock);
    for (const int lineEnd : lineEnds) {
        if (lineEnd != m_usualLineEnd) {
            QTextBlockFormat format;
            format.setProperty(kLineEndProperty, lineEnd);
            cursor.setPosition(block.position());
            cursor.mergeBlockFormat(format);
        }
        block = block.next();
    }
    cursor.endEditBlock();
    m_document->setModified(false);
}

void CPlainTextLoader::AppendSlice()
{
    if (!m_document)
        return;
    QElapsedTimer slice;
    slice.start();
    do
        AppendPiece(kPieceBytes);
    while (m_done < m_bytes.size() && slice.elapsed() < kSliceMilliseconds);
    if (m_done < m_bytes.size()) {
        m_nextSlice.start();
        emit Advanced();
        return;
    }
    EndLoad();
    emit Finished();
}

int CPlainTextLoader::Percent() const
{
    return m_finished || m_bytes.isEmpty() ? 100 : int(m_done * 100 / m_bytes.size());
}

void CPlainTextLoader::Finish()
{
    if (m_finished || !m_document)
        return;
    m_nextSlice.stop();
    AppendPiece(m_bytes.size() - m_done);
    EndLoad();
    emit Finished();
}

void CPlainTextLoader::EndLoad()
{
    m_finished = true;
    m_bytes = QByteArray();
    m_document->setUndoRedoEnabled(m_undoWasEnabled);
    m_document->clearUndoRedoStacks();
    m_document->setModified(false);
}
