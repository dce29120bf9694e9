#pragma once
// The checker's reading of the text in an area view, as the colours, the outline, navigation,
// hovers, completion and record templates use it. A short pause after each change the text's
// bytes are copied (a large text some lines an event, so that the window never waits for the
// whole copy) and read off the window's thread; until that reading comes, the last one stands, its
// places moved by the edits made since. One reading a pause serves every use.

#include "workbench/reading_worker.h"
#include "workbench/text_edits.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CRichEditView;
class CTextBytesCopy;

namespace zq {
class BitvectorList;
}

class CAreaReading : public QObject {
    Q_OBJECT
public:
    // Reads `view`'s text while `wanted` says so, as the file `path` gives (empty for none),
    // with the constants `constantsOf` gives for that path on the reading's thread.
    CAreaReading(CRichEditView &view, std::function<std::string()> path,
                 CReadingWorker::ConstantsOf constantsOf, std::function<bool()> wanted);
    ~CAreaReading() override;

    // The map of the text as it is now, waiting for its reading when the text changed since
    // the last; an empty map while the text is not read.
    const zq::ReadingMap &Map();
    // The bytes that map was read from.
    std::string_view Bytes();
    // The reading last done, perhaps of an older text; null before the first.
    const CAreaText *Shown() const { return m_shown.get(); }
    // The map of Shown(), or an empty one.
    const zq::ReadingMap &ShownMap() const;
    // The constants Shown() was read with; before the first reading, those in force now.
    std::shared_ptr<const zq::BitvectorList> Constants() const;
    // The edits made since Shown()'s text.
    const CTextEdits &Edits() const { return m_edits; }
    // The place in the text now of the byte at `offset` of Shown()'s text.
    int PositionOf(std::size_t offset) const;
    // The byte of Shown()'s text at the place `position` of the text now; SIZE_MAX when the
    // place is in text typed since.
    std::size_t OffsetOf(int position) const;
    // True when the text changed since Shown() was read.
    bool IsStale() const { return !m_shown || m_shown->generation != m_generation; }
    // Starts reading the text as it is now without waiting for the pause.
    void ReadSoon();
    // Asks for a reading of the text as it is now, unless one is asked for or due.
    void Want();
    // Reads the text again when the constants in force for its file are no longer those the
    // reading shown used (its project file, or the list that names them, changed).
    void FollowConstants();
    // The pause after a change before the text is read again.
    void SetPause(int milliseconds) { m_pauseMilliseconds = milliseconds; }
    // How many characters of a large text are copied an event; a text of a few slices is
    // copied at once.
    void SetSlice(int characters) { m_sliceCharacters = characters; }
    // True while the text's bytes are being copied for a reading.
    bool IsCopying() const { return m_copy != nullptr; }

signals:
    // A reading of the text as it is now came in.
    void MapChanged();

private:
    void OnContentsChange(int position, int removed, int added);
    // Copies the next slice of the text; once it is whole, hands it to the worker.
    void CopySlice();
    // Hands the text as it is now, `bytes`, to the worker.
    void Ask(QByteArray bytes);
    void TakeReading();
    void Install(std::shared_ptr<const CAreaText> text);

    CRichEditView &m_view;
    std::function<std::string()> m_path;
    CReadingWorker::ConstantsOf m_constantsOf;
    std::function<bool()> m_wanted;
    std::shared_ptr<const CAreaText> m_shown;
    CTextEdits m_edits;
    std::uint64_t m_generation = 1;   // of the text now
    std::uint64_t m_asked = 0;        // the generation last handed to the worker
    bool m_underWay = false;          // the reading last asked for has not come back
    bool m_underWayShowable = false;  // and it is of this text, as m_editsSinceAsked moved it
    CTextEdits m_editsSinceAsked;
    int m_pauseMilliseconds;
    QTimer m_pause;
    std::unique_ptr<CTextBytesCopy> m_copy;  // of the text now; dropped when it changes
    int m_sliceCharacters;
    QTimer m_slices;
    // Last: its thread stops before the rest goes.
    std::unique_ptr<CReadingWorker> m_worker;
};
