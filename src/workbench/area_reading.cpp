#include "workbench/area_reading.h"

#include "platform/rich_edit_view.h"

#include <QTextDocument>

#include <utility>

namespace {

// The pause after a key before the text is read again.
constexpr int kPauseMilliseconds = 300;
// The characters of the text copied in one event: a few milliseconds' work.
constexpr int kSliceCharacters = 64 * 1024;
// The copy in one pass goes about five times as fast as in slices, which walk the text's
// pieces from the top each time: a text this many slices long or shorter is copied at once.
constexpr int kSlicesCopiedAtOnce = 4;

const zq::ReadingMap &EmptyMap()
{
    static const zq::ReadingMap empty;
    return empty;
}

}  // namespace

CAreaReading::CAreaReading(CRichEditView &view, std::function<std::string()> path,
                           CReadingWorker::ConstantsOf constantsOf, std::function<bool()> wanted)
    : QObject(&view)
    , m_view(view)
    , m_path(std::move(path))
    , m_constantsOf(std::move(constantsOf))
    , m_wanted(std::move(wanted))
    , m_pauseMilliseconds(kPauseMilliseconds)
    , m_sliceCharacters(kSliceCharacters)
{
    m_worker = std::make_unique<CReadingWorker>(m_constantsOf, [this] {
        QMetaObject::invokeMethod(this, &CAreaReading::TakeReading, Qt::QueuedConnection);
    });
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &CAreaReading::ReadSoon);
    m_slices.setSingleShot(true);
    connect(&m_slices, &QTimer::timeout, this, &CAreaReading::CopySlice);
    connect(view.document(), &QTextDocument::contentsChange, this, &CAreaReading::OnContentsChange);
}

CAreaReading::~CAreaReading() = default;

void CAreaReading::OnContentsChange(int position, int removed, int added)
{
    ++m_generation;
    // A copy under way is of a text that is gone.
    const bool copying = m_copy != nullptr;
    m_copy.reset();
    m_slices.stop();
    if (position == 0 && added == m_view.document()->characterCount() - 1) {
        // A new text: nothing of the old reading belongs to it, nor of one under way.
        m_shown.reset();
        m_edits.Clear();
        m_underWayShowable = false;
    } else if (removed != added) {
        // A change of the same length (or of formats only) moves nothing.
        m_edits.Add(position, removed, added);
        m_editsSinceAsked.Add(position, removed, added);
    }
    // Text without colours yet is read at once, so what is loaded or first typed is coloured
    // without the pause; while a reading of it is under way, that one is shown when it comes,
    // and while its copy was under way, keys wait for the pause as they would for the reading.
    const bool firstReading = !m_shown && !m_underWay && !copying;
    m_pause.start(firstReading ? 0 : m_pauseMilliseconds);
}

void CAreaReading::CopySlice()
{
    if (m_copy->Step(m_sliceCharacters))
        Ask(std::exchange(m_copy, nullptr)->TakeBytes());
    else
        m_slices.start(0);
}

void CAreaReading::Ask(QByteArray bytes)
{
    m_asked = m_generation;
    m_underWay = true;
    m_underWayShowable = true;
    m_editsSinceAsked.Clear();
    m_worker->Read(m_generation, std::move(bytes), m_path());
}

void CAreaReading::ReadSoon()
{
    if (m_asked == m_generation || m_copy || !m_wanted())
        return;
    // A text still loading is read once it is whole; completing the load here would hold
    // the window.
    if (m_view.IsLoading()) {
        m_pause.start(m_pauseMilliseconds);
        return;
    }
    if (m_view.document()->characterCount() / kSlicesCopiedAtOnce <= m_sliceCharacters) {
        Ask(m_view.GetTextBytes(SF_TEXT));
        return;
    }
    m_copy = std::make_unique<CTextBytesCopy>(m_view);
    CopySlice();
}

void CAreaReading::Want()
{
    if (m_asked != m_generation && !m_pause.isActive())
        m_pause.start(0);
}

void CAreaReading::FollowConstants()
{
    // A reading asked for since, or due, takes the constants in force anyway.
    if (!m_shown || IsStale() || m_asked != m_generation || !m_wanted())
        return;
    if (m_constantsOf(m_path()).get() == m_shown->constants.get())
        return;
    // The text is the one shown; its new reading is installed as a change's would be.
    m_asked = 0;
    m_pause.start(0);
}

void CAreaReading::TakeReading()
{
    std::shared_ptr<const CAreaText> text = m_worker->Take();
    if (!text)
        return;
    const bool lastAsked = text->generation == m_asked;
    if (lastAsked)
        m_underWay = false;
    if (text->generation == m_generation) {
        Install(std::move(text));
    } else if (!m_shown && lastAsked && m_underWayShowable) {
        // A text without colours shows the reading of what it was, moved by the edits since.
        m_shown = std::move(text);
        m_edits = m_editsSinceAsked;
        emit MapChanged();
    }
    // Else it is dropped: the reading shown stands until the change's own reading comes.
}

void CAreaReading::Install(std::shared_ptr<const CAreaText> text)
{
    m_shown = std::move(text);
    m_edits.Clear();
    emit MapChanged();
}

const zq::ReadingMap &CAreaReading::Map()
{
    if (!m_wanted())
        return EmptyMap();
    if (IsStale()) {
        m_pause.stop();
        if (m_asked != m_generation) {
            // The copy under way, if any, is of the text now: it is finished at once.
            m_slices.stop();
            if (!m_copy)
                m_copy = std::make_unique<CTextBytesCopy>(m_view);
            while (!m_copy->Step(std::numeric_limits<int>::max())) { }
            Ask(std::exchange(m_copy, nullptr)->TakeBytes());
        }
        Install(m_worker->Wait(m_generation));
        m_underWay = false;
    }
    return m_shown->map;
}

std::string_view CAreaReading::Bytes()
{
    Map();
    if (!m_shown)
        return {};
    return {m_shown->bytes.constData(), std::size_t(m_shown->bytes.size())};
}

const zq::ReadingMap &CAreaReading::ShownMap() const
{
    return m_shown ? m_shown->map : EmptyMap();
}

std::shared_ptr<const zq::BitvectorList> CAreaReading::Constants() const
{
    return m_shown ? m_shown->constants : m_constantsOf(m_path());
}

int CAreaReading::PositionOf(std::size_t offset) const
{
    if (!m_shown)
        return 0;
    return m_edits.Forward(m_shown->PositionOf(offset));
}

std::size_t CAreaReading::OffsetOf(int position) const
{
    if (!m_shown)
        return SIZE_MAX;
    const int then = m_edits.Backward(position);
    return then < 0 ? SIZE_MAX : m_shown->OffsetOf(then);
}
