#pragma once
#include <QtGlobal>

// Maps a native key code of the keyboard (the xkb/X11 keycode a key event
// carries as its native scan code) to the unshifted Qt key of that physical
// key. Returns 0 for keys outside the table. Shared by the shortcut capture
// table and the system hot keys.
int virtualKeyToQtKey(quint32 nativeCode);
