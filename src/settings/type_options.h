#pragma once
// Per-document-type view and bar options: word wrap, the frames' bar layouts, highlighting,
// line numbers and the printed pages' header.

#include <QByteArray>

class CTypeOptions {
public:
    // `areaToolsDefault`: whether the Check Results bar, the outline and the line numbers
    // show for the type until the user says otherwise.
    CTypeOptions(int wrapDefault, bool printHeadersDefault, bool areaToolsDefault)
        : m_nWrapMode(wrapDefault)
        , m_bPrintHeaders(printHeadersDefault)
        , m_bLineNumbers(areaToolsDefault)
        , m_nWrapDefault(wrapDefault)
        , m_bPrintHeadersDefault(printHeadersDefault)
        , m_bAreaToolsDefault(areaToolsDefault)
    { }

    QByteArray m_dockMain;     // bar layout of the frame showing a document of the type
    QByteArray m_dockAux;      // bars the in-place frame puts into the container's frames
    int m_nWrapMode;           // 0 no wrap, 1 wrap to the window, 2 wrap to the ruler
    bool m_bHighlight = true;  // area syntax colours for documents of the type
    bool m_bPrintHeaders;      // pages printed with the file name, the date and page numbers
    bool m_bLineNumbers;       // the line-number gutter beside the text
    const int m_nWrapDefault;
    const bool m_bPrintHeadersDefault;
    const bool m_bAreaToolsDefault;
};
