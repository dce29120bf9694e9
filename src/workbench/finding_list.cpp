#include "workbench/finding_list.h"

#include "workbench/checker_lines.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

CFindingList::CFindingList(QTextDocument &document, const CCheckerLines &lines)
    : m_document(document)
    , m_lines(lines)
{
    connect(&document, &QTextDocument::contentsChange, this, &CFindingList::OnContentsChange);
}

void CFindingList::SetFindings(const std::vector<zq::Finding> &findings)
{
    m_findings.clear();
    for (const zq::Finding &finding : findings) {
        if (finding.kind == zq::FindingKind::Summary)
            continue;
        const QTextBlock block = m_lines.FirstBlockOfLine(finding.line);
        m_findings.push_back({finding, QTextCursor(block), block.text(), true});
    }
    // The report lists sections in file order, but a reader may look back (resets name
    // rooms read before); file order is the order of the lines.
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const CAnchoredFinding &a, const CAnchoredFinding &b) {
                         return a.finding.line < b.finding.line;
                     });
    m_blockCount = m_document.blockCount();
    m_hasRun = true;
    emit FindingsChanged();
}

void CFindingList::Clear()
{
    m_findings.clear();
    m_hasRun = false;
    emit FindingsChanged();
}

int CFindingList::ErrorCount() const
{
    return int(std::count_if(m_findings.begin(), m_findings.end(), [](const auto &entry) {
        return entry.finding.kind == zq::FindingKind::Error;
    }));
}

int CFindingList::WarningCount() const
{
    return int(m_findings.size()) - ErrorCount();
}

std::vector<int> CFindingList::Order(bool errorsFirst) const
{
    std::vector<int> order(m_findings.size());
    for (size_t index = 0; index < order.size(); ++index)
        order[index] = int(index);
    if (errorsFirst) {
        std::stable_partition(order.begin(), order.end(), [this](int index) {
            return m_findings[size_t(index)].finding.kind == zq::FindingKind::Error;
        });
    }
    return order;
}

int CFindingList::CurrentLine(int index) const
{
    return m_lines.LineOfBlock(m_findings.at(size_t(index)).anchor.block());
}

std::vector<int> CFindingList::MarkedBetween(int from, int to) const
{
    const auto first = std::lower_bound(
        m_findings.begin(), m_findings.end(), from,
        [](const CAnchoredFinding &entry, int at) { return entry.anchor.position() < at; });
    std::vector<int> marked;
    for (auto entry = first; entry != m_findings.end() && entry->anchor.position() <= to; ++entry) {
        if (entry->marked)
            marked.push_back(int(entry - m_findings.begin()));
    }
    return marked;
}

void CFindingList::OnContentsChange(int position, int, int added)
{
    // The anchors are in file order: only those from the changed text's first line to its
    // end can stand on a line whose text changed.
    const int from = m_document.findBlock(position).position();
    const int to = position + added;
    const auto first = std::lower_bound(
        m_findings.begin(), m_findings.end(), from,
        [](const CAnchoredFinding &entry, int at) { return entry.anchor.position() < at; });
    bool changed = false;
    for (auto entry = first; entry != m_findings.end() && entry->anchor.position() <= to; ++entry) {
        if (entry->marked && entry->anchor.block().text() != entry->lineText) {
            entry->marked = false;
            changed = true;
        }
    }
    if (changed || m_document.blockCount() != m_blockCount) {
        m_blockCount = m_document.blockCount();
        emit PositionsChanged();
    }
}
