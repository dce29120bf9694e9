/*
 * Keeps the program's numbered texts in a constant array and serves them through a hash that is
 * built on first use. Lookups by number go to that hash, and the formatting helpers work on the
 * text it returns, replacing "%1" or cutting out one line. Several texts pack multiple fields
 * separated by line breaks, so callers combine a lookup with field extraction to get, say, a
 * tooltip. After the hash is built nothing here changes, and each caller receives its own QString.
 */
#include "strings.h"

#include <QHash>

namespace zq {
namespace {

// One row of the array. Rows are plain constants with no QString in them, so the array costs no
// work at program start; the conversion waits for StringTable.
struct StringEntry {
    // Must be unique: the hash keeps one text per number, and a later row with the same number
    // would silently replace an earlier one.
    int id;
    // Read as UTF-8, so text outside ASCII has to be stored in that encoding.
    const char *text;
};

// Command prompts hold the status-bar text, a line break and the tooltip.
constexpr StringEntry kStrings[] = {
    {100, "OLE initialization failed.  ZQCheck can not continue."},
    {103, "This is not a valid measurement."},
    {104, "%d%% complete  Formatting ... please wait"},
    {105, "%d%% complete"},
    {106,
     "Can not save this file in its current format.  Do you wish to save this file in a "
     "different format?"},
    {108,
     "Could not load the RichEdit control DLL.  The file RICHED32.DLL may be missing or "
     "corrupt."},
    {109, "Times New Roman"},
    {110, "&ZQ Area File\n&Rich Text Document\n&Text Document\nCancel"},
    {111, "Courier New"},
    {112,
     "You are about to save the document in Text-Only format, which will remove all "
     "formatting. Save %1 as"},
    {113, "Saving File.  Please Wait."},
    {115, "Formatting... Please Wait."},
    {119, "The measurement must be between %1 and %2."},
    {120, "This is not a valid number."},
    {121, "The number must be between 1 and 1638."},
    {126,
     "This document was created by Word 6.0. ZQCheck does not support all of the features "
     "provided by Word 6.0. Therefore, you may lose information by saving this file as a "
     "Word file with the same name."},
    {127, "&Save\nSave &As...\nCancel"},
    {128,
     "ZQCheck\nDocument\nZQCheck Document\nZQ Area Check 1.0 (*.are)\n.are\n"
     "ZQCheck.Document.1\nZQCheck Document"},
    {129, "Text Document\nText Documents (*.txt)\n*.txt\nText Document"},
    {130, "Rich Text Format (RTF)\nRich Text Format (*.rtf)\n*.rtf\nRich Text Document"},
    {131, "Windows Write\nWindows Write (*.wri)\n*.wri\nWrite Document"},
    {132, "All\nAll Documents (*.*)\n*.*"},
    {133, "Word for Windows 6.0\nWord for Windows 6.0 (*.doc)\n*.doc\nWord Document"},
    {134, "Word for Windows 2.0\nWord for Windows 2.0 (*.doc)\n*.doc"},
    {135, "Executable\nExecutable (*.exe)\n*.exe"},
    {137,
     "Text Document - MS-DOS Format\nText Documents - MS-DOS Format (*.txt)\n*.txt\n"
     "MS-DOS Text Document"},
    {164, "ZQCheck has finished searching the document."},
    {165, "Changes the font of the selection\nFont"},
    {166, "Changes the font size of the selection\nFont Size"},
    {167, "Formatting"},
    {168, "Standard"},
    {169, "\""},
    {170, "in"},
    {171, "inch"},
    {172, "inches"},
    {173, "cm"},
    {174, "pt"},
    {175, "pi"},
    {179, "Can not load %1 files."},
    {180, "Unable to open %1.  There are too many files already open."},
    {181,
     "Unable to create %1. This folder is full. Use another folder or delete some files "
     "from this folder."},
    {182, "The document %1 is in use by another application and cannot be accessed."},
    {183, "Text"},
    {184, "Rich Text"},
    {185, "Word 6"},
    {186, "Options"},
    {187, "Write"},
    {188, "Embedded"},
    {189, "Text Document"},
    {190, "Rich Text Document"},
    {191, "Word 6 Document"},
    {192,
     "Unable to write to %1.\nThe disk is write-protected.\nA file cannot be saved on a "
     "write-protected disk."},
    {193, "ZQ Area File\nZQ Area File (*.are)\n*.are\nZQ Area File"},
    {194, "ZQ Area"},

    {32768, "Leaves editing of the embedded object\nCancel Editing"},
    {32771, "Changes the page layout settings\nPage Setup"},
    {32776, "Changes the options of the document types\nOptions"},
    {32777, "Inserts or removes a bullet on the current line\nBullets"},
    {32778, "Saves the area and checks it for errors\nCheck Area"},
    {32780, "Changes the paragraph indents and spacing\nParagraph"},
    {32781, "Sets the tab stops of the paragraph\nTabs"},
    {32782, "Black"},
    {32783, "Maroon"},
    {32784, "Green"},
    {32785, "Olive"},
    {32786, "Navy"},
    {32787, "Purple"},
    {32788, "Teal"},
    {32789, "Gray"},
    {32790, "Silver"},
    {32791, "Red"},
    {32792, "Lime"},
    {32793, "Yellow"},
    {32794, "Blue"},
    {32795, "Fuchsia"},
    {32796, "Aqua"},
    {32797, "White"},
    {32798, "Automatic"},
    {32799, "Makes the selection bold (toggle)\nBold"},
    {32800, "Makes the selection italic (toggle)\nItalic"},
    {32801, "Changes the colour of the selection\nColor"},
    {32802, "Underlines the selection (toggle)\nUnderline"},
    {32803, "Aligns the paragraph to the left\nAlign Left"},
    {32804, "Centres the paragraph\nCenter"},
    {32805, "Aligns the paragraph to the right\nAlign Right"},
    {32807, "Inserts a period\nPeriod"},
    {32808, "Inserts a space\nSpace"},
    {32809, "Deletes the previous character\nBackspace"},
    {32810, "Inserts a new line\nNew Line"},
    {32812, "Shows or hides the keystroke buttons\nPen"},
    {32813, "Corrects the selected text\nEdit Text"},
    {32814, "Inserts a tab\nTab"},

    {57344, "ZQCheck"},
    {57345, "For Help, press F1"},
    {57600, "Creates a new document\nNew"},
    {57601, "Opens an existing document\nOpen"},
    {57603, "Saves the active document\nSave"},
    {57604, "Saves the active document with a new name\nSave As"},
    {57607, "Prints the active document\nPrint"},
    {57608, "Prints the active document with the current settings\nPrint"},
    {57609, "Shows full pages as they will be printed\nPrint Preview"},
    {57611, "Saves a copy of the active document with a new name\nSave Copy As"},
    {57612, "Sends the active document by electronic mail\nSend"},
    {57632, "Erases the selection\nClear"},
    {57634, "Copies the selection to the clipboard\nCopy"},
    {57635, "Cuts the selection and puts it on the clipboard\nCut"},
    {57636, "Finds the specified text\nFind"},
    {57637, "Inserts the contents of the clipboard\nPaste"},
    {57640, "Repeats the last search\nRepeat"},
    {57641, "Replaces specific text with different text\nReplace"},
    {57642, "Selects the entire document\nSelect All"},
    {57643, "Undoes the last action\nUndo"},
    {57644, "Redoes the previously undone action\nRedo"},
    {57664, "Shows program information, version number and copyright\nAbout"},
    {57665, "Quits the application; prompts to save the document\nExit"},
    {57667, "Lists the help topics\nHelp Topics"},
    {59392, "Shows or hides the toolbar\nToggle Toolbar"},
    {59393, "Shows or hides the status bar\nToggle Status Bar"},
    {59396, "Shows or hides the format bar\nToggle Format Bar"},
    {59397, "Shows or hides the ruler\nToggle Ruler"},

    {61440, "Open"},
    {61441, "Save As"},
    {61443, "Untitled"},
    {61444, "Save Copy As"},
    {61697, "Failed to open document."},
    {61698, "Failed to save document."},
    {61699, "Save changes to %1?"},
    {61728, "Unexpected file format."},
    {61729,
     "%1\nCannot find this file.\nPlease verify that the correct path and file name "
     "are given."},
    {61730, "Destination disk drive is full."},
    {61731, "Unable to read from %1.\nYou do not have permission to read this file."},
    {61732,
     "Unable to write to %1.\nThe file is read-only, or you do not have permission to "
     "write to it or to its folder."},
    {61733, "An unexpected error occurred while reading %1."},
    {61734, "An unexpected error occurred while writing %1."},
};

// The reference stays valid until static objects are destroyed at program exit, so code running in
// later destructors must not rely on it.
const QHash<int, QString> &StringTable()
{
    // A function-local static is initialised once, on the first call, and the language makes other
    // threads wait until that is done. Later calls only read, and the const type keeps them from
    // inserting.
    static const QHash<int, QString> table = [] {
        QHash<int, QString> strings;
        for (const StringEntry &entry : kStrings)
            strings.insert(entry.id, QString::fromUtf8(entry.text));
        return strings;
    }();
    return table;
}

}  // namespace

// A number that is not in the table yields a default QString without adding an entry, so a
// mistyped number shows up as blank text and not as an error. Use HasString where the two cases
// must be told apart.
QString LoadString(int id)
{
    return StringTable().value(id);
}

// Tests for the number itself, so it would be true even for a row whose text is empty.
bool HasString(int id)
{
    return StringTable().contains(id);
}

// Plain text substitution, not QString::arg: other placeholders such as the "%d%%" of string 104
// pass through untouched, and "%10" would be read as "%1" followed by a 0. With "Save changes to
// %1?" and "a.are" the result is "Save changes to a.are?".
QString FormatText1(const QString &text, const QString &insert)
{
    // replace() edits in place, so it needs a copy to leave the caller's text as it was.
    QString result = text;
    // The search goes on after the inserted text, so a file name that itself contains "%1" is
    // inserted once and not expanded again.
    return result.replace(QLatin1String("%1"), insert);
}

// An unknown number gives an empty template, and the result is then empty too: the insert is lost
// with it.
QString FormatString1(int id, const QString &insert)
{
    return FormatText1(LoadString(id), insert);
}

// For string 57600, "Creates a new document\nNew", field 0 is the status-bar text and field 1 is
// "New". String 132 has three fields, so field 3 gives an empty result.
QString ExtractSubString(const QString &text, int field)
{
    // The size check below covers only the upper end, and at() requires an index that is not
    // negative.
    if (field < 0)
        return QString();
    // Empty parts are kept by default, so two line breaks in a row still count as a field and
    // those after it keep their numbers. Empty text splits into one empty field.
    const QStringList fields = text.split(QLatin1Char('\n'));
    return field < fields.size() ? fields.at(field) : QString();
}

}  // namespace zq
