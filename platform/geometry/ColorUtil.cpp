#include "ColorUtil.h"

QColor ColorUtil::s_hoverMMShape(0x5b, 0x9b, 0xd5, 160);
QColor ColorUtil::s_selectMMShape(0x2f, 0x80, 0xed);
QColor ColorUtil::s_selectMMRefShape(0xf2, 0x99, 0x4a);
