// Writes the theme editor's sample map "ThemeBase.rmfx": a main idea with
// main topics, two levels of sub topics, a floating topic, a callout, a
// relationship, a summary and a boundary, so that every topic kind the
// editor styles is on the page.
//   make_themebase <out file>
#include <QGuiApplication>

#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    JXView view;
    JXDocument* doc = view.newDocument(false, -1);
    view.setActDocument(doc, false);
    JXPage* page = view.page();
    view.addMainIdea();
    JXMMShape* root = page->centerTopic(true);
    root->text()->setPlainText(QStringLiteral("Main Idea"));
    QVector<JXMMShape*> mains;
    for (int i = 1; i <= 4; ++i) {
        JXMMShape* m = root->addSubTopic(nullptr, false, false);
        m->text()->setPlainText(QStringLiteral("Main Topic"));
        mains << m;
        for (int k = 0; k < 2; ++k) {
            JXMMShape* sub = m->addSubTopic(nullptr, false, false);
            sub->text()->setPlainText(QStringLiteral("Sub Topic"));
            if (i == 1 && k == 0)
                for (int j = 0; j < 2; ++j)
                    sub->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Sub Topic"));
        }
    }
    JXLayoutMindmap::reLayoutMindMap(page);

    view.selectObject(mains[0], false);
    if (JXMMShape* callout = view.insertCallout())
        callout->text()->setPlainText(QStringLiteral("Callout"));
    view.selectObject(mains[1], false);
    view.insertBoundary(false);
    view.selectObject(mains[2], false);
    view.insertBoundary(true);
    view.selectObject(mains[2], false);
    view.insertRelationship(true);
    view.insertRelationship(false, mains[3]);
    if (JXMMShape* floating = view.insertFloatingAt(QPointF(root->rect().center().x(), root->rect().bottom() + 260)))
        floating->text()->setPlainText(QStringLiteral("Floating Topic"));
    view.selectObject(nullptr, false);
    for (JXMMShape* t : page->getMMShapeAll(false))
        if (t->type() == JXKind::SummaryTopic)
            t->text()->setPlainText(QStringLiteral("Summary Topic"));
    JXLayoutMindmap::reLayoutMindMap(page);
    const bool ok = doc->save(QString::fromLocal8Bit(argv[1]));
    view.removeDocument(doc);
    return ok ? 0 : 1;
}
