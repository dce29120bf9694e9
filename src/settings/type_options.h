#pragma once
// Per-document-type view and bar options: word wrap and the frames' bar layouts.

#include <QByteArray>

class CTypeOptions {
public:
    explicit CTypeOptions(int wrapDefault)
        : m_nWrapMode(wrapDefault)
        , m_nWrapDefault(wrapDefault)
    { }

    QByteArray m_dockMain;     // bar layout of the frame showing a document of the type
    QByteArray m_dockAux;      // bars the in-place frame puts into the container's frames
    int m_nWrapMode;           // 0 no wrap, 1 wrap to the window, 2 wrap to the ruler
    bool m_bHighlight = true;  // area syntax colours for documents of the type
    const int m_nWrapDefault;
};
