// Reading and writing the bytes of a Windows Write file: the 128-byte header, the text, the
// pages of character and paragraph properties and the font table.
#pragma once

#include "write_document.h"

#include <optional>
#include <string>
#include <string_view>

namespace wri {

// True when the bytes begin with a Write file's header.
bool HasWriteHeader(std::string_view bytes);

// The document in the bytes, or nothing when they are not a whole, sound Write file (a
// property or a table that points outside the file, pages out of order). Pictures and
// running heads are left out.
std::optional<Document> ReadWriteFile(std::string_view bytes);

// The bytes of a Write file holding the document, or nothing when it is too long for one.
// Values Write cannot hold are brought into its range: sizes to 1 to 127 points, at most 14
// tab stops.
std::optional<std::string> WriteWriteFile(const Document &document);

}  // namespace wri
