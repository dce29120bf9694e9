/*
 * Reads the lock keys' indicators through the X11 keyboard extension, and reports them as unknown
 * in builds or sessions without X11.
 */
#include "keyboard_locks.h"

#include <QGuiApplication>

#ifdef ZQ_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace zq {

KeyboardLocks ReadKeyboardLocks()
{
    KeyboardLocks locks;
#if defined(ZQ_HAVE_X11) && QT_CONFIG(xcb)
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return locks;
    // Indicators are asked for by name: their numbers differ between keyboard maps.
    const auto indicator = [display](const char *name, bool &on) {
        Bool state = False;
        // True means look up only: an atom the server does not have comes back as None instead of
        // being created.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None
            || !XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr)) {
            return false;
        }
        on = state != False;
        return true;
    };
    locks.known = indicator("Caps Lock", locks.capsLock) && indicator("Num Lock", locks.numLock);
    // Caps Lock may have been read before Num Lock failed, so the half-filled result is reset.
    if (!locks.known)
        locks = KeyboardLocks();
#endif
    return locks;
}

}  // namespace zq
