#pragma once
// File dialog filters written with semicolons between the patterns, as in
// "Icons(*.ico;*.cur)", for Qt's dialogs, which split patterns at blanks.
#include <QString>

namespace FileNameFilter {
// "A(*.a;*.b);;B(*.c)" becomes "A(*.a *.b);;B(*.c)"; blanks after a filter's
// closing parenthesis go, the names stay as they are.
QString forDialog(const QString& filters);
}
