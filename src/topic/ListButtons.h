// The New / Delete / up / down row under the list of the link and attachment editors.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

struct ListButtons
{
    QHBoxLayout* row = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* up = nullptr;
    QPushButton* down = nullptr;
};

// New and Delete at least 70 x 23, the arrows 25 x 23 at the right end.
ListButtons makeListButtons(QWidget* parent);
