#pragma once
// Undo step of a theme change on a page: the page's theme settings and the
// look of every shape (formats, custom bits, branch values, text formats),
// captured before the change; undo and redo swap them.
#include "JXOpeAction.h"
#include "JXPaint.h"
#include "ShapeLook.h"

#include <QVector>

class JXPage;

class ThemeAction : public JXOpeAction
{
public:
    ThemeAction(JXPage* page, const QString& name);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return JXViewEvent::ThemeApplied; }
    bool changesSelection() const override { return false; }
    bool changesWholePage() const override { return true; }

private:
    struct PageLook
    {
        uint themeId = 0, textThemeId = 0;
        int colorTheme = 0, rainbow = 0, effect = 0, backgroundKind = 0;
        JXPaint fill;
        bool background = false;
    };
    static PageLook capturePage(const JXPage* page);
    QVector<ShapeLook> captureShapes() const;
    void swap();

    JXPage* m_page;
    PageLook m_pageLook;
    QVector<ShapeLook> m_looks;
};
