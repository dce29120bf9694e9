// The converter's Write document written as rich text.
#pragma once

#include "write_document.h"

#include <string>

namespace wri {

// The document as RTF in the Windows ANSI character set.
std::string DocumentToRtf(const Document &document);

}  // namespace wri
