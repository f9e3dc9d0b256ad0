#pragma once
// A main window (reached as its frame) whose canvas view shows a fresh one-page map, for outline mode.
#include <QBuffer>
#include <QMainWindow>
#include <QPainter>
#include <QtTest>
#include <memory>

#include "AppFrame.h"
#include "AppWindow.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "OutlineCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "TestConfigDir.h"

struct OutlineFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;

    OutlineFixture() { doc = view.newDocument(QString()); }
    ~OutlineFixture()
    {
        frame.commands<OutlineCommands>()->changeMapMode();
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
        Qtitan::OfficeStyle::s_isOutlineMode = false;
    }
    JXPage* page() const { return view.page(); }
    JXMMShape* root() const { return page()->centerTopic(true); }
    // A formula picture on the main topic as the formula page makes it:
    // glyphs in one colour on a transparent PNG.
    QImage addFormulaToRoot(const QColor& ink)
    {
        QImage formula(60, 24, QImage::Format_ARGB32);
        formula.fill(Qt::transparent);
        QPainter(&formula).fillRect(4, 4, 50, 16, ink);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        formula.save(&buffer, "PNG");
        view.selectObject(root(), false);
        if (!view.insertMathFormula("x=2", "data:image/png;base64," + QString::fromLatin1(png.toBase64()), "png", true))
            return QImage();
        return formula;
    }
    JXMMShape* addSub(JXMMShape* parent, const QString& text)
    {
        JXMMShape* t = parent->addSubTopic(nullptr, false, false);
        t->text()->setPlainText(text);
        return t;
    }
};

inline QString fromB64(const QJsonValue& v)
{
    return QString::fromUtf8(QByteArray::fromBase64(v.toString().toLatin1()));
}
