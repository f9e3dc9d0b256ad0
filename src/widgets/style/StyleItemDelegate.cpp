/*
 * Makes a new delegate on each call and hands it the view it serves; a null view or combo box is
 * skipped without an error.
 */
#include "StyleItemDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <QListView>

#include "ListView.h"
#include "MyItemDelegate.h"

void installProgramItemDelegate(QAbstractItemView* view)
{
    if (!view)
        return;
    view->setItemDelegate(new MyItemDelegate(view));
}

void installProgramItemDelegate(QComboBox* combo)
{
    if (!combo)
        return;
    combo->setItemDelegate(new MyItemDelegate(combo->view()));
}

QListView* createProgramListView(QWidget* parent)
{
    return new ListView(parent);
}
