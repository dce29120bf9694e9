#include "platform/rtf/rtf_document_builder.h"

#include "platform/rtf/rtf_list_indent.h"
#include "platform/rtf/rtf_units.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextList>

namespace zq::rtf {

namespace {

QTextBlockFormat blockFormat(const ParagraphProperties &properties)
{
    QTextBlockFormat format;
    format.setAlignment(properties.alignment);
    format.setLeftMargin(twipsToPixels(properties.leftIndent));
    format.setRightMargin(twipsToPixels(properties.rightIndent));
    setFirstLineIndent(format, twipsToPixels(properties.firstLineIndent),
                       properties.list != QTextListFormat::ListStyleUndefined);
    format.setTopMargin(twipsToPixels(properties.spaceBefore));
    format.setBottomMargin(twipsToPixels(properties.spaceAfter));
    const int spacing = properties.lineSpacing;
    if (spacing != 0 && properties.lineMultiple)
        format.setLineHeight(spacing * 100.0 / twipsPerLine, QTextBlockFormat::ProportionalHeight);
    else if (spacing > 0)
        format.setLineHeight(twipsToPixels(spacing), QTextBlockFormat::MinimumHeight);
    else if (spacing < 0)
        format.setLineHeight(-twipsToPixels(spacing), QTextBlockFormat::FixedHeight);
    format.setTabPositions(properties.tabs);
    return format;
}

}  // namespace

DocumentBuilder::DocumentBuilder(QTextDocument *document)
    : m_cursor(document)
{
    document->clear();
}

void DocumentBuilder::insertText(const QString &text, const QTextCharFormat &format)
{
    openPendingParagraph();
    m_cursor.insertText(text, format);
}

void DocumentBuilder::endParagraph(const ParagraphProperties &properties,
                                   const QTextCharFormat &markFormat)
{
    openPendingParagraph();
    applyProperties(properties, markFormat);
    m_paragraphPending = true;
}

void DocumentBuilder::finish(const ParagraphProperties &properties,
                             const QTextCharFormat &markFormat)
{
    if (!m_paragraphPending)
        applyProperties(properties, markFormat);
}

// A paragraph mark opens the next paragraph only when something follows it, so the mark
// that ends the last paragraph does not add an empty one.
void DocumentBuilder::openPendingParagraph()
{
    if (!m_paragraphPending)
        return;
    m_cursor.insertBlock();
    m_paragraphPending = false;
}

void DocumentBuilder::applyProperties(const ParagraphProperties &properties,
                                      const QTextCharFormat &markFormat)
{
    m_cursor.setBlockFormat(blockFormat(properties));
    m_cursor.setBlockCharFormat(markFormat);
    // The first paragraph's mark lies before the text, and a change to it leaves that
    // paragraph's layout standing; with nothing after it the paragraph would show blank.
    const QTextBlock block = m_cursor.block();
    if (block == m_cursor.document()->begin())
        m_cursor.document()->markContentsDirty(block.position(), block.length());

    if (properties.list == QTextListFormat::ListStyleUndefined) {
        m_list = nullptr;
        return;
    }
    if (m_list && m_list->format().style() == properties.list
        && block.previous().textList() == m_list) {
        m_list->add(block);
        return;
    }
    // Indent 0: the paragraph's own indents place the text and the marker.
    QTextListFormat listFormat;
    listFormat.setStyle(properties.list);
    listFormat.setIndent(0);
    m_list = m_cursor.createList(listFormat);
}

}  // namespace zq::rtf
