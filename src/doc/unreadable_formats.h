#pragma once
// Files the editor cannot read, known by their first bytes: what each is, and how its text can
// be had, so that opening one says so instead of showing its bytes as text.

#include <QByteArray>
#include <QString>

#include <optional>

struct UnreadableFormat {
    QString name;    // what the file is, as a sentence takes it: "a PDF document"
    QString advice;  // how to get its text into a form the editor reads
};

// How many first bytes RecogniseUnreadableFormat looks at.
inline constexpr int kUnreadableFormatHeadSize = 96;

// The format of a file that begins with `head`, when it is one the editor cannot read (a
// compound file here is one the Word 6 converter turned down); nullopt for anything else.
std::optional<UnreadableFormat> RecogniseUnreadableFormat(const QByteArray &head);
