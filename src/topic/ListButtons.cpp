/*
 * Builds the New, Delete, up and down buttons as children of the given parent and returns them
 * unconnected. The row layout has no owner yet, so the caller must put it into its own layout.
 */
#include "ListButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "UnitUtil.h"

ListButtons makeListButtons(QWidget* parent)
{
    // The cast drops the fraction: at a scale of 1.25, px(70) gives 87 and px(23) gives 28.
    auto px = [](double v) { return int(v * UnitUtil::dpiScale96()); };
    ListButtons b;
    b.row = new QHBoxLayout;
    b.row->setSpacing(6);
    b.add = new QPushButton(QObject::tr("New"), parent);
    b.remove = new QPushButton(QObject::tr("Delete"), parent);
    b.up = new QPushButton(QStringLiteral("\u2191"), parent);
    b.down = new QPushButton(QStringLiteral("\u2193"), parent);
    b.up->setObjectName(QStringLiteral("upButton"));
    b.down->setObjectName(QStringLiteral("downButton"));
    for (QPushButton* p : {b.add, b.remove})
        p->setMinimumSize(px(70), px(23));
    for (QPushButton* p : {b.up, b.down})
        p->setFixedSize(px(25), px(23));
    b.row->addWidget(b.add);
    b.row->addWidget(b.remove);
    b.row->addStretch();
    b.row->addWidget(b.up);
    b.row->addWidget(b.down);
    return b;
}
