/*
 * Carries a document's type from opening to saving: it decides how a file is read and written and
 * which options its view shows. OnOpenDocument settles m_nTypeOnLoad or refuses the file; GetFile
 * picks the file object for a load by that type, and Serialize then makes it the document's
 * m_nType, by which saves choose. ChangeDocType stores the view's settings under the old type and
 * applies those of the new one; the host keeps them, and types that MapOptionsType joins share
 * them. Recovery copies skip the type detection and are loaded as plain or rich text.
 */
#include "doc/zqcheck_doc.h"

#include "doc/doc_collaborators.h"
#include "doc/doc_detect.h"
#include "doc/doc_types.h"
#include "doc/dos_text_file.h"
#include "doc/foreign_converter.h"
#include "doc/unreadable_formats.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/rich_edit_view.h"
#include "platform/strings.h"
#include "settings/type_options.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Options sheet pages, counted in the sheet's order.
constexpr int kTextPage = 1;
constexpr int kAreaPage = 2;
constexpr int kRichTextPage = 3;
constexpr int kWord6Page = 4;
constexpr int kWritePage = 5;
constexpr int kEmbeddedPage = 6;

constexpr unsigned kWriteModes = CFile::modeWrite | CFile::modeReadWrite;

// One sheet serves all documents. It is empty until SetOptionsSheet fills it, and the options
// command stays disabled that long.
CZQCheckDoc::OptionsSheet &CurrentOptionsSheet()
{
    static CZQCheckDoc::OptionsSheet sheet;
    return sheet;
}

int FirstOptionsPage(int code)
{
    switch (code) {
    case DOCTYPE_TEXT:
        return kTextPage;
    // Area files have a page of their own; the text page's choices do not apply to them.
    case DOCTYPE_AREA:
        return kAreaPage;
    case DOCTYPE_RTF:
        return kRichTextPage;
    case DOCTYPE_WRITE:
        return kWritePage;
    case DOCTYPE_EMBEDDED:
        return kEmbeddedPage;
    default:
        return kWord6Page;
    }
}

}  // namespace

CZQCheckDoc::CZQCheckDoc(CDocumentHost &host, QObject *parent)
    : CRichEditDoc(parent)
    , m_host(host)
{
    RegisterDocumentCommands();
}

CZQCheckDoc::~CZQCheckDoc() = default;

void CZQCheckDoc::RegisterDocumentCommands()
{
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS,
                    [](CCmdUI &cmdUI) { cmdUI.Enable(static_cast<bool>(CurrentOptionsSheet())); });
    OnCommand(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
}

void CZQCheckDoc::SetOptionsSheet(OptionsSheet sheet)
{
    CurrentOptionsSheet() = std::move(sheet);
}

// Null both without a view and with a view that lacks these services, so callers test the result.
CAreaViewServices *CZQCheckDoc::AreaView() const
{
    return dynamic_cast<CAreaViewServices *>(GetView());
}

QWidget *CZQCheckDoc::ViewFrame() const
{
    if (GetView() == nullptr)
        return nullptr;
    QWidget *frame = GetView()->window();
    // window() returns the widget itself when it has no parent window; such a view stands alone
    // and has no frame.
    return frame != GetView() ? frame : nullptr;
}

CMessageTextTarget *CZQCheckDoc::StatusFrame() const
{
    return dynamic_cast<CMessageTextTarget *>(ViewFrame());
}

CDocTypeBarsTarget *CZQCheckDoc::BarsFrame() const
{
    return dynamic_cast<CDocTypeBarsTarget *>(ViewFrame());
}

int CZQCheckDoc::MapOptionsType(int code)
{
    // There is no in-place frame here, so an embedding always uses the rich-text options.
    if (code == DOCTYPE_OEMTEXT)
        return DOCTYPE_TEXT;
    if (code == DOCTYPE_EMBEDDED)
        return DOCTYPE_RTF;
    return code;
}

// The order matters: the old type's options are stored while m_nType still names it, and only then
// are the new type's applied. A quiet change switches the type and m_bRTF but leaves view and
// stored options alone. Setting the current type again does nothing.
void CZQCheckDoc::ChangeDocType(int code, bool quiet)
{
    if (code == m_nType)
        return;
    m_bRTF = !IsPlainTextCode(code);
    if (quiet) {
        m_nType = code;
        return;
    }
    StoreTypeOptions(m_nType);
    m_nType = code;
    ApplyTypeOptions(m_nType);
}

// Saves the bars and the wrap mode under the mapped type, so MS-DOS text and ordinary text share
// one set. Type -1 or a missing view leaves the stored options as they are.
void CZQCheckDoc::StoreTypeOptions(int code)
{
    if (code == -1 || GetView() == nullptr)
        return;
    const int options = MapOptionsType(code);
    if (CDocTypeBarsTarget *frame = BarsFrame())
        frame->OnDocTypeBars(0, options);
    m_host.GetTypeOptions(options).m_nWrapMode = GetView()->m_nWordWrap;
}

void CZQCheckDoc::ApplyTypeOptions(int code)
{
    if (code == -1 || GetView() == nullptr)
        return;
    const int options = MapOptionsType(code);
    if (CDocTypeBarsTarget *frame = BarsFrame())
        frame->OnDocTypeBars(1, options);
    const int wrapMode = m_host.GetTypeOptions(options).m_nWrapMode;
    // WrapChanged runs only when the mode really differs, which spares the view a needless new
    // layout.
    if (GetView()->m_nWordWrap != wrapMode) {
        GetView()->m_nWordWrap = wrapMode;
        GetView()->WrapChanged();
    }
}

zq::TextEncoding CZQCheckDoc::PlainTextEncoding() const
{
    // MS-DOS text is decoded in its own set rather than converted byte for byte, so that
    // characters without an ANSI form survive a load and a save.
    return m_nType == DOCTYPE_OEMTEXT ? zq::TextEncoding::Oem : zq::TextEncoding::Ansi;
}

bool CZQCheckDoc::OnNewDocument()
{
    if (!CRichEditDoc::OnNewDocument())
        return false;
    const int type = m_host.TypeForNew();
    if (CAreaViewServices *view = AreaView())
        view->ApplyDefaultFormats(IsPlainTextCode(type));
    ChangeDocType(type, false);
    return true;
}

bool CZQCheckDoc::ConfirmOpenAsText(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;  // the load says why it cannot read the file
    const std::optional<UnreadableFormat> format =
        RecogniseUnreadableFormat(file.read(kUnreadableFormatHeadSize));
    if (!format)
        return true;
    // The three values go in with one arg call, so a file named "a%2.txt" keeps its "%2"; chained
    // calls would replace it with the format's name.
    const QString question =
        tr("%1 is %2, which ZQCheck cannot read: it opens area and text files, rich text, "
           "Windows Write files and Word for Windows 6.0 and 95 documents.\n\n%3\n\n"
           "Open it as text anyway?")
            .arg(QFileInfo(path).fileName(), format->name, format->advice);
    // The second button, No, is the default, so pressing Enter does not open the file.
    return zq::AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool CZQCheckDoc::OnOpenDocument(const QString &path)
{
    // Before the type is read: reading a device or a pipe might never end.
    if (const QString refusal = OpenRefusal(path); !refusal.isEmpty()) {
        zq::AfxMessageBox(refusal, MB_ICONEXCLAMATION, IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    if (m_host.OpenAsText()) {
        // The user's choice of text stands in for detection, so neither the question about
        // unreadable formats nor the MS-DOS filter applies.
        m_nTypeOnLoad = DOCTYPE_TEXT;
    } else {
        CFileException error;
        m_nTypeOnLoad = DetectDocType(path, &error);
        if (m_nTypeOnLoad == -1) {
            ReportSaveLoadException(path, &error, false, IDP_FAILED_TO_OPEN_DOC);
            return false;
        }
        if ((m_nTypeOnLoad == DOCTYPE_TEXT || m_nTypeOnLoad == DOCTYPE_AREA)
            && !ConfirmOpenAsText(path))
            return false;
        // Area files are plain text too, so the MS-DOS filter applies to them as well.
        if (m_host.OpenAsOem() && (m_nTypeOnLoad == DOCTYPE_TEXT || m_nTypeOnLoad == DOCTYPE_AREA))
            m_nTypeOnLoad = DOCTYPE_OEMTEXT;
    }
    ProbeConverters();
    if (!g_typeTable.Row(m_nTypeOnLoad).bCanOpen) {
        zq::AfxMessageBox(
            zq::FormatString1(IDS_CANNOT_LOAD, GetTypeDescriptionField(m_nTypeOnLoad, 0)),
            MB_ICONINFORMATION);
        return false;
    }
    // m_nTypeOnLoad has to be final by now, because GetFile, LoadsRichText and Serialize go by it
    // during the load.
    return CRichEditDoc::OnOpenDocument(path);
}

void CZQCheckDoc::OnCloseDocument()
{
    // StoreTypeOptions does nothing without a view, so it comes before the base class closes the
    // document.
    StoreTypeOptions(m_nType);
    CRichEditDoc::OnCloseDocument();
}

void CZQCheckDoc::PreCloseFrame()
{
    StoreTypeOptions(m_nType);
}

bool CZQCheckDoc::LoadsRichText() const
{
    return !IsPlainTextCode(m_nTypeOnLoad);
}

void CZQCheckDoc::Serialize(CArchive &archive)
{
    // m_nType changes only here, so a file refused earlier in OnOpenDocument leaves the current
    // type and its options untouched.
    if (archive.IsLoading())
        ChangeDocType(m_nTypeOnLoad, false);
    CRichEditDoc::Serialize(archive);
}

std::unique_ptr<CFile> CZQCheckDoc::GetFile(const QString &path, unsigned openFlags,
                                            CFileException *error)
{
    const bool writing = (openFlags & kWriteModes) != 0;
    // During a load m_nType may still be the previous type, since Serialize has not yet run; a
    // save goes by the type the document has now.
    const int type = writing ? m_nType : m_nTypeOnLoad;
    ProbeConverters();
    std::unique_ptr<CProgressFile> file;
    if (const char *converter = g_typeTable.Row(type).pszConverterFile; converter != nullptr)
        file = std::make_unique<CForeignConverter>(QString::fromLatin1(converter), StatusFrame());
    else if (type == DOCTYPE_OEMTEXT)
        file = std::make_unique<CDosTextFile>(StatusFrame());
    else
        file = std::make_unique<CProgressFile>(StatusFrame());
    if (!file->Open(path, openFlags, error))
        return nullptr;
    try {
        // A total of 0 turns percentages off for writes. GetLength may throw; the caller then gets
        // the cause in error and a null file, as when Open fails.
        file->m_nTotal = writing ? 0 : static_cast<std::uint32_t>(file->GetLength());
    } catch (const CFileException &lengthError) {
        if (error != nullptr)
            *error = lengthError;
        return nullptr;
    }
    return file;
}

bool CZQCheckDoc::WriteRecoveryCopy(const QString &path)
{
    if (GetView() != nullptr)
        GetView()->CompleteLoad();
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    try {
        CArchive archive(&file, CArchive::store);
        // The base class is called directly and the file is a plain CFile, so no converter takes
        // part, even for a document whose type needs one.
        CRichEditDoc::Serialize(archive);
        file.Close();
    } catch (const CException &) {
        file.Abort();
        return false;
    }
    return true;
}

bool CZQCheckDoc::OpenRecoveryCopy(const QString &path, int type)
{
    // Read as it was written: plain text in its own set, anything else as rich text.
    m_nTypeOnLoad = IsPlainTextCode(type) ? type : DOCTYPE_RTF;
    if (!CRichEditDoc::OnOpenDocument(path))
        return false;
    // A Windows Write document's copy loads as DOCTYPE_RTF; this gives it DOCTYPE_WRITE back, so
    // the next save goes through that type's table row. For plain text the type is already right
    // and the call returns at once.
    ChangeDocType(type, false);
    return true;
}

void CZQCheckDoc::OnViewOptions()
{
    const OptionsSheet &sheet = CurrentOptionsSheet();
    if (!sheet)
        return;
    const int options = MapOptionsType(m_nType);
    // The view's present settings are stored before the sheet runs; otherwise ApplyTypeOptions
    // below could bring back an older wrap mode. The type is already mapped, and mapping it again
    // changes nothing: DOCTYPE_OEMTEXT gives DOCTYPE_TEXT, which stays DOCTYPE_TEXT.
    StoreTypeOptions(options);
    if (!sheet(FirstOptionsPage(options)))
        return;
    if (CAreaViewServices *view = AreaView())
        view->SetAutoWordSelect(m_host.AutoWordSelect());
    ApplyTypeOptions(options);
}
