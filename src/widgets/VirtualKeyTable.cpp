/*
 * Translates hardware key positions to Qt keys through a hash that is built on the first lookup
 * and only read afterwards. Entries are written with evdev codes, and xkb() shifts each to the
 * code that key events carry. The result names the key by its US layout position, whatever layout
 * is active.
 */
#include "VirtualKeyTable.h"

#include <QHash>

namespace {

// xkb keycodes are the evdev codes plus 8.
constexpr quint32 xkb(quint32 evdev) { return evdev + 8; }

QHash<quint32, int> buildTable()
{
    QHash<quint32, int> t;
    t.insert(xkb(14), Qt::Key_Backspace);
    t.insert(xkb(15), Qt::Key_Tab);
    t.insert(xkb(76), Qt::Key_Clear); // keypad 5 without Num Lock
    // The main Enter key also gives Key_Enter, not Key_Return, so both Enter keys look the same to
    // callers.
    t.insert(xkb(28), Qt::Key_Enter);
    t.insert(xkb(96), Qt::Key_Enter); // keypad Enter
    t.insert(xkb(119), Qt::Key_Pause);
    t.insert(xkb(1), Qt::Key_Escape);
    t.insert(xkb(57), Qt::Key_Space);
    t.insert(xkb(104), Qt::Key_PageUp);
    t.insert(xkb(109), Qt::Key_PageDown);
    t.insert(xkb(107), Qt::Key_End);
    t.insert(xkb(102), Qt::Key_Home);
    t.insert(xkb(105), Qt::Key_Left);
    t.insert(xkb(103), Qt::Key_Up);
    t.insert(xkb(106), Qt::Key_Right);
    t.insert(xkb(108), Qt::Key_Down);
    t.insert(xkb(99), Qt::Key_Print);
    t.insert(xkb(110), Qt::Key_Insert);
    t.insert(xkb(111), Qt::Key_Delete);
    // digit row 1..9, 0
    for (int i = 0; i < 9; ++i)
        t.insert(xkb(2 + i), Qt::Key_1 + i);
    // Zero sits after 9 on the keyboard but before 1 in Qt's key values, so the loop cannot cover
    // it.
    t.insert(xkb(11), Qt::Key_0);
    // letters by their position on the keyboard
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Code of the leftmost letter in each row; the codes then rise by one per key. S is row 1,
    // position 1: evdev 31, stored as 39 and mapped to Key_A + 18, which is Key_S.
    const quint32 firsts[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i)
            t.insert(xkb(firsts[r] + i), Qt::Key_A + (rows[r][i] - 'A'));
    }
    t.insert(xkb(55), Qt::Key_Asterisk); // keypad *
    t.insert(xkb(78), Qt::Key_Plus);     // keypad +
    t.insert(xkb(121), Qt::Key_Comma);   // keypad separator
    t.insert(xkb(51), Qt::Key_Comma);
    t.insert(xkb(74), Qt::Key_Minus);    // keypad -
    t.insert(xkb(12), Qt::Key_Minus);
    t.insert(xkb(98), Qt::Key_Slash);    // keypad /
    t.insert(xkb(53), Qt::Key_Slash);
    // F1 to F10 have consecutive codes, 59 to 68; F11 and F12 lie apart and are added singly.
    for (int i = 0; i < 10; ++i)
        t.insert(xkb(59 + i), Qt::Key_F1 + i);
    t.insert(xkb(87), Qt::Key_F11);
    t.insert(xkb(88), Qt::Key_F12);
    t.insert(xkb(39), Qt::Key_Semicolon);
    t.insert(xkb(13), Qt::Key_Equal);
    t.insert(xkb(52), Qt::Key_Period);
    t.insert(xkb(41), Qt::Key_QuoteLeft);
    t.insert(xkb(26), Qt::Key_BracketLeft);
    t.insert(xkb(43), Qt::Key_Backslash);
    t.insert(xkb(27), Qt::Key_BracketRight);
    t.insert(xkb(40), Qt::Key_Apostrophe);
    return t;
}

} // namespace

int virtualKeyToQtKey(quint32 nativeCode)
{
    static const QHash<quint32, int> table = buildTable();
    return table.value(nativeCode, 0);
}
