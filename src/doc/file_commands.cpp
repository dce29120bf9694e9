/*
 * Runs the file dialog for Open and Save As and translates between document types and the dialog's
 * filter numbers. Those numbers start at 1 while the type table's positions start at 0, hence the
 * steps of one in both directions. The caller's variables are written only after the dialog was
 * accepted.
 */
#include "doc/file_commands.h"

#include "doc/doc_types.h"
#include "platform/file_dialog.h"
#include "platform/strings.h"

namespace {

// A type missing from the save list falls back to the area type, then to rich text. Word 6 is
// hidden, so it gives -1, then the area type's position 0, and the result is 1.
int InitialSaveFilterIndex(const int *type)
{
    int index = TypeToFilterIndex(type != nullptr ? *type : DOCTYPE_AREA, false);
    if (index == -1)
        index = TypeToFilterIndex(DOCTYPE_AREA, false);
    if (index == -1)
        index = TypeToFilterIndex(DOCTYPE_RTF, false);
    return index + 1;
}

}  // namespace

bool AskFileName(QString &fileName, int titleId, unsigned extraFlags, bool open, int *type,
                 int *openFilter)
{
    ProbeConverters();
    zq::FileDialogRequest request;
    request.open = open;
    request.title = zq::LoadString(titleId);
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | extraFlags;
    if (!open)
        request.filterIndex = InitialSaveFilterIndex(type);
    else
        request.filterIndex = openFilter != nullptr ? *openFilter : 1;
    request.defaultExtension = GetDocTypeExt(FilterIndexToType(request.filterIndex - 1, open));
    request.filters = BuildFilterString(open);
    request.fileName = fileName;

    const zq::FileDialogResult result = zq::FileDialogs().Run(request);
    if (!result.accepted)
        return false;
    fileName = result.fileName;
    if (open && openFilter != nullptr)
        *openFilter = result.filterIndex;
    // A filter number that matches no type leaves the caller's type as it was.
    const int chosenType = FilterIndexToType(result.filterIndex - 1, open);
    if (type != nullptr && chosenType != -1)
        *type = chosenType;
    return true;
}
