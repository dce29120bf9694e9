#include "workbench/finding_list.h"

#include "workbench/checker_lines.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// Anchoring a slice of findings takes about this long; the window answers between slices.
constexpr qint64 kSliceMilliseconds = 8;
constexpr int kFindingsBetweenClockReads = 256;

std::size_t TextHash(const QTextBlock &block)
{
    return qHash(block.text());
}

}  // namespace

CFindingList::CFindingList(QTextDocument &document, const CCheckerLines &lines)
    : m_document(document)
    , m_lines(lines)
    , m_fill(new QTimer(this))
    , m_retire(new QTimer(this))
{
    m_fill->setInterval(0);
    connect(m_fill, &QTimer::timeout, this, &CFindingList::FillSlice);
    m_retire->setInterval(0);
    connect(m_retire, &QTimer::timeout, this, &CFindingList::RetireSlice);
    connect(&document, &QTextDocument::contentsChange, this, &CFindingList::OnContentsChange);
    // A new edit says so before its change is reported; an undo or a redo does not.
    connect(&document, &QTextDocument::undoCommandAdded, this, [this] { m_newCommand = true; });
    connect(&document, &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available && !m_document.isRedoAvailable()) {
            m_journal.clear();
            m_undoState = 0;
        }
    });
    m_blockCount = document.blockCount();
    m_undoState = document.availableUndoSteps();
}

CFindingList::~CFindingList() = default;

void CFindingList::PutInFileOrder(std::vector<zq::Finding> &findings)
{
    const auto summary = [](const zq::Finding &finding) {
        return finding.kind == zq::FindingKind::Summary;
    };
    // Findings about the project file stand at no line of the text: they come first.
    const auto byLine = [](const zq::Finding &a, const zq::Finding &b) {
        const bool aboutA = IsAboutProjectFile(a);
        return aboutA != IsAboutProjectFile(b) ? aboutA : a.line < b.line;
    };
    if (std::any_of(findings.begin(), findings.end(), summary))
        findings.erase(std::remove_if(findings.begin(), findings.end(), summary), findings.end());
    // The report lists sections in file order, but a reader may look back (resets name
    // rooms read before); file order is the order of the lines.
    if (!std::is_sorted(findings.begin(), findings.end(), byLine))
        std::stable_sort(findings.begin(), findings.end(), byLine);
}

void CFindingList::SetFindings(std::vector<zq::Finding> findings)
{
    Clear();
    PutInFileOrder(findings);
    m_findings = std::move(findings);
    m_fillBlock = QTextBlock();
    m_fillLine = 0;
    m_lineOf.reserve(m_findings.size());
    m_hasRun = true;
    m_blockCount = m_document.blockCount();
    m_undoState = m_document.availableUndoSteps();
    emit FindingsChanged();
    FillSlice();
}

void CFindingList::Clear()
{
    m_fill->stop();
    // Swapped out, so that the memory goes back at once.
    std::vector<zq::Finding>().swap(m_findings);
    std::vector<int>().swap(m_lineOf);
    if (!m_lineRecords.empty()) {
        m_retiredLines.push_back(std::move(m_lineRecords));
        m_lineRecords = {};
        m_retire->start();
    }
    std::vector<JournalEntry>().swap(m_journal);
    m_anchored = 0;
    m_aboutProject = 0;
    m_errors = 0;
    m_hasRun = false;
    emit FindingsChanged();
}

void CFindingList::RetireSlice()
{
    constexpr std::size_t kLinesASlice = 50000;
    std::vector<Line> &lines = m_retiredLines.back();
    lines.resize(lines.size() - std::min(lines.size(), kLinesASlice));
    if (lines.empty()) {
        m_retiredLines.pop_back();
        if (m_retiredLines.empty())
            m_retire->stop();
    }
}

void CFindingList::PlaceLine(Line &line, const QTextBlock &block) const
{
    line.start = QTextCursor(block);
    const QTextBlock next = block.next();
    if (next.isValid()) {
        line.next = QTextCursor(next);
    } else {
        line.next = QTextCursor(block);
        line.next.movePosition(QTextCursor::EndOfBlock);
    }
    // Text typed at the next line's start belongs to that line: this end stays before it.
    line.next.setKeepPositionOnInsert(true);
    line.position = block.position();
    line.block = block.blockNumber();
}

void CFindingList::AnchorNext()
{
    const zq::Finding &finding = m_findings[m_anchored];
    if (IsAboutProjectFile(finding)) {
        m_lineOf.push_back(kNoLine);
        ++m_aboutProject;
    } else if (m_anchored == 0 || m_lineOf.back() == kNoLine
               || m_findings[m_anchored - 1].line != finding.line) {
        const QTextBlock block = BlockOfLine(finding.line);
        Line line;
        PlaceLine(line, block);
        line.textHash = TextHash(block);
        m_lineRecords.push_back(std::move(line));
        m_lineOf.push_back(int(m_lineRecords.size()) - 1);
    } else {
        m_lineOf.push_back(m_lineOf.back());
    }
    if (finding.kind == zq::FindingKind::Error)
        ++m_errors;
    ++m_anchored;
}

QTextBlock CFindingList::BlockOfLine(int line)
{
    // Lines come in rising order: the next one is usually a few blocks on.
    if (m_fillBlock.isValid() && line >= m_fillLine) {
        QTextBlock block = m_fillBlock;
        int at = m_fillLine;
        for (int step = 0; step < 64 && at < line && block.next().isValid(); ++step) {
            at = m_lines.LineOfNextBlock(block, at);
            block = block.next();
        }
        if (at == line) {
            m_fillBlock = block;
            m_fillLine = at;
            return block;
        }
    }
    m_fillBlock = m_lines.FirstBlockOfLine(line);
    m_fillLine = m_lines.LineOfBlock(m_fillBlock);
    return m_fillBlock;
}

void CFindingList::FillSlice()
{
    QElapsedTimer clock;
    clock.start();
    const std::size_t before = m_anchored;
    while (IsFilling()) {
        AnchorNext();
        if ((m_anchored - before) % kFindingsBetweenClockReads == 0
            && clock.elapsed() >= kSliceMilliseconds)
            break;
    }
    if (IsFilling())
        m_fill->start();
    else
        m_fill->stop();
    if (m_anchored != before)
        emit FindingsAdded();
}

void CFindingList::CompleteFill()
{
    if (!IsFilling())
        return;
    m_fill->stop();
    while (IsFilling())
        AnchorNext();
    emit FindingsAdded();
}

std::vector<int> CFindingList::Order(bool errorsFirst) const
{
    std::vector<int> order(m_anchored);
    for (size_t index = 0; index < order.size(); ++index)
        order[index] = int(index);
    if (errorsFirst) {
        std::stable_partition(order.begin(), order.end(), [this](int index) {
            return m_findings[size_t(index)].kind == zq::FindingKind::Error;
        });
    }
    return order;
}

QTextBlock CFindingList::BlockOf(int index) const
{
    const int record = m_lineOf.at(size_t(index));
    if (record == kNoLine)
        return QTextBlock();
    const Line &line = m_lineRecords.at(size_t(record));
    return line.removed ? QTextBlock() : line.start.block();
}

int CFindingList::CurrentLine(int index) const
{
    const QTextBlock block = BlockOf(index);
    return block.isValid() ? m_lines.LineOfBlock(block) : 0;
}

std::vector<int> CFindingList::CurrentLines() const
{
    // The lines stand in the order of the text, so each one's block is found by walking on
    // from the last one's: a search from the root for each of a million findings holds the
    // window.
    std::vector<int> lineOfRecord(m_lineRecords.size(), 0);
    QTextBlock block;
    int blockStart = 0;
    int line = 0;
    for (std::size_t index = 0; index < m_lineRecords.size(); ++index) {
        const Line &record = m_lineRecords[index];
        if (record.removed)
            continue;
        const int position = record.start.position();
        if (!block.isValid() || position < blockStart) {
            block = m_document.findBlock(position);
            blockStart = block.position();
            line = m_lines.LineOfBlock(block);
        }
        while (position >= blockStart + block.length() && block.next().isValid()) {
            line = m_lines.LineOfNextBlock(block, line);
            blockStart += block.length();
            block = block.next();
        }
        lineOfRecord[index] = line;
    }
    std::vector<int> lines(m_anchored);
    for (std::size_t finding = 0; finding < m_anchored; ++finding) {
        if (m_lineOf[finding] != kNoLine)
            lines[finding] = lineOfRecord[std::size_t(m_lineOf[finding])];
    }
    return lines;
}

std::vector<int> CFindingList::MarkedOn(const QTextBlock &block) const
{
    std::vector<int> marked;
    if (!block.isValid())
        return marked;
    const int end = block.position() + block.length();
    const auto first =
        std::lower_bound(m_lineRecords.begin(), m_lineRecords.end(), block.position(),
                         [](const Line &line, int position) { return line.position < position; });
    std::size_t hash = 0;
    bool hashed = false;
    for (auto line = first; line != m_lineRecords.end() && line->position < end; ++line) {
        if (line->removed)
            continue;
        if (!hashed) {
            hash = TextHash(block);
            hashed = true;
        }
        if (line->textHash != hash)
            continue;
        const int record = int(line - m_lineRecords.begin());
        const auto from = std::lower_bound(m_lineOf.begin(), m_lineOf.end(), record);
        for (auto at = from; at != m_lineOf.end() && *at == record; ++at)
            marked.push_back(int(at - m_lineOf.begin()));
    }
    return marked;
}

void CFindingList::OnContentsChange(int position, int removed, int added)
{
    const int undoState = m_document.availableUndoSteps();
    const bool undoing = !m_newCommand && undoState < m_undoState;
    const bool redoing = !m_newCommand && undoState > m_undoState;
    // Changes made with undo off (a whole new text) are no edits to undo.
    const bool journal = !undoing && !redoing && m_document.isUndoRedoEnabled();
    if (journal) {
        // A new edit drops what was there to redo.
        std::erase_if(m_journal,
                      [this](const JournalEntry &entry) { return entry.undoState > m_undoState; });
    }
    const int blockDelta = m_document.blockCount() - m_blockCount;
    m_blockCount = m_document.blockCount();

    // Text before `position` is unchanged, so its line starts where it did. Lines that started
    // from there to the end of the removed text may have moved, changed or gone; the cursors
    // know where they are now. The lines after it all move by the same amount.
    const int from = m_document.findBlock(position).position();
    const int to = position + removed;
    auto line = std::lower_bound(m_lineRecords.begin(), m_lineRecords.end(), from,
                                 [](const Line &record, int at) { return record.position < at; });
    bool changed = blockDelta != 0 && !m_lineRecords.empty();
    for (; line != m_lineRecords.end() && line->position <= to; ++line) {
        changed = true;
        if (!line->removed) {
            const bool gone = line->next.position() <= line->start.position();
            const int block = line->start.block().blockNumber();
            if (journal) {
                m_journal.push_back(
                    {undoState, int(line - m_lineRecords.begin()), line->block, gone ? -1 : block});
            }
            line->removed = gone;
        }
        line->position = line->start.position();
        line->block = line->start.block().blockNumber();
    }
    for (; line != m_lineRecords.end(); ++line) {
        line->position += added - removed;
        line->block += blockDelta;
    }
    if (undoing || redoing) {
        ReplayJournal(undoState);
        changed = true;
    }
    m_undoState = undoState;
    m_newCommand = false;
    if (changed)
        emit PositionsChanged();
}

void CFindingList::ReplayJournal(int undoState)
{
    // The text is back as it was before (or after) each change replayed, so the lines of
    // those changes go back to the blocks they had then.
    if (undoState < m_undoState) {
        for (auto entry = m_journal.rbegin(); entry != m_journal.rend(); ++entry) {
            if (entry->undoState <= undoState || entry->undoState > m_undoState)
                continue;
            Line &line = m_lineRecords[size_t(entry->line)];
            line.removed = false;
            PlaceLine(line, m_document.findBlockByNumber(entry->blockBefore));
        }
        return;
    }
    for (const JournalEntry &entry : m_journal) {
        if (entry.undoState <= m_undoState || entry.undoState > undoState)
            continue;
        Line &line = m_lineRecords[size_t(entry.line)];
        if (entry.blockAfter < 0) {
            line.removed = true;
            line.position = line.start.position();
            line.block = line.start.block().blockNumber();
        } else {
            PlaceLine(line, m_document.findBlockByNumber(entry.blockAfter));
        }
    }
}
