#pragma once
#include <QString>

// Style sheet of the status bar's count button for a skin.
inline QString countButtonSheet(bool dark)
{
    if (dark)
        return QStringLiteral("QPushButton{color: rgb(210, 210, 210);border: none;}QPushButton:hover{color: rgb(210, "
                              "210, 210);background-color: rgb(37, 37, 37);border: none;}");
    return QStringLiteral("QPushButton{color: rgb(80, 80, 80);border: none;}QPushButton:hover{color: rgb(80, 80, "
                          "80);background-color: rgb(237, 237, 237);border: none;}");
}
