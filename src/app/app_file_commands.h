// The application's New and Open commands.
#pragma once

class CZQCheckApp;

// New (57600): picks the new document's type (from the command line for the first
// document, else through the New dialog) and starts the document. False when cancelled
// or when starting it failed.
bool OnFileNew(CZQCheckApp &app);

// Open (57601): asks for a file and opens it. False when cancelled or when opening failed.
bool OnFileOpen(CZQCheckApp &app);
