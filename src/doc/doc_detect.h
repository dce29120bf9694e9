// Detection of a file's document type from its size, name and first bytes.
#pragma once

#include <QString>

class CFile;
class CFileException;

// The type code of the file at path, or -1 when it cannot be opened (error, when given,
// then holds the cause). A name ending in ".are" makes plain text an area document.
int DetectDocType(const QString &path, CFileException *error);

// True when the file's first n bytes equal bytes; a shorter file counts its missing bytes
// as zero, and a failed seek or read gives false.
bool MatchesHeader(CFile &file, const char *bytes, int n);

// True when the converter library says the file at path is in its format; false when the
// converter cannot be loaded.
bool ConverterAccepts(const QString &converter, const QString &path);
