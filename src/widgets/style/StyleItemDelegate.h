#pragma once

class QAbstractItemView;
class QComboBox;

// Installs the program's list item delegate on a view or a combo box popup.
void installProgramItemDelegate(QAbstractItemView* view);
void installProgramItemDelegate(QComboBox* combo);

class QListView;
class QWidget;
// A new list view of the program's popups (hover tracking, menu font).
QListView* createProgramListView(QWidget* parent);
