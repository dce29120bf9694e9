// The file object of MS-DOS text documents.
#pragma once

#include "doc/progress_file.h"

// MS-DOS text: the bytes pass unchanged and are decoded in code page 437, so that every
// byte value survives a load and a save.
class CDosTextFile : public CProgressFile {
public:
    using CProgressFile::CProgressFile;

    zq::TextEncoding Encoding() const override { return zq::TextEncoding::Oem; }
};
