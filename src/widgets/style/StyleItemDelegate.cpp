#include "StyleItemDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <QListView>

#if __has_include("ListView.h")
#include "ListView.h"
#define RF_HAVE_LIST_VIEW 1
#endif
#if __has_include("MyItemDelegate.h")
#include "MyItemDelegate.h"
#define RF_HAVE_ITEM_DELEGATE 1
#endif

void installProgramItemDelegate(QAbstractItemView* view)
{
    if (!view)
        return;
#ifdef RF_HAVE_ITEM_DELEGATE
    view->setItemDelegate(new MyItemDelegate(view));
#endif
}

void installProgramItemDelegate(QComboBox* combo)
{
    if (!combo)
        return;
#ifdef RF_HAVE_ITEM_DELEGATE
    combo->setItemDelegate(new MyItemDelegate(combo->view()));
#endif
}

QListView* createProgramListView(QWidget* parent)
{
#ifdef RF_HAVE_LIST_VIEW
    return new ListView(parent);
#else
    auto* view = new QListView(parent);
    view->setMouseTracking(true);
    return view;
#endif
}
