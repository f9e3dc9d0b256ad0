#pragma once
// A shown main window with a map and its find and replace panel open.
#include <QtTest>

#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "JXMark.h"
#include "app_fixtures.h"

struct FindMap : WindowMap
{
    FindReplaceWidget* panel = nullptr;

    // Shows the window and opens the panel; false when either did not happen.
    bool open()
    {
        window.resize(1400, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        FindCommands* find = frame.commands<FindCommands>();
        find->showFindReplaceWidget();
        panel = find->findReplaceWidget();
        return panel && panel->isVisible();
    }

    // A topic under parent with a tag of that name.
    JXMMShape* addTagged(JXMMShape* parent, const QString& text, const QString& tag)
    {
        JXMMShape* t = add(parent, text);
        auto* mark = new JXMark(QStringLiteral("tags"), tag);
        mark->setTextMark(true);
        mark->addToShape(t, false, false);
        return t;
    }

    // Types text into a line edit as a user would (textEdited runs).
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
};
