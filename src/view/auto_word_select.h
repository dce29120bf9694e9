#pragma once
// Automatic word selection: while the mouse extends a selection, once it leaves the word
// where the selection began, the selection grows by whole words at both ends. Inside that
// first word it still grows character by character.

#include <QObject>

class QTextEdit;
class QWidget;

class CAutoWordSelection : public QObject {
    Q_OBJECT
public:
    explicit CAutoWordSelection(QTextEdit &edit);

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The selection from the anchor to `position`: by characters within the anchor's word,
    // else from the far edge of the anchor's word to the far edge of the word at `position`.
    void ExtendTo(int position);

    QTextEdit &m_edit;
    // Kept so that events reaching the filter while the edit is being destroyed never call
    // into the half-destroyed edit.
    QWidget *const m_viewport;
    bool m_bEnabled = true;
    bool m_bDragging = false;
    int m_nAnchor = 0;
};
