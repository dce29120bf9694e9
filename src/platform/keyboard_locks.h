#pragma once
// Whether Caps Lock and Num Lock are on, for the status bar's indicators.

namespace zq {

struct KeyboardLocks {
    bool known = false;  // false where the window system does not tell
    bool capsLock = false;
    bool numLock = false;
};

// The lock keys' state now; `known` false (and both off) when it cannot be read.
KeyboardLocks ReadKeyboardLocks();

}  // namespace zq
