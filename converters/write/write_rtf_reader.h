// Rich text read into the converter's Write document.
#pragma once

#include "write_document.h"

#include <string_view>

namespace wri {

// The document RTF describes, as far as Write can hold it: text, fonts, bold, italic,
// underline, size, raised and lowered text, page numbers, page breaks, alignment, indents,
// line spacing and left and decimal tab stops. Never fails: what it cannot read it skips.
Document RtfToDocument(std::string_view rtf);

}  // namespace wri
