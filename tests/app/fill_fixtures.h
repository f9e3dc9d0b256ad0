#pragma once
// Shared pieces of the fill, line and shadow dialog tests.
#include <QtTest>

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "ActionManager.h"
#include "JXShapeFormat.h"
#include "NewMapStyle.h"
#include "ThemeFormatTarget.h"
#include "app_fixtures.h"
#include "SidePanelsForFormat.h"
#include "UnitUtil.h"

// Records what a theme editor receives from the dialogs.
struct ThemeRecorder : ThemeFormatTarget
{
    struct Call
    {
        unsigned mask;
        bool released;
        JXShapeFormat format;
    };
    QVector<Call> formats;
    QVector<QPair<unsigned, bool>> shadows;
    void setFormat(JXShapeFormat& format, unsigned mask, bool released) override
    {
        formats.append({mask, released, format});
    }
    void setShadow(JXShadow&, unsigned mask, bool released) override { shadows.append({mask, released}); }
};

// (mask, released) pairs of a change signal.
using Emitted = QVector<QPair<unsigned, bool>>;
inline Emitted emitted(const QSignalSpy& spy)
{
    Emitted out;
    for (const QList<QVariant>& args : spy)
        out.append({args.at(0).toUInt(), args.value(args.size() - 1).toBool()});
    return out;
}

// A length in pixels as points, as the dialogs show it.
inline double pt(double px) { return UnitUtil::pixelToUnit(px, 10); }

// Types text into a spin box and ends the edit with Return.
inline void typeInto(QAbstractSpinBox* box, const QString& text)
{
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A main window with a map whose topic A is selected, the style panel at hand.
struct StyledMap : WindowMap
{
    JXMMShape* a = add(QStringLiteral("A"));
    NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&frame, false);

    StyledMap()
    {
        view.selectObject(a, false);
        doc->actionManager()->clear();
    }
};
