#pragma once
// Design sizes of the theme dialogs at the screen scale.
#include "CustomMsgBox.h"
#include "UnitUtil.h"

#include <QSize>

namespace ThemeUi {
inline int sc(double v) { return int(v * UnitUtil::dpiScale()); }
inline QSize ss(int w, int h) { return QSize(sc(w), sc(h)); }
// The program's message boxes answer with the 1-based position of the button.
inline bool answered(int answer, int button, int buttons1, int buttons2)
{
    return answer >= 1 && CustomMsgBox::buttonOrder(buttons1, buttons2, 0).value(answer - 1) == button;
}
}
