// The one table that turns a failed load or save into the number of the message the user sees.
#pragma once

class CException;

namespace zq {

// The string number for `exception` raised while loading or (`saving`) saving a document;
// `messageId` when the exception names no cause of its own (none, no exception, an unknown
// kind). The message takes the file's path as %1.
int SaveLoadMessageId(const CException *exception, bool saving, int messageId);

}  // namespace zq
