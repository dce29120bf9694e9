/*
 * Gathers a document type and, for Open, a file name, then hands over to the application's
 * OpenDocumentFile. New passes an empty name, so its type travels in m_nTypeForNew, set just
 * before the call.
 */
#include "app/app_file_commands.h"

#include "app/zqcheck_app.h"
#include "dialogs/new_type_dialog.h"
#include "doc/doc_detect.h"
#include "doc/doc_types.h"
#include "doc/file_commands.h"
#include "platform/strings.h"

namespace {

// The New dialog's rows in order: area file, rich text, and text for anything else.
int TypeForNewDialogRow(int row)
{
    switch (row) {
    case 0:
        return DOCTYPE_AREA;
    case 1:
        return DOCTYPE_RTF;
    default:
        return DOCTYPE_TEXT;
    }
}

}  // namespace

bool OnFileNew(CZQCheckApp &app)
{
    int type = -1;
    if (!app.m_bAskNewType) {
        // The text-only flag wins over the file name; if the type is still -1 afterwards, an area
        // file is started.
        if (app.m_startupCommand.m_bTextOnly)
            type = DOCTYPE_TEXT;
        else if (!app.m_startupCommand.m_strFileName.isEmpty())
            type = DetectDocType(app.m_startupCommand.m_strFileName, nullptr);
        if (type == -1)
            type = DOCTYPE_AREA;
    } else {
        int row = -1;
        if (!AskNewDocumentType(row))
            return false;
        type = TypeForNewDialogRow(row);
        if (type != DOCTYPE_TEXT)
            app.m_startupCommand.m_bTextOnly = false;
    }
    app.m_nTypeForNew = type;
    return app.OpenDocumentFile(QString());
}

bool OnFileOpen(CZQCheckApp &app)
{
    QString name;
    int type = DOCTYPE_AREA;
    if (!AskFileName(name, IDS_OPEN_FILE_TITLE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, &type,
                     &app.m_nOpenFilter)) {
        return false;
    }
    if (type == DOCTYPE_OEMTEXT)
        app.m_bOpenAsOem = true;
    const bool opened = app.OpenDocumentFile(name);
    // Cleared whether or not the open succeeded, so the OEM choice applies to this one file.
    app.m_bOpenAsOem = false;
    return opened;
}
