#pragma once
// Maps shared by the benchmark programs.
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"

#include <QPointF>
#include <QSizeF>
#include <QVector>

// 30,000 topics on 3 pages; notes and marks on 10 % of them
inline JXDocument* generatedDocument(int topics = 30000)
{
    JXDocument* doc = new JXDocument(true);
    int n = 0;
    for (int pg = 0; pg < 3; ++pg) {
        JXPage* p = doc->createPage(-1);
        JXMMShape* main = new JXMMShape(JXKind::MainIdea);
        p->addShape(main, true);
        main->text()->setPlainText(QStringLiteral("Main idea %1").arg(pg));
        ++n;
        QVector<JXMMShape*> level{main};
        const int perPage = topics / 3;
        int made = 1;
        while (made < perPage) {
            QVector<JXMMShape*> next;
            for (JXMMShape* parent : level) {
                for (int k = 0; k < 10 && made < perPage; ++k, ++made, ++n) {
                    JXMMShape* t = parent->addSubTopic(nullptr, false, false);
                    t->text()->setPlainText(QStringLiteral("Topic number %1").arg(n));
                    t->setPin(QPointF(made * 3, made * 2));
                    t->setSize(QSizeF(90, 30));
                    if (n % 10 == 0) {
                        t->setNoteHtml(QStringLiteral("<p>Note of topic %1</p>").arg(n));
                        t->addMark(QStringLiteral("priority"), QString::number(n % 9 + 1));
                    }
                    next.append(t);
                }
                if (made >= perPage)
                    break;
            }
            level = next;
        }
    }
    return doc;
}
