#pragma once
// Small helpers several main-window tests share.
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

#include "CustomRClickMenu.h"
#include "MainWindow.h"

// The heading of the box that offers a newer version.
inline const char* const kNewVersion = "NEW VERSION DETECTED";

inline QKeySequence seq(const char* text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}

inline void switchSkin(MainWindow& w, bool dark)
{
    w.skinMenu()->findChild<QAction*>(dark ? QStringLiteral("DarkSkin") : QStringLiteral("WhiteSkin"))->trigger();
    QCoreApplication::processEvents();
}
