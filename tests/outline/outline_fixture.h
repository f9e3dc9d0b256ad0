#pragma once
// A main window whose canvas view shows a fresh one-page map, for outline mode.
#include <QtTest>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "TestConfigDir.h"

struct OutlineFixture
{
    TestConfigDir configDir;
    MainWindow window;
    MdiView& view = *window.mdiView();
    JXDocument* doc = nullptr;

    OutlineFixture() { doc = view.newDocument(QString()); }
    ~OutlineFixture()
    {
        window.changeMapMode();
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
        Qtitan::OfficeStyle::s_isOutlineMode = false;
    }
    JXPage* page() const { return view.page(); }
    JXMMShape* root() const { return page()->centerTopic(true); }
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
